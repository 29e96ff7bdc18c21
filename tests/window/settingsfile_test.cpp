// The settings file on its own: what it keeps of each value, and in which form.
#include <QFile>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "formfixture.h"
#include "text/sjis.h"
#include "window/settings/settingsfile.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

std::string FileText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Line `index` (from 0) of a file of CR LF lines.
std::string Line(const std::string& text, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

const std::string kMark = "\xEF\xBB\xBF";

// Writing refuses what reading refuses: whatever is at the path stays as it was.
TEST(SettingsFileWriteTest, OnlyARegularFileIsReplacedAlsoThroughALink) {
  ScratchDir dir;
  const std::string file = dir.file("tessaly.dat");
  struct Case {
    const char* name;
    std::function<bool()> arrange;  // false: this system cannot make it
    std::function<bool()> unchanged;
  };
  const auto link_to = [&](const fs::path& target) { return MakeLink(target, file); };
  const auto still_link_to = [&](const fs::path& target) {
    return [&, target] { return fs::is_symlink(file) && fs::read_symlink(file) == target; };
  };
  const fs::path device = "/dev/null";
  const fs::path folder = dir.path() / "folder";
  const fs::path missing = dir.path() / "missing.dat";
  std::vector<Case> cases = {
      {"a folder", [&] { return fs::create_directory(file); }, [&] { return fs::is_directory(file); }},
      {"a link to a folder", [&] { return fs::create_directory(folder) && link_to(folder); },
       still_link_to(folder)},
      {"a dangling link", [&] { return link_to(missing); },
       [&, s = still_link_to(missing)] { return s() && !fs::exists(missing); }},
  };
#ifndef _WIN32  // devices and FIFOs in the file system
  cases.push_back({"a link to a device", [&] { return link_to(device); },
                   [&, s = still_link_to(device)] { return s() && fs::is_character_file(device); }});
  cases.push_back({"a FIFO", [&] { return ::mkfifo(file.c_str(), 0600) == 0; },
                   [&] { return fs::is_fifo(file); }});
#endif
  window::WindowSettings settings;
  settings.SourcePath = QStringLiteral("/a.jww");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    if (!c.arrange()) continue;
    EXPECT_FALSE(window::WriteSettingsFile(QString::fromStdString(file), settings));
    EXPECT_TRUE(c.unchanged());
  }
  // A link to a regular file is written through and stays a link.
  fs::remove_all(file);
  WriteText(dir.file("real.dat"), "old");
  if (!link_to(dir.path() / "real.dat")) return;
  EXPECT_TRUE(window::WriteSettingsFile(QString::fromStdString(file), settings));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Line(FileText(dir.file("real.dat")), 8), "/a.jww");
}

struct PathCase {
  const char* name;
  QString path;
  std::string line;  // as written to the file
};

// Paths that code page 932 holds keep their Shift-JIS lines; the others are written
// in UTF-8 behind the mark, and each comes back as it was.
TEST(SettingsFilePathTest, EachPathComesBackInTheFormItWasWrittenIn) {
  const PathCase cases[] = {
      {"Shift-JIS", QStringLiteral("/図面/元.jww"), "/\x90\x7d\x96\xca/\x8c\xb3.jww"},
      {"empty", QString(), ""},
      {"Hangul and a character beyond the BMP", QStringLiteral("/home/한국_𠮷田/plan.jww"),
       kMark + "/home/\xED\x95\x9C\xEA\xB5\xAD_\xF0\xA0\xAE\xB7\xE7\x94\xB0/plan.jww"},
      // U+301C has no code of its own in code page 932, which holds U+FF5E in its place:
      // a Shift-JIS line would bring back another character and miss the file.
      {"wave dash", QStringLiteral("/a〜b.jww"), kMark + "/a\xE3\x80\x9C" "b.jww"},
      {"full-width tilde", QStringLiteral("/a～b.jww"), "/a\x81\x60" "b.jww"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const QString file = QString::fromStdString(dir.file("tessaly.dat"));
    window::WindowSettings written;
    written.Left = 5;
    written.SourcePath = c.path;
    written.DestinationPath = QStringLiteral("/b.jww");
    ASSERT_TRUE(window::WriteSettingsFile(file, written));
    const std::string text = FileText(dir.file("tessaly.dat"));
    EXPECT_EQ(Line(text, 8), c.line);
    EXPECT_EQ(Line(text, 9), "/b.jww");
    const std::optional<window::WindowSettings> read = window::ReadSettingsFile(file, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, written);
  }
}

// A reader that takes the marked line as Shift-JIS, as one of the plain form does,
// finds no such file: the line stands for an unusable path, not for another file.
TEST(SettingsFilePathTest, AMarkedLineReadAsShiftJisIsNoPathThatExists) {
  ScratchDir dir;
  const std::string utf8 = dir.file("한국_𠮷田.jww");
  WriteText(utf8, "x");
  const std::string as_sjis = ToUtf8(JwwString::Sjis(kMark + utf8));
  EXPECT_NE(as_sjis, utf8);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(as_sjis)));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(utf8)));
}

// A number line that is empty or no number keeps the design value, and so does a
// size of 0 or less; a position may be 0 or negative (a second screen on the left).
TEST(SettingsFileNumberTest, UnusableNumbersKeepTheDesignValues) {
  window::WindowSettings design;
  design.Left = 192;
  design.Top = 107;
  design.Width = 761;
  design.Height = 481;
  struct Case {
    const char* left;
    const char* width;
    int32_t want_left, want_width;
  };
  const Case cases[] = {
      {"0", "0", 0, 761},       {" -0 ", "-5", 0, 761}, {"-20", "800", -20, 800},
      {"abc", "12abc", 192, 761}, {"", "", 192, 761},   {"+7", "$320", 7, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.width);
    ScratchDir dir;
    WriteText(dir.file("tessaly.dat"), std::string(c.left) + "\r\n5\r\n" + c.width + "\r\n");
    const auto read = window::ReadSettingsFile(QString::fromStdString(dir.file("tessaly.dat")), design);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Left, c.want_left);
    EXPECT_EQ(read->Top, 5);
    EXPECT_EQ(read->Width, c.want_width);
    EXPECT_EQ(read->Height, 481);  // a line the file lacks
  }
}

// Whether a destination folder includes its subfolders is the twelfth line, after
// the ten and the drawing panes' line; the ten before it are as they always were, and
// a file without it reads as a folder without its subfolders.
TEST(SettingsFileFolderTest, TheSubfolderChoiceIsALineAfterTheTen) {
  const std::string ten = "1\r\n2\r\n300\r\n400\r\n5\r\n6\r\n7\r\n8\r\n/s.jww\r\n/set\r\n";
  struct Case {
    std::string file;
    bool recursive;
  };
  const Case cases[] = {{ten, false},
                        {ten + "00\r\n1\r\n", true},
                        {ten + "00\r\n0\r\n", false},
                        {ten + "00\r\n1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    const QString path = QString::fromStdString(dir.file("tessaly.dat"));
    WriteText(dir.file("tessaly.dat"), c.file);
    const auto read = window::ReadSettingsFile(path, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DestinationPath, QStringLiteral("/set"));
    EXPECT_EQ(read->DestinationRecursive, c.recursive);
    ASSERT_TRUE(window::WriteSettingsFile(path, *read));
    EXPECT_EQ(FileText(dir.file("tessaly.dat")), ten + (c.recursive ? "00\r\n1\r\n1\r\n" : "00\r\n0\r\n1\r\n"));
  }
}

using SettingsRestartTest = FormTest;

// A path outside code page 932 survives closing and starting the window again, and
// its drawing loads from the box.
TEST_F(SettingsRestartTest, APathOutsideCodePage932SurvivesARestart) {
  fs::create_directory(dir_.path() / "한국_𠮷田");
  const std::string source = WriteDrawing("한국_𠮷田/plan.jww", SourceDrawing());
  Show();
  LoadSource(source);
  ASSERT_EQ(List("CheckListBox1")->count(), 240);
  CloseByCloseBox();

  FakeDialogs dialogs;
  window::TForm1 again(places_, dialogs);
  again.show();
  auto* box = again.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  EXPECT_EQ(box->text(), QString::fromStdString(source));
  again.Edit1DblClick();
  EXPECT_EQ(again.findChild<window::SlotList*>(QStringLiteral("CheckListBox1"))->count(), 240);
  again.close();
}

}  // namespace
}  // namespace tessaly::test
