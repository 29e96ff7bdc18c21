// The PNG and PDF pictures of tessaly-cli render, through Qt's painter: pixels at known
// points of drawings whose geometry is known, lit and not.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cli/runcli.h"
#include "support/renderdrawings.h"

namespace tessaly::cli::test {
namespace {

using tessaly::test::WriteFile;

// How much of `target` a pixel holds over the white background, 0 to 1, or -1 when
// its colour is no mixture of the two (another colour, or black).
double Coverage(QRgb pixel, QRgb target) {
  const int p[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  const int t[3] = {qRed(target), qGreen(target), qBlue(target)};
  int strongest = 0;
  for (int c = 1; c < 3; ++c) {
    if (255 - t[c] > 255 - t[strongest]) strongest = c;
  }
  const double a = (255.0 - p[strongest]) / (255 - t[strongest]);
  for (int c = 0; c < 3; ++c) {
    if (std::abs(255 - a * (255 - t[c]) - p[c]) > 40) return -1;
  }
  return a;
}

// The most of `target` found within `radius` pixels of (x, y).
double Strongest(const QImage& image, int x, int y, QRgb target, int radius = 2) {
  double best = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (image.valid(x + dx, y + dy)) {
        best = std::max(best, Coverage(image.pixel(x + dx, y + dy), target));
      }
    }
  }
  return best;
}

// Pixels of column x, from y - 4 to y + 4, that are `target` through and through.
int SolidRun(const QImage& image, int x, int y, QRgb target) {
  int n = 0;
  for (int dy = -4; dy <= 4; ++dy) n += Coverage(image.pixel(x, y + dy), target) > 0.9 ? 1 : 0;
  return n;
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);

class RenderPng : public CliTest {
 protected:
  QImage Render(const std::vector<uint8_t>& drawing, const std::string& size,
                const std::string& highlight = "") {
    WriteFile("drawing.jww", drawing);
    std::vector<std::string> args = {"render", "drawing.jww", "-o", "out.png", "--size", size};
    if (!highlight.empty()) {
      args.push_back("--highlight");
      args.push_back(highlight);
    }
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    QImage image(QStringLiteral("out.png"), "PNG");
    EXPECT_FALSE(image.isNull());
    return image;
  }
};

// 220 x 100 pixels: the line from (0, 0) to (100, 0) is fitted from x = 8 to 212 on
// the middle row (2.04 pixels a millimetre).
TEST_F(RenderPng, LineOfColour27IsRedAndLightsUp) {
  const QImage plain = Render(tessaly::test::RedLineDrawing(), "220x100");
  ASSERT_EQ(plain.size(), QSize(220, 100));
  for (int x : {20, 110, 200}) {
    SCOPED_TRACE(x);
    EXPECT_GT(Strongest(plain, x, 50, kRed), 0.45);
    EXPECT_LE(SolidRun(plain, x, 50, kRed), 1);  // one dot wide
    EXPECT_EQ(plain.pixel(x, 20), qRgb(255, 255, 255));
  }
  EXPECT_EQ(plain.pixel(3, 50), qRgb(255, 255, 255));  // before its start

  const QImage lit = Render(tessaly::test::RedLineDrawing(), "220x100", "color:27");
  EXPECT_GT(Strongest(lit, 110, 50, kRed), 0.9);
  EXPECT_GE(SolidRun(lit, 110, 50, kRed), 2);  // thick

  const QImage other = Render(tessaly::test::RedLineDrawing(), "220x100", "color:28");
  const double pale = Strongest(other, 110, 50, kRed);
  EXPECT_GT(pale, 0.1);
  EXPECT_LT(pale, 0.35);
}

// 200 x 200 pixels around (-20, -20)..(20, 20): 4.6 pixels a millimetre, the origin at
// (100, 100). The placed half circle lies on the left, the circle has radius 10.
TEST_F(RenderPng, PlacedArcsAreTurnedAndScaled) {
  const QImage plain = Render(tessaly::test::PlacedArcsDrawing(), "200x200");
  EXPECT_GT(Strongest(plain, 8, 100, kGreen), 0.45);      // (-20, 0)
  EXPECT_GT(Strongest(plain, 35, 35, kGreen), 0.45);      // (-14.1, 14.1)
  EXPECT_LE(Strongest(plain, 165, 35, kGreen, 4), 0.0);   // (14.1, 14.1): the other half
  EXPECT_LE(Strongest(plain, 192, 100, kGreen, 4), 0.0);  // (20, 0)
  EXPECT_GT(Strongest(plain, 146, 100, kBlue), 0.45);     // (10, 0)
  EXPECT_GT(Strongest(plain, 100, 54, kBlue), 0.45);      // (0, 10)
  EXPECT_LE(Strongest(plain, 123, 100, kBlue, 4), 0.0);   // (5, 0): not the unscaled circle

  const QImage lit = Render(tessaly::test::PlacedArcsDrawing(), "200x200", "color:31");
  EXPECT_GE(SolidRun(lit, 100, 54, kBlue), 2);
  const double pale = Strongest(lit, 8, 100, kGreen);
  EXPECT_GT(pale, 0.1);
  EXPECT_LT(pale, 0.35);
}

// 200 x 100 pixels: the text box (0, 0)..(40, 10) lies from x = 8 to 192 and from
// y = 27 to 73 (4.6 pixels a millimetre).
TEST_F(RenderPng, TextFillsItsBox) {
  auto count = [](const QImage& image, QRect area, double at_least) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        n += Coverage(image.pixel(x, y), kBlue) > at_least ? 1 : 0;
      }
    }
    return n;
  };
  const QImage plain = Render(tessaly::test::TextDrawing(), "200x100");
  const QRect box(8, 27, 185, 47);
  EXPECT_GT(count(plain, box, 0.6), 300);
  EXPECT_EQ(count(plain, QRect(0, 0, 200, 20), 0.1), 0);
  EXPECT_EQ(count(plain, QRect(0, 80, 200, 20), 0.1), 0);
  EXPECT_GT(count(plain, QRect(8, 27, 40, 47), 0.6), 30);    // the first H
  EXPECT_GT(count(plain, QRect(152, 27, 40, 47), 0.6), 30);  // the last: stretched to the end

  const QImage pale = Render(tessaly::test::TextDrawing(), "200x100", "color:27");
  EXPECT_EQ(count(pale, box, 0.5), 0);
  EXPECT_GT(count(pale, box, 0.1), 100);
}

// Objects a tenth of a millimetre across, at one pixel a millimetre: each is one pixel
// of its colour, written without the painter, at the drawing's top level (among two
// long lines) and inside a placed block (shifted, and turned a quarter and doubled).
// 1016 x 516 pixels fit the paper (0, 0)..(1000, 500) with the point (x, y) in pixel
// (x + 8, 508 - y); every object's middle lies half way across a pixel.
TEST_F(RenderPng, SpecksArePixelsOfTheirColourAtTheirPlaces) {
  using tessaly::test::TinyKind;
  using tessaly::test::TinyObject;
  const uint32_t kYellow = 0x00FFFF, kCyan = 0xFFFF00, kMagenta = 0xFF00FF;  // red lowest
  std::vector<TinyObject> own;
  const uint32_t sxf_colours[] = {27, 30, 31};
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 18; ++j) {
      const auto kind = static_cast<TinyKind>((i + 2 * j) % 4);
      const uint32_t colour =
          kind == TinyKind::OwnSolid ? (i % 2 ? kYellow : kCyan) : sxf_colours[(i + j) % 3];
      own.push_back({kind, 20.5 + 25 * i, 20.5 + 25 * j, colour});
    }
  }
  const std::vector<TinyObject> in_block = {{TinyKind::Line, 0.25, 0.25, 27},
                                            {TinyKind::Arc, 8.25, 0.25, 30},
                                            {TinyKind::Solid, 0.25, 8.25, 31},
                                            {TinyKind::OwnSolid, 8.25, 8.25, kMagenta}};
  std::vector<tessaly::test::BlockPlace> places = {{50, 470, 2, std::numbers::pi / 2}};
  for (int k = 0; k < 9; ++k) places.push_back({100.25 + 100 * k, 470.25, 1, 0});

  struct Expected {
    QPoint Pixel;
    QRgb Colour;
    bool Red;  // colour 27, which lights
  };
  std::vector<Expected> expected;
  auto expect = [&expected](const TinyObject& o, double x, double y) {
    const QRgb colour = o.Kind == TinyKind::OwnSolid
                            ? qRgb(o.Color & 0xFF, (o.Color >> 8) & 0xFF, o.Color >> 16)
                            : (o.Color == 27 ? kRed : o.Color == 30 ? kGreen : kBlue);
    expected.push_back({QPoint(static_cast<int>(std::floor(x + 8)), static_cast<int>(std::floor(508 - y))),
                        colour, o.Kind != TinyKind::OwnSolid && o.Color == 27});
  };
  for (const TinyObject& o : own) expect(o, o.X, o.Y);
  for (const auto& p : places) {
    const double c = std::cos(p.Angle), s = std::sin(p.Angle);
    for (const TinyObject& o : in_block) {
      expect(o, p.X + p.Scale * (c * o.X - s * o.Y), p.Y + p.Scale * (s * o.X + c * o.Y));
    }
  }

  const std::vector<uint8_t> drawing = tessaly::test::TinyObjectsDrawing(own, in_block, places);
  for (const bool lit : {false, true}) {
    SCOPED_TRACE(lit ? "colour 27 lit" : "as drawn");
    const QImage image = Render(drawing, "1016x516", lit ? "color:27" : "");
    ASSERT_EQ(image.size(), QSize(1016, 516));
    QImage marked(image.size(), QImage::Format_Mono);
    marked.fill(0);
    for (const Expected& e : expected) {
      SCOPED_TRACE(testing::Message() << "pixel " << e.Pixel.x() << "," << e.Pixel.y());
      marked.setPixel(e.Pixel, 1);
      const QRgb pixel = image.pixel(e.Pixel);
      if (!lit || e.Red) {
        EXPECT_EQ(pixel, e.Colour);
      } else {  // pale: a quarter of its colour over the background
        EXPECT_NEAR(Coverage(pixel, e.Colour), 0.25, 0.05);
      }
    }
    // Nothing else, away from the two long lines along the bottom and left edges.
    int stray = 0;
    for (int y = 0; y < 504; ++y) {
      for (int x = 12; x < image.width(); ++x) {
        if (marked.pixelIndex(x, y) == 0 && image.pixel(x, y) != qRgb(255, 255, 255)) {
          if (++stray <= 3) ADD_FAILURE() << "stray pixel at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(stray, 0);
  }
}

// Every real drawing renders as PNG and as PDF.
TEST_F(RenderPng, EverySampleRendersAsPngAndPdf) {
  const auto samples = tessaly::test::SampleDrawings();
  if (samples.empty()) GTEST_SKIP() << "no samples beside the project";
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    CliResult r = Cli({"render", sample.string(), "-o", "sample.png", "--size", "320x240"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(QImage(QStringLiteral("sample.png")).size(), QSize(320, 240));
    r = Cli({"render", sample.string(), "-o", "sample.pdf", "--highlight", "color:used"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> pdf = tessaly::test::ReadFile("sample.pdf");
    ASSERT_GT(pdf.size(), 4u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
  }
}

}  // namespace
}  // namespace tessaly::cli::test
