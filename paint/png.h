// The PNG bytes of a picture, written by Qt's PNG writer at zlib's fastest level.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaly::paint {

// An 8-bit RGB PNG of the image (its alpha, if any, is dropped); empty when it
// could not be written.
QByteArray PngOf(const QImage& image);

}  // namespace tessaly::paint
