// The copy command as the user runs it: the checks, the confirmation, the backup,
// the copied slots and the rewritten destination.
#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "formfixture.h"
#include "jww/loadsave.h"
#include "text/sjis.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

const QString kConfirmation = QStringLiteral("変換を実行します。よろしいですか？");
const QString kNoSource = QStringLiteral("コピー元のJWW図面ファイルを指定して下さい。");
const QString kNoDestination = QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。");
const QString kSameFile = QStringLiteral("コピー元とコピー先のJWW図面ファイルが同じになっています。確認して下さい。");
const QString kNoTick = QStringLiteral("コピーする線色・線種設定にチェックを入れて下さい。");

class ConvertTest : public FormTest {
 protected:
  void SetUp() override {
    source_ = WriteDrawing("source.jww", SourceDrawing());
    destination_ = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
    Show();
  }
  std::string source_;
  std::string destination_;
};

struct CheckCase {
  const char* name;
  bool load_source, load_destination;
  const char* edit1;  // when not loaded
  const char* edit2;
  QString notice;
  const char* focus;
};

TEST_F(ConvertTest, EachCheckShowsItsNoticeAndMovesTheFocus) {
  const CheckCase cases[] = {
      {"no source path", false, false, "", "", kNoSource, "Button1"},
      {"no destination path", false, false, "/x/a.jww", "", kNoDestination, "Button2"},
      {"same path but for the case of A to Z", false, false, "/x/Plan.jww", "/X/pLAN.JWW", kSameFile,
       "Button2"},
      // Full-width letters are not folded: the paths differ and the next check fails.
      {"source not loaded", false, false, "/x/Ａ.jww", "/x/ａ.jww", kNoSource, "Button1"},
      {"destination not loaded", true, false, nullptr, "/x/b.jww", kNoDestination, "Button2"},
      {"nothing ticked", true, true, nullptr, nullptr, kNoTick, "CheckListBox1"},
  };
  const std::vector<uint8_t> before = ReadFile(destination_);
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.load_source) {
      LoadSource(source_);
    } else {
      Edit("Edit1")->setText(QString::fromUtf8(c.edit1));
    }
    if (c.load_destination) {
      LoadDestination(destination_);
    } else {
      Edit("Edit2")->setText(QString::fromUtf8(c.edit2));
    }
    Find("Button11")->setFocus();
    dialogs_.notices.clear();

    Click("Button9");

    EXPECT_EQ(dialogs_.notices, QStringList{c.notice});
    EXPECT_EQ(Form().focusWidget(), Find(c.focus));
  }
  EXPECT_TRUE(dialogs_.confirmations.isEmpty());
  EXPECT_EQ(ReadFile(destination_), before);
  EXPECT_FALSE(fs::exists(dir_.file("destination.BAK")));
}

// Another name for the source's own file is the same file: a hard link, a symbolic
// link or a path through "..".
TEST_F(ConvertTest, AnotherNameForTheSourceIsTheSameFile) {
  fs::create_directory(dir_.file("sub"));
  const std::string names[] = {dir_.file("hard.jww"), dir_.file("soft.jww"), dir_.file("sub/../source.jww")};
  fs::create_hard_link(source_, names[0]);
  fs::create_symlink(source_, names[1]);
  const std::vector<uint8_t> before = ReadFile(source_);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LoadSource(source_);
    LoadDestination(name);
    Click("Button3");
    dialogs_.notices.clear();
    Click("Button9");
    EXPECT_EQ(dialogs_.notices, QStringList{kSameFile});
    EXPECT_EQ(Form().focusWidget(), Find("Button2"));
  }
  EXPECT_TRUE(dialogs_.confirmations.isEmpty());
  EXPECT_EQ(ReadFile(source_), before);
}

// Holding Return on the focused 変換 converts once: repeats never press a command
// button, and after a conversion the focus is no longer on 変換, so that the Return
// that closes the notice cannot start another.
TEST_F(ConvertTest, AHeldReturnConvertsOnceAndTheFocusLeaves) {
  LoadSource(source_);
  LoadDestination(destination_);
  Click("Button3");
  auto* convert = Find<QPushButton>("Button9");
  convert->setFocus();
  auto press = [](QWidget* target, bool repeat) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    QApplication::sendEvent(target, &key);
  };
  press(convert, false);
  for (int i = 0; i < 5; ++i) press(convert, true);
  EXPECT_EQ(dialogs_.confirmations.size(), 1);
  EXPECT_NE(Form().focusWidget(), convert);
  for (const char* button : {"Button10", "Button11", "Button3"}) {
    auto* other = Find<QPushButton>(button);
    bool clicked = false;
    const auto connection = QObject::connect(other, &QPushButton::clicked, [&clicked] { clicked = true; });
    press(other, true);
    EXPECT_FALSE(clicked) << button;
    QObject::disconnect(connection);
  }
}

TEST_F(ConvertTest, NoAtTheConfirmationLeavesTheFileAndMakesNoBackup) {
  LoadSource(source_);
  LoadDestination(destination_);
  Click("Button3");
  const std::vector<uint8_t> before = ReadFile(destination_);
  const QString status = StatusText();
  dialogs_.answer_yes = false;

  Click("Button9");

  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  EXPECT_TRUE(dialogs_.confirmations.front().endsWith(kConfirmation));
  EXPECT_EQ(ReadFile(destination_), before);
  EXPECT_FALSE(fs::exists(dir_.file("destination.BAK")));
  EXPECT_EQ(StatusText(), status);
}

std::string Utf8(const JwwString& s) { return ToUtf8(s); }

void ExpectSameColor(const TEntJwwColorExNo& a, const TEntJwwColorExNo& b, int slot) {
  SCOPED_TRACE(slot);
  EXPECT_EQ(a.ScreenColor, b.ScreenColor);
  EXPECT_EQ(a.ScreenWidth, b.ScreenWidth);
  EXPECT_EQ(Utf8(a.Name), Utf8(b.Name));
  EXPECT_EQ(a.PrintColor, b.PrintColor);
  EXPECT_EQ(a.PrintWidth, b.PrintWidth);
  EXPECT_EQ(a.PrintPointRadius, b.PrintPointRadius);
}

void ExpectSameLineType(const TEntJwwLineTypeExNo& a, const TEntJwwLineTypeExNo& b, int slot) {
  SCOPED_TRACE(slot);
  EXPECT_EQ(a.Pattern, b.Pattern);
  EXPECT_EQ(a.DotsPerUnit, b.DotsPerUnit);
  EXPECT_EQ(a.Pitch, b.Pitch);
  EXPECT_EQ(a.PrintPitch, b.PrintPitch);
  EXPECT_EQ(Utf8(a.Name), Utf8(b.Name));
  EXPECT_EQ(a.SegmentCount, b.SegmentCount);
  EXPECT_EQ(a.Segments, b.Segments);
}

// A drawing read on its own, without touching the scratch folder of the window.
TJwwData LoadQuietly(const std::string& path) {
  TJwwData doc;  // its images are skipped
  EXPECT_TRUE(doc.Load(path)) << doc.LastError();
  return doc;
}

class FullConversionTest : public ConvertTest,
                           public ::testing::WithParamInterface<StringForm> {
 protected:
  void SetUp() override {
    source_ = WriteDrawing("source.jww", SourceDrawing());
    destination_ = WriteDrawing("destination.jww", DestinationDrawing(GetParam()));
    // An odd second: the backup gets the even second before it.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000001, 700000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, destination_.c_str(), times, 0), 0);
    Show();
  }
};

TEST_P(FullConversionTest, CopiesTheTickedColoursBacksUpAndReloads) {
  const std::vector<uint8_t> original_bytes = ReadFile(destination_);
  const TJwwData source = LoadQuietly(source_);
  const TJwwData original = LoadQuietly(destination_);
  LoadSource(source_);
  LoadDestination(destination_);
  // A source loaded after the destination, with its images off, leaves the
  // destination's images alone: the save must write them all the same.
  LoadSource(source_);
  ASSERT_FALSE(Form().SourceDocument()->Context.BindImagesEnabled);
  ASSERT_TRUE(DestinationContext().BindImagesEnabled);
  for (int row : {0, 5, 239}) List("CheckListBox1")->SetTicked(row, true);
  QStringList statuses;
  QObject::connect(Find<QStatusBar>("StatusBar1"), &QStatusBar::messageChanged,
                   [&](const QString& text) { statuses << text; });

  Click("Button9");

  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  EXPECT_TRUE(dialogs_.confirmations.front().endsWith(kConfirmation));
  EXPECT_EQ(dialogs_.notices,
            QStringList{QStringLiteral("JWW図面を変換しました。\n%1\n線色 3 件、線種 0 件をコピーしました。\n"
                                       "バックアップ: destination.BAK")
                            .arg(QString::fromStdString(destination_))});
  EXPECT_EQ(statuses, (QStringList{QStringLiteral("コピー先のJWW図面ファイルをバックアップ中です"),
                                   QStringLiteral("JWW図面を変換・保存中です"),
                                   QStringLiteral("JWW図面を変換完了しました")}));

  // The backup is the file as it was, dated to the even second.
  const std::string backup = dir_.file("destination.BAK");
  EXPECT_EQ(ReadFile(backup), original_bytes);
  struct stat st {};
  ASSERT_EQ(::stat(backup.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);

  const TJwwData converted = LoadQuietly(destination_);
  EXPECT_EQ(converted.Header.Version, 700);
  EXPECT_EQ(converted.Form, GetParam());
  for (int slot = 17; slot <= 256; ++slot) {
    const bool ticked = slot == 17 || slot == 22 || slot == 256;
    ExpectSameColor(converted.SxfColors[slot], (ticked ? source : original).SxfColors[slot], slot);
  }
  for (int slot = 17; slot <= 32; ++slot) {
    ExpectSameLineType(converted.SxfLineTypes[slot], original.SxfLineTypes[slot], slot);
  }
  ASSERT_EQ(converted.Lines().size(), original.Lines().size());
  for (size_t i = 0; i < converted.Lines().size(); ++i) {
    EXPECT_EQ(converted.Lines()[i].Attr, original.Lines()[i].Attr);
  }
  ASSERT_EQ(converted.Texts().size(), 2u);
  EXPECT_EQ(Utf8(converted.Texts()[1].Content), Utf8(original.Texts()[1].Content));
  EXPECT_EQ(converted.BlockDefs.size(), 0u);

  // The destination side shows the saved drawing at once, with the destination's own
  // counts and its image back in the scratch folder; "再読込" shows the same. The
  // source keeps its ticks.
  for (const bool reloaded : {false, true}) {
    SCOPED_TRACE(reloaded ? "after 再読込" : "after 変換");
    if (reloaded) Click("Button10");
    EXPECT_EQ(List("ListBox1")->item(0)->text(), QStringLiteral("赤：RGB=(255,0,0)　N=1(0)"));
    EXPECT_TRUE(List("ListBox1")->item(1)->text().startsWith(QStringLiteral("dstc18：")));
    EXPECT_EQ(List("ListBox2")->count(), 16);
    ASSERT_EQ(DestinationContext().BindImages.size(), 1u);
    const std::vector<uint8_t> image = ReadFile(DestinationContext().TempFolder + "pic.bmp");
    EXPECT_EQ(std::string(image.begin(), image.end()), ImageBytes());
  }
  EXPECT_EQ(TickedRows("CheckListBox1"), (std::vector<int>{0, 5, 239}));
}

INSTANTIATE_TEST_SUITE_P(BothStringForms, FullConversionTest,
                         ::testing::Values(StringForm::ShiftJis, StringForm::Unicode),
                         [](const auto& info) {
                           return info.param == StringForm::Unicode ? std::string("Unicode")
                                                                    : std::string("ShiftJis");
                         });

// A second 変換 must not replace the backup with the result of the first: the backup
// keeps the drawing as it was before this session converted it, for as long as the
// destination is the file the window wrote.
TEST_F(ConvertTest, ASecondRunKeepsTheBackupOfTheDrawingBeforeTheFirst) {
  const std::vector<uint8_t> original = ReadFile(destination_);
  const std::string backup = dir_.file("destination.BAK");
  LoadSource(source_);
  LoadDestination(destination_);
  List("CheckListBox2")->SetTicked(0, true);
  Click("Button9");
  List("CheckListBox1")->SetTicked(0, true);
  Click("Button9");

  EXPECT_EQ(ReadFile(backup), original);
  EXPECT_EQ(StatusText(), QStringLiteral("JWW図面を変換完了しました"));
  ASSERT_EQ(dialogs_.notices.size(), 2);
  EXPECT_TRUE(dialogs_.notices[1].contains(QStringLiteral("線色 1 件、線種 1 件をコピーしました。")))
      << dialogs_.notices[1].toStdString();
  EXPECT_TRUE(dialogs_.notices[1].endsWith(
      QStringLiteral("バックアップ: destination.BAK（最初の変換前の図面をそのまま残しています）")))
      << dialogs_.notices[1].toStdString();
  // Both conversions are in the file and on the screen.
  EXPECT_EQ(List("ListBox1")->item(0)->text(), QStringLiteral("赤：RGB=(255,0,0)　N=1(0)"));
  EXPECT_TRUE(List("ListBox2")->item(0)->text().startsWith(QStringLiteral("srcl17：")));

  // Another program writes the destination: that drawing is what a backup must keep.
  WriteDrawing("destination.jww", DestinationDrawing(StringForm::Unicode));
  const std::vector<uint8_t> rewritten = ReadFile(destination_);
  Click("Button10");
  Click("Button9");
  EXPECT_EQ(ReadFile(backup), rewritten);
  EXPECT_TRUE(dialogs_.notices.back().endsWith(QStringLiteral("バックアップ: destination.BAK")));

  // Another destination is backed up as it is, and so is the first one again once
  // the window has turned to another file.
  const std::string second = WriteDrawing("second.jww", DestinationDrawing(StringForm::ShiftJis));
  const std::vector<uint8_t> second_original = ReadFile(second);
  LoadDestination(second);
  Click("Button9");
  EXPECT_EQ(ReadFile(dir_.file("second.BAK")), second_original);
  const std::vector<uint8_t> first_now = ReadFile(destination_);
  LoadDestination(destination_);
  Click("Button9");
  EXPECT_EQ(ReadFile(backup), first_now);
}

// 元に戻す swaps the destination and its backup after a question whose default is No,
// shows the restored drawing, and lets the next conversion back up afresh.
TEST_F(ConvertTest, RestoringPutsTheBackupBackAndKeepsTheConvertedDrawing) {
  const std::vector<uint8_t> original = ReadFile(destination_);
  const std::string backup = dir_.file("destination.BAK");
  LoadSource(source_);
  LoadDestination(destination_);
  const QString original_row = List("ListBox1")->item(0)->text();

  Click("ButtonRestore");
  ASSERT_EQ(dialogs_.notices.size(), 1);
  EXPECT_TRUE(dialogs_.notices[0].startsWith(QStringLiteral("バックアップファイルがありません。")))
      << dialogs_.notices[0].toStdString();
  EXPECT_TRUE(dialogs_.questions.isEmpty());

  List("CheckListBox1")->SetTicked(0, true);
  Click("Button9");
  const std::vector<uint8_t> converted = ReadFile(destination_);
  ASSERT_NE(converted, original);

  Click("ButtonRestore");  // answered with the default, No
  ASSERT_EQ(dialogs_.questions.size(), 1);
  EXPECT_EQ(ReadFile(destination_), converted);
  EXPECT_EQ(ReadFile(backup), original);

  dialogs_.answers = {true};
  Click("ButtonRestore");
  EXPECT_EQ(ReadFile(destination_), original);
  EXPECT_EQ(ReadFile(backup), converted);
  EXPECT_EQ(List("ListBox1")->item(0)->text(), original_row);
  EXPECT_EQ(StatusText(), QStringLiteral("コピー先のJWW図面ファイルをバックアップから元に戻しました"));

  // The backup now holds the converted drawing, not the one from before the first
  // conversion: converting again backs up the restored drawing.
  Click("Button9");
  EXPECT_EQ(ReadFile(backup), original);
}

// A destination removed since it was loaded is made again from its backup, after the
// same question (default No), which says that it is made anew.
TEST_F(ConvertTest, AMissingDestinationIsRestoredFromItsBackup) {
  const std::vector<uint8_t> original = ReadFile(destination_);
  LoadSource(source_);
  LoadDestination(destination_);
  List("CheckListBox1")->SetTicked(0, true);
  Click("Button9");
  std::filesystem::remove(destination_);

  Click("ButtonRestore");  // answered with the default, No
  ASSERT_EQ(dialogs_.questions.size(), 1);
  EXPECT_TRUE(dialogs_.questions[0].contains(QStringLiteral("バックアップから作り直します")))
      << dialogs_.questions[0].toStdString();
  EXPECT_FALSE(std::filesystem::exists(destination_));

  dialogs_.answers = {true};
  Click("ButtonRestore");
  EXPECT_EQ(ReadFile(destination_), original);
  EXPECT_EQ(ReadFile(dir_.file("destination.BAK")), original);
  EXPECT_EQ(StatusText(), QStringLiteral("コピー先のJWW図面ファイルをバックアップから元に戻しました"));
}

TEST_F(ConvertTest, AFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
  LoadSource(source_);
  LoadDestination(destination_);
  Click("Button3");
  const std::vector<uint8_t> before = ReadFile(destination_);
  DestinationContext().SaveFailureAfter = 100;  // the disk fills up during the save

  Click("Button9");
  DestinationContext().SaveFailureAfter.reset();

  const QString failed = QStringLiteral("JWW図面を変換中にエラーしました。確認して下さい。");
  EXPECT_EQ(StatusText(), failed);
  ASSERT_EQ(dialogs_.notices.size(), 1);
  const QString notice = dialogs_.notices.front();
  EXPECT_TRUE(notice.startsWith(QStringLiteral("%1\ndestination.jww\nディスクの空きが足りません").arg(failed)))
      << notice.toStdString();
  EXPECT_FALSE(HasEnglishWord(notice, {QStringLiteral("destination.jww")})) << notice.toStdString();
  EXPECT_TRUE(dialogs_.details.front().contains(QStringLiteral("No space left on device")))
      << dialogs_.details.front().toStdString();
  EXPECT_EQ(ReadFile(destination_), before);
}

const QString kChangedNotice = QStringLiteral(
    "コピー先のJWW図面ファイルは読み込んだ後に変更されています。変換した図面は保存していません。");
const QString kReloadQuestion = QStringLiteral("コピー先のJWW図面ファイルを再読込しますか？");

// Another program wrote the destination after it was loaded: the stale drawing is
// not saved over it; the user is told and may reload.
TEST_F(ConvertTest, ADestinationChangedOnDiskIsNotOverwrittenAndCanBeReloaded) {
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "reload" : "no reload");
    LoadSource(source_);
    LoadDestination(destination_);
    List("CheckListBox1")->SetTicked(0, true);
    SlotDrawing changed = DestinationDrawing(StringForm::ShiftJis);
    changed.values.SxfColors[17].Name = FromUtf8("他で変更", StringForm::ShiftJis);
    WriteDrawing("destination.jww", changed);
    const std::vector<uint8_t> written_elsewhere = ReadFile(destination_);
    dialogs_.notices.clear();
    dialogs_.questions.clear();
    dialogs_.answers = {reload};

    Click("Button9");

    EXPECT_EQ(dialogs_.notices, QStringList{kChangedNotice});
    EXPECT_EQ(dialogs_.questions, QStringList{kReloadQuestion});
    if (!reload) {  // a reload shows its own status afterwards
      EXPECT_EQ(StatusText(),
                QStringLiteral("コピー先のJWW図面ファイルが変更されていたため保存しませんでした"));
    }
    EXPECT_EQ(ReadFile(destination_), written_elsewhere);
    EXPECT_FALSE(fs::exists(dir_.file("destination.BAK")));
    // Reloading shows what the other program wrote and makes the next run possible.
    EXPECT_EQ(List("ListBox1")->item(0)->text().startsWith(QStringLiteral("他で変更")), reload);
    if (reload) {
      Click("Button9");
      EXPECT_EQ(StatusText(), QStringLiteral("JWW図面を変換完了しました"));
      EXPECT_EQ(ReadFile(dir_.file("destination.BAK")), written_elsewhere);
    }
  }
}

// Restoring slots from the backup (opened through a .jww link, as the window takes
// only .jww files): converting would write the destination's backup over the source
// file. Refused with a notice; nothing is written.
TEST_F(ConvertTest, ABackupThatWouldReplaceTheSourceIsRefused) {
  const std::string source_in_backup = WriteDrawing("destination.BAK", SourceDrawing());
  const std::vector<uint8_t> source_bytes = ReadFile(source_in_backup);
  fs::create_symlink(source_in_backup, dir_.file("restore.jww"));
  LoadSource(dir_.file("restore.jww"));
  LoadDestination(destination_);
  Click("Button3");
  const std::vector<uint8_t> before = ReadFile(destination_);

  Click("Button9");

  ASSERT_EQ(dialogs_.notices.size(), 1);
  EXPECT_TRUE(dialogs_.notices[0].startsWith(QStringLiteral("コピー先のバックアップファイル(")))
      << dialogs_.notices[0].toStdString();
  EXPECT_TRUE(dialogs_.questions.isEmpty());
  EXPECT_EQ(StatusText(), QStringLiteral("バックアップがコピー元を上書きするため変換を中止しました"));
  EXPECT_EQ(ReadFile(source_in_backup), source_bytes);
  EXPECT_EQ(ReadFile(destination_), before);
}

// A backup that cannot be made is asked about; the default answer keeps the file.
TEST_F(ConvertTest, WithoutABackupTheUserDecidesAndNoIsTheDefault) {
  fs::create_directory(dir_.file("destination.BAK"));
  LoadSource(source_);
  LoadDestination(destination_);
  Click("Button3");
  const std::vector<uint8_t> before = ReadFile(destination_);

  Click("Button9");  // no answer scripted: the box's default

  ASSERT_EQ(dialogs_.questions.size(), 1);
  EXPECT_TRUE(dialogs_.questions[0].startsWith(QStringLiteral("バックアップファイルを作成できませんでした。")));
  EXPECT_TRUE(dialogs_.questions[0].endsWith(QStringLiteral("バックアップなしで変換を続けますか？")));
  EXPECT_EQ(StatusText(), QStringLiteral("バックアップできなかったため変換を中止しました"));
  EXPECT_EQ(ReadFile(destination_), before);

  dialogs_.answers = {true};
  Click("Button9");

  EXPECT_EQ(StatusText(), QStringLiteral("JWW図面を変換完了しました"));
  EXPECT_NE(ReadFile(destination_), before);
  EXPECT_TRUE(fs::is_directory(dir_.file("destination.BAK")));
}

}  // namespace
}  // namespace tessaly::test
