// A folder conversion driven by the mouse on an X display (xdotool moves and clicks
// the pointer; the window sees real button events): the source by 参照, the folder
// by 「フォルダ」, a tick in the colour list, 変換. The boxes are answered by the fake.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <filesystem>
#include <functional>

#include "formfixture.h"
#include "window/folder/foldertable.h"
#include "window/folder/foldertablemodel.h"
#include "window/form/Unit1.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Keeps handling events until `done` holds or `ms` milliseconds pass. The condition is asked once
// more at the end, so one that turns true in the last pass still counts; false means time ran out.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Moves the pointer to `global` and clicks the left button there.
void ClickAt(QPoint global) {
  // This blocks until xdotool exits, and the window handles no events meanwhile. The click takes
  // effect only when the caller next runs the event loop, so a WaitFor follows the clicks below.
  const int status = QProcess::execute(
      QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
       QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
  // A fatal assertion leaves only this helper: the test goes on and then fails at its next wait
  // too.
  ASSERT_EQ(status, 0) << "xdotool";
}

// The position is worked out at the moment of the call, so the widget must already be shown and at
// rest.
void ClickOn(QWidget* widget) { ClickAt(widget->mapToGlobal(widget->rect().center())); }

TEST(FolderByMouseTest, AFolderIsConvertedByClicks) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display";
  ScratchDir dir;
  fs::create_directories(dir.path() / "set");
  const std::string source = dir.file("source.jww");
  WriteFile(source, SlotDrawingBytes(SourceDrawing()));
  WriteFile(dir.file("set/a.jww"), SlotDrawingBytes(DestinationDrawing(StringForm::ShiftJis)));
  WriteFile(dir.file("set/b.jww"), SlotDrawingBytes(DestinationDrawing(StringForm::Unicode)));
  // The same bytes as the source, so this drawing has nothing to convert.
  WriteFile(dir.file("set/c.jww"), SlotDrawingBytes(SourceDrawing()));
  const std::vector<uint8_t> c_before = ReadFile(dir.file("set/c.jww"));
  // Wide enough for the table's four columns: 1100 by 600, the destination column 560.
  const std::string settings = "80\r\n60\r\n1100\r\n600\r\n420\r\n560\r\n220\r\n160\r\n\r\n\r\n";
  // Written before the form is built, which takes its place and column widths from this file.
  WriteFile(dir.file("tessaly.dat"), std::vector<uint8_t>(settings.begin(), settings.end()));
  FakeDialogs dialogs;
  dialogs.chosen = QString::fromStdString(source);
  dialogs.chosen_folder = QString::fromStdString(dir.file("set"));
  window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()), QStringLiteral("tessaly")),
                      dialogs);
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isActiveWindow() || form.frameGeometry() != form.geometry(); }));
  // The condition never holds, so this runs events for the full 300 ms; a window still moving
  // would make the clicks miss.
  WaitFor([] { return false; }, 300);  // the manager leaves the window in place

  auto* colors = form.findChild<window::SlotList*>("CheckListBox1");
  ClickOn(form.findChild<QPushButton*>("Button1"));
  ASSERT_TRUE(WaitFor([&] { return colors->count() == 240; }));
  ClickOn(form.findChild<QPushButton*>("ButtonFolder"));
  auto* table = form.findChild<window::FolderTable*>("Panel8");
  ASSERT_TRUE(WaitFor([&] { return table->Model()->rowCount() == 3; }));
  // CheckRect is in viewport coordinates, hence the mapping through the viewport and not the list
  // itself.
  ClickAt(colors->viewport()->mapToGlobal(colors->CheckRect(0).center()));
  ASSERT_TRUE(WaitFor([&] { return colors->IsTicked(0); }));
  // Row 0 is a.jww and row 2 is c.jww.
  EXPECT_EQ(table->Model()->StateText(0), QStringLiteral("1 件異なる"));
  EXPECT_EQ(table->Model()->StateText(2), QStringLiteral("一致"));
  if (const QByteArray picture = qgetenv("TESSALY_FOLDER_PICTURE"); !picture.isEmpty()) {
    table->View()->selectRow(0);
    QApplication::processEvents();
    form.grab().save(QString::fromLocal8Bit(picture));
  }

  ClickOn(form.findChild<QPushButton*>("Button9"));
  // The report arriving marks the end of the conversion.
  ASSERT_TRUE(WaitFor([&] { return !dialogs.reports.empty(); }));
  const window::SetReport& report = dialogs.reports.front();
  ASSERT_EQ(report.Rows.size(), 3u);
  // a.jww and b.jww change; c.jww already matches.
  EXPECT_EQ(report.Count(window::SetRowResult::Changed), 2);
  EXPECT_EQ(report.Count(window::SetRowResult::AlreadyMatching), 1);
  EXPECT_TRUE(fs::exists(dir.path() / "set" / "a.BAK"));
  EXPECT_TRUE(fs::exists(dir.path() / "set" / "b.BAK"));
  EXPECT_EQ(ReadFile(dir.file("set/c.jww")), c_before);
  // The row count was 3 before the conversion as well, so Reading() is needed to tell that the
  // table has been read again.
  ASSERT_TRUE(WaitFor([&] { return !table->Reading() && table->Model()->rowCount() == 3; }));
  EXPECT_EQ(table->Model()->StateText(0), QStringLiteral("一致"));
  form.close();
}

}  // namespace
}  // namespace tessaly::test
