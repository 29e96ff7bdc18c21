#include "paint/png.h"

#include <QBuffer>
#include <QImageWriter>
#include <optional>
#include <unordered_map>

namespace tessaly::paint {
namespace {

constexpr int kPaletteColours = 256;

// The image with a palette of its own colours, when it has no more than a palette
// holds; none otherwise. A picture of a drawing mostly has: the background, the pens
// and their pale and smoothed shades. Pixels repeat along a row, so the last colour
// is tried before the table.
std::optional<QImage> WithPalette(const QImage& rgb) {
  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  QList<QRgb> table;
  std::unordered_map<QRgb, uchar> index;
  const int width = rgb.width(), height = rgb.height();
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    QRgb last = 0;  // never a pixel of an RGB32 image, whose alpha is 0xFF
    uchar last_index = 0;
    for (int x = 0; x < width; ++x) {
      if (in[x] != last) {
        auto it = index.find(in[x]);
        if (it == index.end()) {
          if (table.size() == kPaletteColours) return std::nullopt;
          it = index.emplace(in[x], static_cast<uchar>(table.size())).first;
          table.push_back(in[x]);
        }
        last = in[x];
        last_index = it->second;
      }
      out[x] = last_index;
    }
  }
  indexed.setColorTable(table);
  return indexed;
}

}  // namespace

QByteArray PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // Qt's PNG writer takes zlib's level from the quality (100 - quality) * 9 / 91:
  // 85 gives level 1, the fastest that compresses. A picture of a drawing is mostly
  // background, which that level already shrinks well.
  writer.setQuality(85);
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  // With a palette there is a third of the bytes to compress, and libpng does not
  // try five filters on every row, which took most of the time of an RGB picture.
  const std::optional<QImage> indexed = WithPalette(rgb);
  if (!writer.write(indexed ? *indexed : rgb)) return {};
  return bytes;
}

}  // namespace tessaly::paint
