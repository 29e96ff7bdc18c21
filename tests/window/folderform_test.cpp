// The window with a folder as the destination: 「フォルダ」 and drops, the table
// following the source's ticks, a drawing's lists from the table, 変換 and 元に戻す
// for the set, the settings lines, and a slot sheet as the source.
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <filesystem>

#include "formfixture.h"
#include "jww/drawingslots.h"
#include "jww/slotsheet.h"
#include "window/folder/foldertable.h"
#include "window/folder/foldertablemodel.h"
#include "window/side/dropsite.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;
using window::SetRowResult;

// The set has three drawings at the top and one in sub/, so the table has 3 rows without
// subfolders and 4 with them. Rows come in name order: a, b, c, then sub/d.
class FolderFormTest : public FormTest {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "set" / "sub");
    source_ = WriteDrawing("source.jww", SourceDrawing());
    WriteDrawing("set/a.jww", DestinationDrawing(StringForm::ShiftJis));
    WriteDrawing("set/b.jww", SourceDrawing());  // holds the source's slots already
    // Three bytes are too few to load as a drawing. The file still gets a row in the table, which
    // says that it cannot be read.
    WriteFile(dir_.file("set/c.jww"), {'J', 'w', 'w'});
    WriteDrawing("set/sub/d.jww", DestinationDrawing(StringForm::Unicode));
    folder_ = QString::fromStdString(dir_.file("set"));
  }

  window::FolderTable* Table() { return Find<window::FolderTable>("Panel8"); }
  window::FolderTableModel* Model() { return Table()->Model(); }

  // The fake dialog's answer has to be set before the click, since the click asks for it. The
  // folder is read in the background, so rows may be looked at only after WaitUntilRead.
  void ChooseFolder() {
    dialogs_.chosen_folder = folder_;
    Click("ButtonFolder");
    Table()->WaitUntilRead();
  }

  std::string source_;
  QString folder_;
};

TEST_F(FolderFormTest, TheTableFollowsTheSourceAndItsTicksAndShowsOneDrawingsLists) {
  Show();
  LoadSource(source_);
  ChooseFolder();
  EXPECT_EQ(Edit("Edit2")->text(), folder_);
  EXPECT_TRUE(Table()->isVisible());
  ASSERT_EQ(Model()->rowCount(), 3);
  EXPECT_EQ(Model()->StateText(2), QStringLiteral("読めません（図面として読み込めません）"));
  EXPECT_EQ(Model()->StateText(0), QStringLiteral("一致")) << "nothing ticked";

  // Row 0 of either source list is slot 17, so row 1 is slot 18 and so on.
  List("CheckListBox1")->SetTicked(0, true);  // colour slot 17
  List("CheckListBox2")->SetTicked(0, true);  // line type 17
  // One colour and one line type differ in a.jww, and the two lists are counted together. b.jww
  // holds the same values as the source.
  EXPECT_EQ(Model()->StateText(0), QStringLiteral("2 件異なる"));
  EXPECT_EQ(Model()->StateText(1), QStringLiteral("一致"));

  Table()->View()->selectRow(0);
  // The pointer stays good for the whole test: selecting another drawing refills this list and
  // does not replace it.
  window::SlotList* colors = List("ListBox1");
  ASSERT_EQ(colors->count(), 240);
  // In the destination's lists the slots are only shown; what is copied is ticked on the source
  // side.
  EXPECT_FALSE(colors->Checkable());
  EXPECT_TRUE(colors->IsMarkedDiffering(0));
  EXPECT_TRUE(colors->item(0)->text().endsWith(QStringLiteral("N=1(0)"))) << colors->item(0)->text().toStdString();
  Table()->View()->selectRow(1);
  EXPECT_FALSE(colors->IsMarkedDiffering(0));

  // With subfolders the table is read again.
  Table()->RecurseBox()->setChecked(true);
  // The tick starts a new read, so the count of 4 holds only once that read has ended.
  Table()->WaitUntilRead();
  EXPECT_EQ(Model()->rowCount(), 4);

  // A drawing of its own ends folder mode.
  LoadDestination(dir_.file("set/a.jww"));
  // Only the table goes away; the lists are now filled from a.jww itself.
  EXPECT_FALSE(Table()->isVisible());
  EXPECT_EQ(List("ListBox1")->count(), 240);
}

TEST_F(FolderFormTest, ConvertingTheFolderAndPuttingItBack) {
  Show();
  LoadSource(source_);
  ChooseFolder();
  // Both files are kept byte for byte before the conversion, to compare with the backup, the
  // untouched drawing and the restored one.
  const std::vector<uint8_t> a_before = ReadFile(dir_.file("set/a.jww"));
  const std::vector<uint8_t> b_before = ReadFile(dir_.file("set/b.jww"));
  List("CheckListBox1")->SetTicked(0, true);
  List("CheckListBox1")->SetTicked(1, true);
  // The answer is set first because the confirmation is asked for inside the click.
  dialogs_.answer_yes = true;
  Click("Button9");

  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  const QString confirmation = dialogs_.confirmations.front();
  // The unreadable c.jww is not counted, which leaves a and b. Two colours and no line types are
  // ticked, and only a.jww would change.
  EXPECT_TRUE(confirmation.startsWith(QStringLiteral("図面 2 件に線色 2 件・線種 0 件の設定をコピーします"
                                                     "（内容が変わる図面は 1 件、ほかは変更しません）。")))
      << confirmation.toStdString();
  EXPECT_TRUE(confirmation.contains(QStringLiteral("　a.jww（")));
  EXPECT_FALSE(confirmation.contains(QStringLiteral("b.jww")));
  ASSERT_EQ(dialogs_.reports.size(), 1u);
  const window::SetReport& report = dialogs_.reports.front();
  // b.jww is part of the run and gets a row although nothing is written to it.
  ASSERT_EQ(report.Rows.size(), 2u);
  EXPECT_EQ(report.Rows[0].Result, SetRowResult::Changed);
  EXPECT_EQ(report.Rows[1].Result, SetRowResult::AlreadyMatching);
  EXPECT_EQ(ReadFile(dir_.file("set/a.BAK")), a_before);
  EXPECT_EQ(ReadFile(dir_.file("set/b.jww")), b_before);
  EXPECT_FALSE(fs::exists(dir_.path() / "set" / "b.BAK"));
  // The converted drawing keeps its embedded image and now matches.
  TJwwData converted;
  ASSERT_TRUE(converted.Load(dir_.file("set/a.jww")));
  // 255 is the source's screen colour for slot 17, the slot in ticked row 0.
  EXPECT_EQ(converted.SxfColors[17].ScreenColor, 255);
  // The state is compared only when no read of the folder is under way, or it could still be the
  // one from before the conversion.
  Table()->WaitUntilRead();
  EXPECT_EQ(Model()->StateText(0), QStringLiteral("一致"));

  // 元に戻す: No leaves the drawings; Yes puts the changed one back.
  dialogs_.answers = {false};
  Click("ButtonRestore");
  // 元に戻す asks through questions, while 変換 asks through confirmations, so the count here is 1 and
  // not 2.
  EXPECT_EQ(dialogs_.questions.size(), 1);
  EXPECT_NE(ReadFile(dir_.file("set/a.jww")), a_before);
  dialogs_.answers = {true};
  Click("ButtonRestore");
  ASSERT_EQ(dialogs_.reports.size(), 2u);
  // Only drawings that the conversion changed are put back, so b.jww has no row this time.
  ASSERT_EQ(dialogs_.reports[1].Rows.size(), 1u);
  EXPECT_EQ(dialogs_.reports[1].Rows[0].Result, SetRowResult::Restored);
  EXPECT_EQ(ReadFile(dir_.file("set/a.jww")), a_before);
  EXPECT_EQ(ReadFile(dir_.file("set/b.jww")), b_before);
  // Nothing more to put back.
  Click("ButtonRestore");
  EXPECT_EQ(dialogs_.notices.back(), QStringLiteral("このフォルダで元に戻せる変換はありません。"));
}

TEST_F(FolderFormTest, TheFolderAndItsSubfolderChoiceAreRememberedAndShownAtStart) {
  Show();
  LoadSource(source_);
  ChooseFolder();
  Table()->RecurseBox()->setChecked(true);
  // The window is closed before the settings file is opened, so that the file holds the state at
  // closing.
  CloseByCloseBox();
  QFile file(QString::fromStdString(dir_.file("tessaly.dat")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  // split leaves an empty piece after the last line end, so 13 lines give 14 pieces. It cuts at \n
  // alone, which is why the pieces below still end in \r.
  ASSERT_EQ(lines.size(), 14);  // thirteen lines, each ended
  // The tenth line holds the folder as UTF-8 and the twelfth the subfolder choice, with 1 for on.
  // The index is part of the file format, so a line inserted before them would break this.
  EXPECT_EQ(lines[9], folder_.toUtf8() + "\r");
  EXPECT_EQ(lines[11], QByteArray("1\r"));

  // The second window shares places_ with the first but has fresh dialogs with nothing chosen, so
  // the folder and the source can come only from the settings.
  FakeDialogs dialogs;
  window::TForm1 again(places_, dialogs);
  again.show();
  auto* table = again.findChild<window::FolderTable*>("Panel8");
  table->WaitUntilRead();
  EXPECT_TRUE(table->isVisible());
  EXPECT_TRUE(table->Recursive());
  EXPECT_EQ(table->Model()->rowCount(), 4);
  EXPECT_EQ(again.findChild<window::SlotList*>("CheckListBox1")->count(), 240);
  again.close();
}

TEST_F(FolderFormTest, AFolderDroppedOnTheDestinationIsShownAndASheetCanBeTheSource) {
  Show();
  QMimeData folder;
  folder.setUrls({QUrl::fromLocalFile(folder_)});
  EXPECT_EQ(window::DroppedPath(&folder, {true, false}), folder_);
  EXPECT_TRUE(window::DroppedPath(&folder, {false, true}).isEmpty()) << "the source takes no folder";
  // The enter event goes first, as in a real drag, and has to be accepted before the drop is sent.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Edit("Edit2"), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Edit("Edit2"), &drop);
  QCoreApplication::processEvents();  // taken once the drop is over
  Table()->WaitUntilRead();
  EXPECT_EQ(Edit("Edit2")->text(), folder_);
  EXPECT_EQ(Model()->rowCount(), 3);

  TJwwData source;
  ASSERT_TRUE(source.Load(source_));
  const std::string sheet = dir_.file("standard.csv");
  std::string text = WriteSlotSheet(source, SheetFormat::Csv);
  // A name that a Shift-JIS drawing cannot hold: its drawings are named before 変換 as
  // those that a sheet's conversion leaves as they were.
  const std::string red = "赤";
  // The search has to succeed: replace at npos would throw and hide the real reason.
  ASSERT_NE(text.find(red), std::string::npos);
  // Only the first 赤 in the sheet is changed, so a single slot gets the name that Shift-JIS cannot
  // hold.
  text.replace(text.find(red), red.size(), "한국" + red);
  WriteFile(sheet, std::vector<uint8_t>(text.begin(), text.end()));
  dialogs_.chosen = QString::fromStdString(sheet);
  Click("Button1");
  window::SlotList* colors = List("CheckListBox1");
  ASSERT_EQ(colors->count(), 240);
  EXPECT_TRUE(colors->item(0)->text().endsWith(QStringLiteral("N=0(0)")));
  ChooseFolder();
  colors->SetTicked(0, true);
  EXPECT_EQ(Model()->StateText(0), QStringLiteral("1 件異なる"));
  // b.jww has the source's colours but now differs too, because the sheet's name for slot 17 is
  // another one. A name alone makes a slot differ.
  EXPECT_EQ(Model()->StateText(1), QStringLiteral("1 件異なる"));
  // The answer is No, so the confirmation text can be checked without converting anything and no
  // report may appear.
  dialogs_.answer_yes = false;
  Click("Button9");
  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  EXPECT_TRUE(dialogs_.confirmations[0].contains(
      QStringLiteral("表の名前をShift-JISで書けないため変換しない図面：\n　a.jww（1 件）\n　b.jww（1 件）")))
      << dialogs_.confirmations[0].toStdString();
  EXPECT_TRUE(dialogs_.reports.empty());
}

}  // namespace
}  // namespace tessaly::test
