#include "paint/png.h"

#include <QBuffer>
#include <QImageWriter>
#include <array>
#include <optional>

namespace tessaly::paint {
namespace {

constexpr int kPaletteColours = 256;

// The palette index of each colour seen so far, by open addressing in a table four
// times the palette's size: a busy picture changes colour about a million times along
// its rows, each change a lookup, which a node-based map made slow.
class ColourIndex {
 public:
  // The colour's index, given the next one when it is new; -1 when the palette is full.
  int Find(QRgb colour, QList<QRgb>& table) {
    size_t slot = (colour * 0x9E3779B1u) >> (32 - kBits);
    while (used_[slot]) {
      if (colour_[slot] == colour) return index_[slot];
      slot = (slot + 1) & (kSlots - 1);
    }
    if (table.size() == kPaletteColours) return -1;
    used_[slot] = true;
    colour_[slot] = colour;
    index_[slot] = static_cast<uchar>(table.size());
    table.push_back(colour);
    return index_[slot];
  }

 private:
  static constexpr int kBits = 10;
  static constexpr size_t kSlots = size_t{1} << kBits;
  static_assert(kSlots >= 4 * kPaletteColours);
  std::array<QRgb, kSlots> colour_{};
  std::array<uchar, kSlots> index_{};
  std::array<bool, kSlots> used_{};
};

// The image with a palette of its own colours, when it has no more than a palette
// holds; none otherwise. A picture of a drawing mostly has: the background, the pens
// and their pale and smoothed shades. Pixels repeat along a row, so the last colour
// is tried before the table.
std::optional<QImage> WithPalette(const QImage& rgb) {
  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  QList<QRgb> table;
  ColourIndex index;
  const int width = rgb.width(), height = rgb.height();
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    QRgb last = 0;  // never a pixel of an RGB32 image, whose alpha is 0xFF
    uchar last_index = 0;
    for (int x = 0; x < width; ++x) {
      if (in[x] != last) {
        const int found = index.Find(in[x], table);
        if (found < 0) return std::nullopt;
        last = in[x];
        last_index = static_cast<uchar>(found);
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
