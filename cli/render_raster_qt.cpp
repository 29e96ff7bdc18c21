// PNG and PDF through Qt's painter, on the offscreen platform: the command line shows
// no window, and needs Qt's fonts for the texts.
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "cli/render.h"
#include "paint/drawingpainter.h"
#include "paint/offscreen.h"
#include "paint/png.h"
#include "text/archive.h"

namespace tessaly::cli {
namespace {

// The file's bytes through the platform layer; a null image when they cannot be read
// or decoded (a ".gz" picture is kept compressed: it stays a frame).
QImage PictureFile(const std::string& path) {
  try {
    ArchiveReader in = ArchiveReader::OpenFile(path);
    QByteArray bytes(static_cast<qsizetype>(in.Size()), '\0');
    in.Read(bytes.data(), static_cast<size_t>(bytes.size()), "a picture");
    return QImage::fromData(bytes);
  } catch (const std::exception&) {
    return QImage();
  }
}

// Only the pictures the drawing carries itself ("%temp%" names, extracted to the
// scratch folder); a path to elsewhere on the drawing's machine is not followed.
paint::PictureSource PicturesIn(const std::string& folder) {
  if (folder.empty()) return {};
  return [folder](const std::string& reference) {
    const std::string prefix = "%temp%";
    if (reference.compare(0, prefix.size(), prefix) != 0) return QImage();
    const std::string name = reference.substr(prefix.size());
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
      return QImage();
    }
    return PictureFile(folder + name);
  };
}

void Paint(QPainter& painter, const QSizeF& size, const Picture& picture) {
  paint::PaintOptions options;
  options.BlackBackground = picture.black_background;
  options.Lit = picture.lit;
  options.Pictures = PicturesIn(picture.pictures_folder);
  const PaperView view = PaperView::Fit(picture.shapes.Bounds, size.width(), size.height());
  paint::PaintDrawing(painter, size, picture.shapes, picture.palette, view, options);
}

std::vector<uint8_t> Bytes(const QByteArray& data) {
  return std::vector<uint8_t>(data.begin(), data.end());
}

}  // namespace

std::vector<uint8_t> RasterOf(const Picture& picture, bool pdf) {
  paint::EnsureOffscreenApplication();
  if (!pdf) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      Paint(painter, QSizeF(image.size()), picture);
    }
    return Bytes(paint::PngOf(image));
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(72);  // one point a pixel
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    Paint(painter, QSizeF(writer.width(), writer.height()), picture);
  }
  buffer.close();
  return Bytes(data);
}

}  // namespace tessaly::cli
