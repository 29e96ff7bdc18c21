// The window under a window manager: it opens where it was closed, start after start.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <string>

#include "formfixture.h"
#include "window/form/Unit1.h"

namespace tessaly::test {
namespace {

std::string FileText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the event loop until the manager has framed the window and left it in place.
bool WaitUntilFramed(const QWidget& form) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000 && form.frameGeometry() == form.geometry()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return form.frameGeometry() != form.geometry();
}

TEST(WindowManagerTest, AWindowClosedAndOpenedTenTimesStaysWhereItWas) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display";
  const std::string settings =
      "200\r\n150\r\n800\r\n520\r\n400\r\n300\r\n170\r\n160\r\n/a.jww\r\n/b.jww\r\n01\r\n0\r\n1\r\n";
  ScratchDir dir;
  WriteFile(dir.file("tessaly.dat"), std::vector<uint8_t>(settings.begin(), settings.end()));
  const window::WindowPlaces places =
      window::PlacesIn(QString::fromStdString(dir.path().string()), QStringLiteral("tessaly"));
  for (int start = 1; start <= 10; ++start) {
    SCOPED_TRACE(start);
    FakeDialogs dialogs;
    window::TForm1 form(places, dialogs);
    form.show();
    ASSERT_TRUE(WaitUntilFramed(form)) << "no window manager framed the window";
    // The frame's corner is where the file says, the client area inside it.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(200, 150));
    EXPECT_GT(form.geometry().top(), 150);
    EXPECT_EQ(form.size(), QSize(800 - window::TForm1::kFrameWidth, 520 - window::TForm1::kFrameHeight));
    form.close();
    ASSERT_EQ(FileText(dir.file("tessaly.dat")), settings);
  }
}

// Without a settings file the frame stands at the design place.
TEST(WindowManagerTest, TheFirstStartPutsTheFrameAtTheDesignPlace) {
  ScratchDir dir;
  FakeDialogs dialogs;
  window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()), QStringLiteral("tessaly")),
                      dialogs);
  form.show();
  ASSERT_TRUE(WaitUntilFramed(form));
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(192, 107));
  form.close();
  EXPECT_EQ(FileText(dir.file("tessaly.dat")).substr(0, 10), "192\r\n107\r\n");
}

}  // namespace
}  // namespace tessaly::test
