// The drawing pane on its own, offscreen: fitting, the lit slots and their count,
// zoom around the pointer, pan, fit again, the cached picture while moving, and the
// preview after conversion.
#include "window/side/drawingpane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <set>

#include "support/renderdrawings.h"
#include "support/testfiles.h"

namespace tessaly::window {
namespace {

// `short_of_memory`: decoding its records, when the pane first asks for them, runs
// out of memory.
TJwwData Loaded(const std::vector<uint8_t>& bytes, bool short_of_memory = false) {
  test::ScratchDir dir;
  const std::string path = dir.file("drawing.jww");
  test::WriteFile(path, bytes);
  TJwwData doc;
  doc.Context.DecodeRunsOutOfMemory = short_of_memory;
  EXPECT_TRUE(doc.Load(path)) << doc.LastError();
  return doc;
}

void Mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons held) {
  QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QRgb PixelAt(DrawingPane& pane, int x, int y) { return pane.grab().toImage().pixel(x, y); }

// The line from (0, 0) to (100, 0) fitted into 220 x 100: from x = 8 to 212, y = 50.
class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane_.resize(220, 100);
    pane_.SetDrawing(Loaded(test::RedLineDrawing()));
  }
  // The reddest pixel of the column at x, rows 47 to 53.
  int Reddest(int x) {
    const QImage image = pane_.grab().toImage();
    int best = 0;
    for (int y = 47; y <= 53; ++y) {
      const QRgb p = image.pixel(x, y);
      best = std::max(best, qRed(p) - qGreen(p));
    }
    return best;
  }
  DrawingPane pane_;
};

TEST_F(PaneTest, FitsTheDrawingAndLightsTheSelectedSlots) {
  EXPECT_NEAR(pane_.View().Scale, 2.04, 1e-9);
  EXPECT_GT(Reddest(110), 120);
  EXPECT_EQ(PixelAt(pane_, 110, 20), qRgb(255, 255, 255));
  EXPECT_EQ(pane_.ObjectCount(), 1u);

  std::vector<int> counted;
  QObject::connect(&pane_, &DrawingPane::litCountChanged, [&](int n) { counted.push_back(n); });
  SlotHighlight colour_27;
  colour_27.Colors.set(27);
  pane_.SetHighlight(colour_27);
  EXPECT_EQ(pane_.LitCount(), 1u);
  EXPECT_EQ(counted, std::vector<int>{1});
  EXPECT_GT(Reddest(110), 240);

  SlotHighlight colour_28;
  colour_28.Colors.set(28);
  pane_.SetHighlight(colour_28);
  EXPECT_EQ(pane_.LitCount(), 0u);
  EXPECT_LT(Reddest(110), 90);  // pale
  EXPECT_GT(Reddest(110), 20);
}

// The wheel keeps the paper point under the pointer; a drag moves the paper with the
// pointer; a double-click fits again. While moving, the picture painted before is
// reused; it is painted in full once the movement rests.
TEST_F(PaneTest, ZoomsPansAndFitsAgain) {
  pane_.grab();  // the first picture
  const PaperView fitted = pane_.View();
  const int paints = pane_.FullPaints();
  EXPECT_GE(paints, 1);
  const PaperPoint under = pane_.View().ToPaper({50, 30});
  for (int notch = 0; notch < 3; ++notch) {
    QWheelEvent wheel(QPointF(50, 30), pane_.mapToGlobal(QPointF(50, 30)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&pane_, &wheel);
  }
  EXPECT_NEAR(pane_.View().Scale, fitted.Scale * 1.2 * 1.2 * 1.2, 1e-3);
  const PaperPoint still = pane_.View().ToPaper({50, 30});
  EXPECT_NEAR(still.X, under.X, 1e-9);
  EXPECT_NEAR(still.Y, under.Y, 1e-9);
  pane_.grab();
  EXPECT_EQ(pane_.FullPaints(), paints);  // moved and scaled, not painted again
  Wait(400);
  pane_.grab();
  EXPECT_EQ(pane_.FullPaints(), paints + 1);

  const PaperPoint grabbed = pane_.View().ToPaper({100, 50});
  Mouse(pane_, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
  Mouse(pane_, QEvent::MouseMove, {120, 55}, Qt::NoButton, Qt::LeftButton);
  Mouse(pane_, QEvent::MouseMove, {130, 60}, Qt::NoButton, Qt::LeftButton);
  Mouse(pane_, QEvent::MouseButtonRelease, {130, 60}, Qt::LeftButton, Qt::NoButton);
  const PaperPoint moved = pane_.View().ToPaper({130, 60});
  EXPECT_NEAR(moved.X, grabbed.X, 1e-9);
  EXPECT_NEAR(moved.Y, grabbed.Y, 1e-9);

  Mouse(pane_, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(pane_.View().Scale, fitted.Scale);
  EXPECT_DOUBLE_EQ(pane_.View().Left, fitted.Left);
  EXPECT_DOUBLE_EQ(pane_.View().Top, fitted.Top);
}

// The destination's colour 27 is red; the source's is green. After conversion the
// line shows green while the source's slot 27 is ticked, and red again without it.
TEST_F(PaneTest, ShowsTheDrawingAfterConversion) {
  TJwwData source = test::ShownHeaderValues();
  source.SxfColors[27].ScreenColor = 0x00FF00;
  SlotSelection ticked;
  ticked.ColorSlots = {27};
  pane_.SetAfterConversion(source, ticked);
  EXPECT_TRUE(pane_.ShowsAfterConversion());
  EXPECT_LT(Reddest(110), 10);
  const QImage image = pane_.grab().toImage();
  int greenest = 0;
  for (int y = 47; y <= 53; ++y)
    greenest = std::max(greenest, qGreen(image.pixel(110, y)) - qRed(image.pixel(110, y)));
  EXPECT_GT(greenest, 120);

  SlotSelection other;
  other.ColorSlots = {28};
  pane_.SetAfterConversion(source, other);
  EXPECT_GT(Reddest(110), 120);
  pane_.SetAfterConversion(source, ticked);
  pane_.ClearAfterConversion();
  EXPECT_FALSE(pane_.ShowsAfterConversion());
  EXPECT_GT(Reddest(110), 120);
}

TEST_F(PaneTest, ClearedPaneShowsNothing) {
  pane_.ClearDrawing();
  EXPECT_EQ(pane_.ObjectCount(), 0u);
  EXPECT_EQ(PixelAt(pane_, 110, 50), qRgb(255, 255, 255));
}

// The darkest pixel of the pane: the message's glyphs on the white background.
int Darkest(DrawingPane& pane) {
  const QImage image = pane.grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

// A drawing whose records cannot be decoded for want of memory: the pane says so
// instead of the picture, once, lets go of what it had, and takes highlights and the
// preview without failing again. The next drawing handed to it shows as usual.
TEST_F(PaneTest, ADrawingThatCannotBeDecodedShowsWhyInstead) {
  std::vector<Failure> failures;
  QObject::connect(&pane_, &DrawingPane::drawingFailed,
                   [&](const Failure& f) { failures.push_back(f); });
  const TJwwData short_of_memory = Loaded(test::RedLineDrawing(), true);
  pane_.SetDrawing(short_of_memory);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Kind, FailureKind::OutOfMemory);
  EXPECT_EQ(pane_.Trouble().Kind, FailureKind::OutOfMemory);
  EXPECT_EQ(pane_.TroubleText(), QStringLiteral("図面を表示できません（メモリが足りません）"));
  EXPECT_EQ(pane_.ObjectCount(), 0u);
  EXPECT_EQ(Reddest(110), 0);  // no line
  EXPECT_LT(Darkest(pane_), 128);  // but words

  SlotHighlight colour_27;
  colour_27.Colors.set(27);
  pane_.SetHighlight(colour_27);
  pane_.SetAfterConversion(short_of_memory, SlotSelection{{27}, {}});
  EXPECT_EQ(pane_.LitCount(), 0u);
  EXPECT_EQ(pane_.TroubleText(), QStringLiteral("図面を表示できません（メモリが足りません）"));
  EXPECT_EQ(failures.size(), 1u);

  pane_.SetDrawing(Loaded(test::RedLineDrawing()));
  EXPECT_FALSE(pane_.Trouble());
  EXPECT_TRUE(pane_.TroubleText().isEmpty());
  EXPECT_EQ(pane_.LitCount(), 1u);
  EXPECT_GT(Reddest(110), 240);
  EXPECT_EQ(failures.size(), 1u);
}

// What the middle of the row the stacked lines fall on shows (220 x 100: y = 50).
enum class Seen { Background, Red, Green, Other };
Seen Look(DrawingPane& pane) {
  const QImage image = pane.grab().toImage();
  bool white = true;
  for (int y = 44; y <= 56; ++y) {
    const QRgb p = image.pixel(110, y);
    if (qRed(p) - qGreen(p) > 120) return Seen::Red;
    if (qGreen(p) - qRed(p) > 120) return Seen::Green;
    white = white && p == qRgb(255, 255, 255);
  }
  return white ? Seen::Background : Seen::Other;
}

// Pumps events and looks at the pane until it shows `wanted` or `ms` pass; what it
// showed meanwhile is counted into `seen`.
Seen LookUntil(DrawingPane& pane, Seen wanted, int ms, std::set<Seen>& seen) {
  QElapsedTimer timer;
  timer.start();
  Seen now = Look(pane);
  seen.insert(now);
  while (now != wanted && timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    now = Look(pane);
    seen.insert(now);
  }
  return now;
}

// Long enough for a picture painted aside, even under the sanitizers.
constexpr int kPictureMs = 30000;

// 100 000 lines (1000 placed 100 times), red and green: pictures of this many objects
// are painted on another thread.
class LargePaneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    red_ = new TJwwData(Loaded(test::StackedLinesDrawing(27, 1000, 100)));
    green_ = new TJwwData(Loaded(test::StackedLinesDrawing(30, 1000, 100)));
  }
  static void TearDownTestSuite() {
    delete red_;
    delete green_;
  }
  void SetUp() override { pane_.resize(220, 100); }
  static TJwwData* red_;
  static TJwwData* green_;
  DrawingPane pane_;
  std::set<Seen> seen_;
};
TJwwData* LargePaneTest::red_ = nullptr;
TJwwData* LargePaneTest::green_ = nullptr;

// The pane shows its background at once, and the drawing when its picture is ready.
TEST_F(LargePaneTest, ShowsThePicturePaintedAsideOnceReady) {
  pane_.SetDrawing(*red_);
  ASSERT_EQ(pane_.ObjectCount(), 100000u);
  EXPECT_EQ(Look(pane_), Seen::Background);
  EXPECT_EQ(pane_.FullPaints(), 0);
  EXPECT_EQ(LookUntil(pane_, Seen::Red, kPictureMs, seen_), Seen::Red);
  EXPECT_EQ(seen_, (std::set<Seen>{Seen::Background, Seen::Red}));
  // Painted once: looking at the pane while it waited asked for nothing new.
  Wait(300);
  pane_.grab();
  Wait(300);
  EXPECT_EQ(pane_.FullPaints(), 1);
}

// A drawing replaced or cleared while the picture of the one before is being painted:
// that picture is never shown; a pane closed meanwhile waits for it.
TEST_F(LargePaneTest, APictureOfTheDrawingBeforeIsNeverShown) {
  pane_.SetDrawing(*red_);
  pane_.grab();  // the red picture is under way
  pane_.SetDrawing(*green_);
  EXPECT_EQ(LookUntil(pane_, Seen::Green, kPictureMs, seen_), Seen::Green);
  EXPECT_EQ(seen_.count(Seen::Red), 0u);

  pane_.SetDrawing(*red_);
  pane_.grab();
  pane_.ClearDrawing();
  seen_.clear();
  EXPECT_EQ(LookUntil(pane_, Seen::Red, 1500, seen_), Seen::Background);
  EXPECT_EQ(seen_, std::set<Seen>{Seen::Background});

  {
    DrawingPane closed;
    closed.resize(220, 100);
    closed.SetDrawing(*red_);
    closed.grab();
  }
  Wait(100);  // the picture it was painting arrives after it is gone
}

}  // namespace
}  // namespace tessaly::window
