// PNG bytes of a picture: every pixel comes back as it was, with a palette while the
// picture has no more colours than one holds, in RGB beyond.
#include "paint/png.h"

#include <gtest/gtest.h>

#include <QImage>

#include "paint/offscreen.h"

namespace tessaly::paint {
namespace {

// 300 x 200 pixels of white with `colours` - 1 other colours, each a run of pixels
// along the rows.
QImage PictureOf(int colours) {
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int c = 1; c < colours; ++c) {
    const int at = c * 97;
    for (int dx = 0; dx < 5; ++dx) {
      image.setPixel(at % 295 + dx, at / 300 % 200, qRgb(c % 256, c / 256 * 40, 7));
    }
  }
  return image;
}

TEST(PngOf, EveryPixelComesBackWithAPaletteUpTo256Colours) {
  EnsureOffscreenApplication();
  struct Case {
    int colours;
    bool palette;
  };
  for (const Case& c : {Case{1, true}, Case{3, true}, Case{256, true}, Case{257, false},
                        Case{600, false}}) {
    SCOPED_TRACE(c.colours);
    const QImage picture = PictureOf(c.colours);
    const QByteArray png = PngOf(picture);
    ASSERT_FALSE(png.isEmpty());
    const QImage back = QImage::fromData(png, "PNG");
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.format() == QImage::Format_Indexed8, c.palette) << back.format();
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
  }
}

}  // namespace
}  // namespace tessaly::paint
