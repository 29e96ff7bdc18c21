#include "paint/png.h"

#include <QBuffer>
#include <QImageWriter>

namespace tessaly::paint {

QByteArray PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // Qt's PNG writer takes zlib's level from the quality (100 - quality) * 9 / 91:
  // 85 gives level 1, the fastest that compresses. A picture of a drawing is mostly
  // background, which that level already shrinks well.
  writer.setQuality(85);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return {};
  return bytes;
}

}  // namespace tessaly::paint
