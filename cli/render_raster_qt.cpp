// PNG and PDF through Qt's painter, on the offscreen platform: the command line shows
// no window, and needs Qt's fonts for the texts.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

#include "cli/render.h"
#include "paint/drawingpainter.h"

namespace tessaly::cli {
namespace {

// Qt's notes about its own set-up (no XDG_RUNTIME_DIR ...) are not the command's
// output; its errors still are.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  qInstallMessageHandler(QuietNotes);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tessaly-cli";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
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
    return QImage(QString::fromStdString(folder + name));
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
  EnsureApplication();
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (pdf) {
    QPdfWriter writer(&buffer);
    writer.setResolution(72);  // one point a pixel
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    Paint(painter, QSizeF(writer.width(), writer.height()), picture);
  } else {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      Paint(painter, QSizeF(image.size()), picture);
    }
    image.save(&buffer, "PNG");
  }
  buffer.close();
  return Bytes(data);
}

}  // namespace tessaly::cli
