// The path boxes: a long path shows its end, the file name, and the whole path in the
// tooltip, however the path came into the box.
#include <QLineEdit>

#include <filesystem>

#include "formfixture.h"
#include "text/sjis.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// A folder name that alone is wider than either box.
const std::string kLongFolder =
    "図面フォルダ（テスト）図面フォルダ（テスト）図面フォルダ（テスト）図面フォルダ（テスト）";

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Sjis(const std::string& utf8) { return FromUtf8(utf8, StringForm::ShiftJis).bytes; }

// What the box shows, as drawn: the end of its text when the character position at its right
// inner edge is the text's end, the start when the one at its left inner edge is 0.
void ExpectEndShows(QLineEdit* box, const QString& path) {
  ASSERT_GT(box->fontMetrics().horizontalAdvance(path), box->width() + 100) << "the path must be long";
  EXPECT_EQ(box->text(), path);  // the text itself stays the whole path
  // The whole path is the tooltip's first line; the drawing's facts may follow it.
  EXPECT_EQ(box->toolTip().split(QLatin1Char('\n')).front(), path);
  box->grab();  // a line edit scrolls its text as it draws it
  const QRect inside = box->contentsRect();
  const int y = inside.center().y();
  EXPECT_GE(box->cursorPositionAt(QPoint(inside.right() - 4, y)), path.size() - 1) << box->objectName().toStdString();
  EXPECT_GT(box->cursorPositionAt(QPoint(inside.left() + 4, y)), path.size() / 3) << box->objectName().toStdString();
}

using PathBoxTest = FormTest;

TEST_F(PathBoxTest, ALoadedDrawingShowsItsFileNameAndItsWholePathInTheTooltip) {
  fs::create_directory(dir_.path() / kLongFolder);
  const std::string source = WriteDrawing(kLongFolder + "/元.jww", SourceDrawing());
  const std::string destination =
      WriteDrawing(kLongFolder + "/先.jww", DestinationDrawing(StringForm::ShiftJis));
  Show();
  dialogs_.chosen = QString::fromStdString(source);
  Click("Button1");
  dialogs_.chosen = QString::fromStdString(destination);
  Click("Button2");
  ASSERT_EQ(List("ListBox1")->count(), 240);
  ExpectEndShows(Edit("Edit1"), QString::fromStdString(source));
  ExpectEndShows(Edit("Edit2"), QString::fromStdString(destination));

  // Loaded again by a double click on the box as it stands.
  DoubleClick(Edit("Edit2"));
  SCOPED_TRACE("after a double click");
  ExpectEndShows(Edit("Edit2"), QString::fromStdString(destination));

  // A narrower window keeps the end in sight.
  Form().resize(700, Form().height());
  SCOPED_TRACE("in a narrower window");
  ExpectEndShows(Edit("Edit2"), QString::fromStdString(destination));
}

TEST_F(PathBoxTest, PathsRestoredFromTheSettingsFileShowTheirEndsToo) {
  const std::string source = "/" + kLongFolder + "/a.jww";
  const std::string destination = "/" + kLongFolder + "/b.jww";
  WriteText(dir_.file("tessaly.dat"), "20\r\n30\r\n761\r\n481\r\n385\r\n288\r\n168\r\n168\r\n" +
                                          Sjis(source) + "\r\n" + Sjis(destination) + "\r\n");
  Show();
  ExpectEndShows(Edit("Edit1"), QString::fromStdString(source));
  ExpectEndShows(Edit("Edit2"), QString::fromStdString(destination));
}

}  // namespace
}  // namespace tessaly::test
