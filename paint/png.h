// The PNG bytes of a picture, written as fast as a picture of a drawing allows: rows
// unfiltered and compressed at zlib's fastest level. Such a picture is mostly
// background, which that level already shrinks well; Qt's writer spent most of its
// time choosing a filter for each row.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaly::paint {

// An 8-bit RGB PNG of the image (its alpha, if any, is dropped).
QByteArray PngOf(const QImage& image);

}  // namespace tessaly::paint
