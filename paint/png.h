// The PNG bytes of a picture, written by Qt's PNG writer at zlib's fastest level.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaly::paint {

// A PNG of the image's colours (its alpha, if any, is dropped): with a palette when
// they are 256 or fewer, 8-bit RGB otherwise; empty when it could not be written.
QByteArray PngOf(const QImage& image);

}  // namespace tessaly::paint
