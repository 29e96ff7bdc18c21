// Start and close of the window and its settings file.
#include <QDir>
#include <QFile>

#include <filesystem>

#include "formfixture.h"
#include "jww/globals.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

std::string SettingsText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

using LifecycleTest = FormTest;

TEST_F(LifecycleTest, FirstRunStartsAtTheDesignPlaceAndCloseWritesTenLines) {
  window::TForm1& form = Show();

  EXPECT_EQ(form.pos(), QPoint(192, 107));
  EXPECT_EQ(form.size(), QSize(753, 454));  // 761 x 481 with the frame
  EXPECT_TRUE(Edit("Edit1")->text().isEmpty());
  EXPECT_TRUE(Edit("Edit2")->text().isEmpty());
  EXPECT_EQ(StatusText(), QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  EXPECT_EQ(Globals().TempFolder, dir_.file("TEMP/"));
  EXPECT_TRUE(fs::is_directory(dir_.file("TEMP")));
  EXPECT_FALSE(Globals().BindImagesEnabled);
  EXPECT_EQ(Globals().DefaultPenColor, 1);
  EXPECT_EQ(Globals().DefaultPenStyle, 1);
  ASSERT_NE(form.SourceDocument(), nullptr);
  ASSERT_NE(form.DestinationDocument(), nullptr);
  for (const char* list : {"CheckListBox1", "CheckListBox2", "ListBox1", "ListBox2"}) {
    EXPECT_EQ(List(list)->count(), 0) << list;
  }
  EXPECT_EQ(List("CheckListBox1")->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(List("CheckListBox2")->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(List("ListBox1")->selectionMode(), QAbstractItemView::SingleSelection);

  // Scratch pictures beside the program go at close; so does the empty scratch folder.
  WriteText(dir_.file("tmp.bmp"), "x");
  WriteText(dir_.file("$IMGTEMP.BMP"), "x");
  CloseByCloseBox();

  EXPECT_EQ(SettingsText(dir_.file("tessaly.dat")),
            "192\r\n107\r\n761\r\n481\r\n385\r\n288\r\n168\r\n168\r\n\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir_.file("tmp.bmp")));
  EXPECT_FALSE(fs::exists(dir_.file("$IMGTEMP.BMP")));
  EXPECT_FALSE(fs::exists(dir_.file("TEMP")));
  EXPECT_EQ(form.SourceDocument(), nullptr);
  EXPECT_EQ(form.DestinationDocument(), nullptr);
}

TEST_F(LifecycleTest, AScratchFolderThatCannotBeRemovedIsLeftSilently) {
  Show();
  WriteText(dir_.file("TEMP/left.bmp"), "x");
  CloseByCloseBox();
  EXPECT_TRUE(fs::exists(dir_.file("TEMP/left.bmp")));
  EXPECT_TRUE(fs::exists(dir_.file("tessaly.dat")));
}

struct SettingsCase {
  const char* name;
  std::string file;
  QPoint pos;
  QSize size;  // client size: outer size less the frame
  int panel1_width, panel2_width, list1_height, listbox1_height;
  QString source, destination;
};

// "/図面/元.jww" in Shift-JIS.
const std::string kSjisSource = "/\x90\x7d\x96\xca/\x8c\xb3.jww";

TEST_F(LifecycleTest, SettingsFileIsAppliedLineByLine) {
  const SettingsCase cases[] = {
      {"ten lines", "100\r\n50\r\n900\r\n600\r\n300\r\n250\r\n150\r\n120\r\n" + kSjisSource +
                        "\r\n/b/dest.jww\r\n",
       {100, 50}, {892, 573}, 300, 250, 150, 120, QStringLiteral("/図面/元.jww"),
       QStringLiteral("/b/dest.jww")},
      {"four lines", "10\r\n20\r\n600\r\n400\r\n", {10, 20}, {592, 373}, 0, 0, 0, 0, {}, {}},
      {"letters in line 1", "abc\r\n-20\r\n800\r\n500\r\n300\r\n250\r\n150\r\n120\r\n\r\n\r\n",
       {0, -20}, {792, 473}, 300, 250, 150, 120, {}, {}},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    FakeDialogs dialogs;
    WriteText(dir.file("tessaly.dat"), c.file);
    window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()),
                                         QStringLiteral("tessaly")),
                        dialogs);
    form.show();

    EXPECT_EQ(form.pos(), c.pos);
    EXPECT_EQ(form.size(), c.size);
    EXPECT_EQ(form.findChild<QWidget*>("Panel1")->width(), c.panel1_width);
    EXPECT_EQ(form.findChild<QWidget*>("Panel2")->width(), c.panel2_width);
    EXPECT_EQ(form.findChild<QWidget*>("CheckListBox1")->height(), c.list1_height);
    EXPECT_EQ(form.findChild<QWidget*>("ListBox1")->height(), c.listbox1_height);
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), c.source);
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit2")->text(), c.destination);
    // Paths restored from the file are not loaded.
    EXPECT_EQ(form.findChild<QListWidget*>("CheckListBox1")->count(), 0);
    form.close();
  }
}

// "終了" closes the window as its close box does; both write back what was read.
TEST_F(LifecycleTest, ClosingByButtonOrCloseBoxWritesTheSameSettings) {
  const std::string file = "100\r\n50\r\n900\r\n600\r\n300\r\n250\r\n150\r\n120\r\n" + kSjisSource +
                           "\r\n/b/dest.jww\r\n";
  for (bool by_button : {true, false}) {
    SCOPED_TRACE(by_button ? "終了" : "close box");
    ScratchDir dir;
    FakeDialogs dialogs;
    WriteText(dir.file("tessaly.dat"), file);
    window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()),
                                         QStringLiteral("tessaly")),
                        dialogs);
    form.show();
    if (by_button) {
      form.findChild<QPushButton*>("Button11")->click();
    } else {
      form.close();
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(SettingsText(dir.file("tessaly.dat")), file);
    EXPECT_FALSE(fs::exists(dir.file("TEMP")));
  }
}

TEST_F(LifecycleTest, ASettingsFileThatCannotBeWrittenIsLeftOutSilently) {
  // A folder stands where the settings file would be written.
  fs::create_directory(dir_.file("tessaly.dat"));
  Show();
  CloseByCloseBox();
  EXPECT_TRUE(fs::is_directory(dir_.file("tessaly.dat")));
  EXPECT_FALSE(fs::exists(dir_.file("TEMP")));
}

}  // namespace
}  // namespace tessaly::test
