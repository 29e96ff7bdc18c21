// The PNG and PDF pictures of tessaly-cli render, through Qt's painter: pixels at known
// points of drawings whose geometry is known, lit and not.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>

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
