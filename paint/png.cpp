#include "paint/png.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tessaly::paint {
namespace {

constexpr int kFastest = 1;  // zlib's level

using CrcTable = std::array<uint32_t, 256>;

constexpr CrcTable MakeCrcTable() {
  CrcTable table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr CrcTable kCrcTable = MakeCrcTable();

uint32_t Crc(const char* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < size; ++i) {
    crc = kCrcTable[(crc ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

void AppendU32(QByteArray& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(bytes, 4);
}

// Length, type, data and the CRC of type and data.
void AppendChunk(QByteArray& out, const char type[4], const char* data, size_t size) {
  AppendU32(out, static_cast<uint32_t>(size));
  out.append(type, 4);
  out.append(data, static_cast<qsizetype>(size));
  AppendU32(out, Crc(data, size, Crc(type, 4)) ^ 0xFFFFFFFFu);
}

// Each row as PNG stores it unfiltered: a filter byte 0, then red, green, blue.
QByteArray Rows(const QImage& image) {
  const int width = image.width(), height = image.height();
  const qsizetype row = 1 + qsizetype{width} * 3;
  QByteArray rows(row * height, Qt::Uninitialized);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<uint8_t*>(rows.data() + row * y);
    *out++ = 0;
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<uint8_t>(qRed(in[x]));
      *out++ = static_cast<uint8_t>(qGreen(in[x]));
      *out++ = static_cast<uint8_t>(qBlue(in[x]));
    }
  }
  return rows;
}

}  // namespace

QByteArray PngOf(const QImage& image) {
  if (image.isNull()) return {};
  const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                         ? image
                         : image.convertToFormat(QImage::Format_RGB32);
  const QByteArray rows = Rows(rgb);
  // qCompress puts the uncompressed length before the zlib stream that IDAT holds.
  const QByteArray compressed = qCompress(rows, kFastest);
  if (compressed.size() <= 4) return {};
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  AppendU32(header, static_cast<uint32_t>(rgb.width()));
  AppendU32(header, static_cast<uint32_t>(rgb.height()));
  header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
  AppendChunk(png, "IHDR", header.constData(), static_cast<size_t>(header.size()));
  AppendChunk(png, "IDAT", compressed.constData() + 4, static_cast<size_t>(compressed.size() - 4));
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace tessaly::paint
