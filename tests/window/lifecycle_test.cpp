// Start and close of the window: its own scratch folder and its settings file.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "formfixture.h"
#include "jww/globals.h"
#include "text/scratchfolder.h"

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

// The scratch folder the window points the image list at, without the final '/'.
fs::path ScratchFolder() {
  const std::string folder = Globals().TempFolder;
  EXPECT_FALSE(folder.empty());
  return fs::path(folder).parent_path();
}

mode_t Mode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// The window's own scratch folder is a new private folder inside TEMP.
void ExpectOwnFolderIn(const fs::path& folder, const fs::path& temp) {
  EXPECT_EQ(folder.parent_path() / "", temp / "");  // alike with or without a final '/'
  EXPECT_EQ(folder.filename().string().rfind("tessaly-", 0), 0u) << folder;
  EXPECT_TRUE(S_ISDIR(Mode(folder))) << folder;
  EXPECT_EQ(Mode(folder) & 07777, 0700u) << folder;
}

TEST_F(LifecycleTest, FirstRunStartsAtTheDesignPlaceAndCloseWritesTenLines) {
  window::TForm1& form = Show();

  EXPECT_EQ(form.pos(), QPoint(192, 107));
  EXPECT_EQ(form.size(), QSize(753, 454));  // 761 x 481 with the frame
  EXPECT_TRUE(Edit("Edit1")->text().isEmpty());
  EXPECT_TRUE(Edit("Edit2")->text().isEmpty());
  EXPECT_EQ(StatusText(), QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  EXPECT_EQ(Globals().TempFolder.back(), '/');
  ExpectOwnFolderIn(ScratchFolder(), dir_.file("TEMP"));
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

// The window removes its own folder with what is left in it, and TEMP only when
// nothing else is in it.
TEST_F(LifecycleTest, CloseRemovesTheOwnFolderAndLeavesTheRestOfTemp) {
  Show();
  const fs::path own = ScratchFolder();
  WriteText((own / "left.bmp").string(), "x");
  WriteText(dir_.file("TEMP/other.bmp"), "x");
  CloseByCloseBox();
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(dir_.file("TEMP/other.bmp")));
  EXPECT_TRUE(fs::exists(dir_.file("tessaly.dat")));
}

// Each running program has process-wide values of its own; two windows in one test
// stand for two programs by taking turns with them.
class Program {
 public:
  explicit Program(const window::WindowPlaces& places, window::Dialogs& dialogs)
      : form_(places, dialogs) {}
  // Runs `step` with this program's process-wide values in place.
  template <typename Step>
  void Run(Step step) {
    std::swap(Globals(), globals_);
    step(form_);
    std::swap(Globals(), globals_);
  }

 private:
  JwwGlobals globals_;
  window::TForm1 form_;
};

void LoadInto(window::TForm1& form, const char* edit, const std::string& path) {
  form.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(QString::fromStdString(path));
  if (std::string(edit) == "Edit1") {
    form.Edit1DblClick();
  } else {
    form.Edit2DblClick();
  }
}

// The bytes of the image `name` stored in the drawing at `path`, read with
// process-wide values of their own into a folder of their own.
std::string StoredImage(const std::string& path, const std::string& name) {
  ScratchDir images;
  JwwGlobals reader;
  reader.TempFolder = images.path().string() + "/";
  reader.BindImagesEnabled = true;
  std::swap(Globals(), reader);
  TJwwData doc;
  const bool loaded = doc.Load(path);
  std::swap(Globals(), reader);
  EXPECT_TRUE(loaded) << doc.LastError();
  const fs::path file = images.path() / name;
  if (!fs::exists(file)) return {};
  const std::vector<uint8_t> bytes = ReadFile(file.string());
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(LifecycleTest, TwoWindowsFromOneFolderNeverShareAnImageFile) {
  const std::string image_b(2000, 'b');
  SlotDrawing drawing_b = DestinationDrawing(StringForm::ShiftJis);
  drawing_b.images = {{"pic.bmp", image_b}};
  const std::string source = WriteDrawing("source.jww", SourceDrawing());
  const std::string destination_a = WriteDrawing("a.jww", DestinationDrawing(StringForm::ShiftJis));
  const std::string destination_b = WriteDrawing("b.jww", drawing_b);
  Program a(places_, dialogs_);
  Program b(places_, dialogs_);
  auto convert = [](window::TForm1& form) {
    form.findChild<window::SlotList*>(QStringLiteral("CheckListBox1"))->SetTicked(0, true);
    form.Button9Click();
  };
  fs::path folder_a;
  fs::path folder_b;

  a.Run([&](window::TForm1& form) {
    form.show();
    folder_a = ScratchFolder();
    LoadInto(form, "Edit1", source);
    LoadInto(form, "Edit2", destination_a);
  });
  b.Run([&](window::TForm1& form) {
    form.show();
    folder_b = ScratchFolder();
    LoadInto(form, "Edit1", source);
    LoadInto(form, "Edit2", destination_b);
  });
  ExpectOwnFolderIn(folder_a, dir_.file("TEMP"));
  ExpectOwnFolderIn(folder_b, dir_.file("TEMP"));
  EXPECT_NE(folder_a, folder_b);

  // Saving in one window writes its own image, not the other's.
  a.Run(convert);
  EXPECT_EQ(StoredImage(destination_a, "pic.bmp"), ImageBytes());

  // Closing the other window leaves this one's image for its next conversion.
  b.Run([](window::TForm1& form) { form.close(); });
  EXPECT_FALSE(fs::exists(folder_b));
  EXPECT_TRUE(fs::exists(folder_a / "pic.bmp"));
  a.Run(convert);
  EXPECT_EQ(StoredImage(destination_a, "pic.bmp"), ImageBytes());
  EXPECT_EQ(StoredImage(destination_b, "pic.bmp"), image_b);

  a.Run([](window::TForm1& form) { form.close(); });
  EXPECT_FALSE(fs::exists(dir_.file("TEMP")));
  // Nothing went wrong: the only notices are the two reports of a conversion done.
  ASSERT_EQ(dialogs_.notices.size(), 2);
  for (const QString& notice : dialogs_.notices) {
    EXPECT_TRUE(notice.startsWith(QStringLiteral("JWW図面を変換しました。"))) << notice.toStdString();
  }
}

struct RefusedTemp {
  const char* name;
  // Puts something at `temp` that the window must not use; `elsewhere` is a folder
  // beside it holding pic.bmp.
  void (*make)(const fs::path& temp, const fs::path& elsewhere);
};

// A TEMP that is a link, not a folder, or open to others is never used: the window
// takes a private folder under the system's temporary folder, and what stands at
// TEMP, or behind it, stays as it was.
TEST_F(LifecycleTest, AnUntrustedTempIsNeverUsed) {
  const RefusedTemp cases[] = {
      {"a link to another folder",
       [](const fs::path& temp, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, temp); }},
      {"a plain file", [](const fs::path& temp, const fs::path&) { WriteText(temp.string(), "x"); }},
      {"a folder everyone can write to",
       [](const fs::path& temp, const fs::path&) {
         fs::create_directory(temp);
         fs::permissions(temp, fs::perms::all);
       }},
  };
  const std::string destination = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
  for (const RefusedTemp& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir program;
    const fs::path temp = program.path() / "TEMP";
    const fs::path elsewhere = program.path() / "elsewhere";
    fs::create_directory(elsewhere);
    WriteText((elsewhere / "pic.bmp").string(), "precious");
    c.make(temp, elsewhere);
    const auto temp_type = fs::symlink_status(temp).type();
    FakeDialogs dialogs;
    window::TForm1 form(window::PlacesIn(QString::fromStdString(program.path().string()),
                                         QStringLiteral("tessaly")),
                        dialogs);
    form.show();
    const fs::path own = ScratchFolder();
    ExpectOwnFolderIn(own, SystemTempFolder());

    LoadInto(form, "Edit2", destination);
    EXPECT_EQ(form.findChild<QListWidget*>(QStringLiteral("ListBox1"))->count(), 240);
    EXPECT_EQ(ReadFile((own / "pic.bmp").string()).size(), 3000u);
    form.close();

    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(fs::symlink_status(temp).type(), temp_type);
    const std::vector<uint8_t> kept = ReadFile((elsewhere / "pic.bmp").string());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious");
  }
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
      // The columns fill the window beside a command column of its design width, 74.
      {"ten lines", "50\r\n40\r\n738\r\n500\r\n400\r\n250\r\n150\r\n120\r\n" + kSjisSource +
                        "\r\n/b/dest.jww\r\n",
       {50, 40}, {730, 473}, 400, 250, 150, 120, QStringLiteral("/図面/元.jww"),
       QStringLiteral("/b/dest.jww")},
      // The lines a short file lacks keep the design values, as far as they fit: the
      // destination column gives way so that the middle one keeps its 66 pixels.
      {"four lines", "10\r\n20\r\n740\r\n400\r\n", {10, 20}, {732, 373}, 385, 732 - 6 - 66 - 385, 168, 168,
       {}, {}},
      // So does a line that is no number: the design left, 192, as far as the window
      // fits on the screen.
      {"letters in line 1", "abc\r\n20\r\n738\r\n500\r\n400\r\n250\r\n150\r\n120\r\n\r\n\r\n",
       {std::min(192, QGuiApplication::primaryScreen()->availableGeometry().right() + 1 - 738), 20}, {730, 473}, 400, 250, 150, 120, {}, {}},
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
    // Paths of files that do not exist are not loaded.
    EXPECT_EQ(form.findChild<QListWidget*>("CheckListBox1")->count(), 0);
    form.close();
  }
}

// The user goes on where the last run ended: each remembered drawing that is there is
// loaded at start; one that is missing or cannot be read keeps its box (for 再読込 or
// a double click) and the status bar names it, without a notice.
TEST_F(LifecycleTest, TheRememberedDrawingsThatAreThereAreLoadedAtStart) {
  const std::string source = WriteDrawing("source.jww", SourceDrawing());
  const std::string destination = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
  const std::string gone = dir_.file("gone.jww");
  const std::string notes = dir_.file("notes.jww");  // a text file, not a drawing
  WriteText(notes, "shopping list\n");
  const QString next_step = QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい");
  struct StartCase {
    const char* name;
    std::string source, destination;
    int source_rows, destination_rows;  // in each side's colour list
    QString status;
  };
  const StartCase cases[] = {
      {"both there", source, destination, 240, 240, next_step},
      {"destination gone", source, gone, 240, 0,
       QStringLiteral("コピー先のJWW図面ファイルが見つかりません: ") + QString::fromStdString(gone)},
      {"source gone", gone, destination, 0, 240,
       QStringLiteral("コピー元のJWW図面ファイルが見つかりません: ") + QString::fromStdString(gone)},
      {"destination unreadable", source, notes, 240, 0,
       QStringLiteral("コピー先のJWW図面ファイルを読み込めませんでした: ") + QString::fromStdString(notes)},
      {"both gone", gone, gone, 0, 0,
       QStringLiteral("コピー元のJWW図面ファイルが見つかりません: %1　コピー先のJWW図面ファイルが見つかりません: %1")
           .arg(QString::fromStdString(gone))},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDialogs dialogs;
    WriteText(dir_.file("tessaly.dat"), "50\r\n40\r\n700\r\n500\r\n300\r\n250\r\n150\r\n120\r\n" +
                                            c.source + "\r\n" + c.destination + "\r\n");
    window::TForm1 form(places_, dialogs);
    form.show();

    EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), QString::fromStdString(c.source));
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit2")->text(), QString::fromStdString(c.destination));
    EXPECT_EQ(form.findChild<QListWidget*>("CheckListBox1")->count(), c.source_rows);
    EXPECT_EQ(form.findChild<QListWidget*>("ListBox1")->count(), c.destination_rows);
    EXPECT_EQ(form.findChild<QStatusBar*>("StatusBar1")->currentMessage(), c.status);
    EXPECT_TRUE(dialogs.notices.isEmpty());
    form.close();
  }
}

// A remembered destination that was missing at start loads with 再読込 once it is back.
TEST_F(LifecycleTest, ARememberedDrawingMissingAtStartLoadsWhenItIsBack) {
  const std::string source = WriteDrawing("source.jww", SourceDrawing());
  const std::string destination = dir_.file("destination.jww");
  WriteText(dir_.file("tessaly.dat"), "50\r\n40\r\n700\r\n500\r\n300\r\n250\r\n150\r\n120\r\n" +
                                          source + "\r\n" + destination + "\r\n");
  Show();
  EXPECT_EQ(List("ListBox1")->count(), 0);
  WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
  Click("Button10");
  EXPECT_EQ(List("ListBox1")->count(), 240);
  EXPECT_EQ(List("CheckListBox1")->count(), 240);
  EXPECT_EQ(StatusText(), QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
}

// "終了" closes the window as its close box does; both write back what was read.
TEST_F(LifecycleTest, ClosingByButtonOrCloseBoxWritesTheSameSettings) {
  const std::string file = "50\r\n40\r\n740\r\n500\r\n400\r\n250\r\n150\r\n120\r\n" + kSjisSource +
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

// Sets an environment variable while it lives.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) saved_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Neither TEMP nor the system's temporary folder can be trusted: the destination's
// images have nowhere to go, so it is not loaded, and no image lands anywhere else
// (not in the current folder either).
TEST_F(LifecycleTest, WithoutAnyPrivateFolderNoImageIsWrittenAnywhere) {
  const std::string destination = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
  WriteText(dir_.file("TEMP"), "x");
  const fs::path open_tmp = dir_.path() / "open-tmp";
  fs::create_directory(open_tmp);
  fs::permissions(open_tmp, fs::perms::all);
  const EnvironmentValue tmpdir("TMPDIR", open_tmp.string());

  window::TForm1& form = Show();
  EXPECT_EQ(Globals().TempFolder, NoScratchFolder());
  LoadInto(form, "Edit2", destination);

  EXPECT_EQ(List("ListBox1")->count(), 0);
  EXPECT_TRUE(Edit("Edit2")->text().isEmpty());
  EXPECT_FALSE(fs::exists("pic.bmp"));
  EXPECT_TRUE(fs::is_empty(open_tmp));
  CloseByCloseBox();
  EXPECT_TRUE(fs::is_regular_file(dir_.file("TEMP")));
}

// The outer rectangle of the window: its client area and the frame around it.
QRect OuterRect(const QWidget& form) {
  return QRect(form.pos(), form.size() + QSize(window::TForm1::kFrameWidth, window::TForm1::kFrameHeight));
}

struct DamagedCase {
  const char* name;
  std::string file;
  bool read;                  // false: the file is ignored, the design values stay as they are
  std::optional<QPoint> pos;  // none: anywhere on the screen
  QSize size;                 // client size
  int panel1_width, panel2_width, list1_height, listbox1_height;
};

// What a crash while closing may leave, or a file damaged otherwise, still gives a
// window on the screen whose columns and lists can be used. Every size below follows
// from the layout: the frame (8 x 27), the status bar (19), the panels' bevels (2),
// the bars above and below the colour lists (72, 29), the splitters (3), the least
// source column (379: its bars' buttons reach 377), destination column (234: 参照 and
// a path box of 200 from 32), middle column (66: buttons of 50 and their margins) and
// the least list (three rows).
TEST_F(LifecycleTest, ADamagedSettingsFileStillGivesAWholeWindowOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_GE(area.width(), 761);
  ASSERT_GE(area.height(), 481);
  const QSize design(753, 454);
  const int least_width = 379 + 3 + 66 + 3 + 234;
  const int least_list = List("CheckListBox2")->minimumHeight();
  ASSERT_GE(least_list, 3 * List("CheckListBox2")->RowHeight());
  const int list_room = area.height() - 27 - 19 - 2 - 72 - 3 - 29 - least_list;
  const std::string ten_lines = "20\r\n30\r\n700\r\n500\r\n300\r\n250\r\n150\r\n120\r\n/a.jww\r\n/b.jww\r\n";
  const DamagedCase cases[] = {
      {"empty", "", true, std::nullopt, design, 385, 288, 168, 168},
      {"two lines", "20\r\n30\r\n", true, QPoint(20, 30), design, 385, 288, 168, 168},
      // Width 7 becomes the least; both side columns give way to the middle one.
      {"cut inside line 3", "20\r\n30\r\n7", true, QPoint(20, 30), {least_width, 454}, 379, 234, 168, 168},
      {"sizes of 100000", "0\r\n0\r\n100000\r\n100000\r\n100000\r\n100000\r\n100000\r\n100000\r\n",
       true, area.topLeft(), area.size() - QSize(8, 27), area.width() - 8 - 6 - 66 - 234, 234, list_room,
       list_room},
      // Sizes of 0 or less describe no window: the design sizes stay.
      {"negative sizes far to the upper left", "-5000\r\n-5000\r\n-1\r\n-1\r\n-1\r\n0\r\n-1\r\n-1\r\n",
       true, area.topLeft(), design, 385, 288, 168, 168},
      // 600 x 400 widened to the least width and moved onto the screen.
      {"far to the lower right", "100000\r\n100000\r\n600\r\n400\r\n", true,
       QPoint(area.right() + 1 - least_width - 8, area.bottom() + 1 - 400), {least_width, 373}, 379, 234, 168,
       168},
      // Larger than 16 KiB: not read at all.
      {"17 KiB", ten_lines + std::string(17 * 1024, ' '), false, QPoint(192, 107), design, 385, 288, 168,
       168},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    FakeDialogs dialogs;
    WriteText(dir.file("tessaly.dat"), c.file);
    window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()),
                                         QStringLiteral("tessaly")),
                        dialogs);
    form.show();

    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), c.size);
    if (c.pos) {
      EXPECT_EQ(form.pos(), *c.pos);
    }
    if (c.read) {
      EXPECT_TRUE(area.contains(OuterRect(form)));
    }
    EXPECT_EQ(form.findChild<QWidget*>("Panel1")->width(), c.panel1_width);
    EXPECT_EQ(form.findChild<QWidget*>("Panel2")->width(), c.panel2_width);
    EXPECT_EQ(form.findChild<QWidget*>("CheckListBox1")->height(), c.list1_height);
    EXPECT_EQ(form.findChild<QWidget*>("ListBox1")->height(), c.listbox1_height);
    EXPECT_GE(form.findChild<QWidget*>("Panel3")->width(), 66);
    EXPECT_GE(form.findChild<QWidget*>("CheckListBox2")->height(), least_list);
    EXPECT_GE(form.findChild<QWidget*>("ListBox2")->height(), least_list);
    EXPECT_TRUE(form.findChild<QLineEdit*>("Edit1")->text().isEmpty());
    form.close();
  }
}

// Ignores the signal that a write beyond the limit raises while it lives, so that
// the write fails instead of ending the program; restores both when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The settings file is replaced by a complete new file, never written over in place:
// a write that stops half-way leaves the old file as it was.
TEST_F(LifecycleTest, TheSettingsFileIsReplacedWholeOrNotAtAll) {
  const std::string old_file = "50\r\n40\r\n700\r\n500\r\n300\r\n250\r\n150\r\n120\r\n/a.jww\r\n/b.jww\r\n";
  WriteText(dir_.file("tessaly.dat"), old_file);
  Show();
  Form().move(60, 45);
  {
    const FileSizeLimit limit(20);  // the new file stops after its third line
    CloseByCloseBox();
  }
  EXPECT_EQ(SettingsText(dir_.file("tessaly.dat")), old_file);
  // Nothing else is left beside it: no half-written temporary file.
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"tessaly.dat"});

  // A complete write puts a new file in place: another name for the old file still
  // shows the old settings.
  ScratchDir dir;
  FakeDialogs dialogs;
  WriteText(dir.file("tessaly.dat"), old_file);
  fs::create_hard_link(dir.file("tessaly.dat"), dir.file("old-name.dat"));
  window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()),
                                       QStringLiteral("tessaly")),
                      dialogs);
  form.show();
  form.move(60, 45);
  form.close();
  EXPECT_EQ(SettingsText(dir.file("tessaly.dat")).substr(0, 8), "60\r\n45\r\n");
  EXPECT_EQ(SettingsText(dir.file("old-name.dat")), old_file);
}

}  // namespace
}  // namespace tessaly::test
