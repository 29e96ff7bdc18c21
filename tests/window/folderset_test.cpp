// A folder of drawings as the destination: the table of its drawings against the
// ticked source slots, 変換 over the checked drawings off the user-interface thread
// with 中止 between files, the report and its CSV, and 元に戻す for the set.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/sjis.h"
#include "window/folder/folderscan.h"
#include "window/folder/foldertable.h"
#include "window/folder/foldertablemodel.h"
#include "window/folder/setconversion.h"
#include "window/folder/setprogress.h"
#include "window/folder/setreportdialog.h"
#include "window/folder/setrun.h"
#include "window/notices/failurewording.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;
using window::FolderTableModel;
using window::SetRowResult;

// The load's own failure for a file, as the core gives it.
Failure ReadDrawingSlotsFailure(const std::string& path) {
  // Loads the file once more to get the failure that the report's reason is built from. This works
  // only while the file is still unreadable; if the load succeeds, the expectation fails.
  TJwwData drawing;
  EXPECT_FALSE(drawing.Load(path));
  return drawing.LastFailure();
}

// Wraps header values in a small drawing with one default line. The form is not taken from the
// values: a caller whose values hold Unicode names has to pass StringForm::Unicode as well, as
// b.jww does.
SlotDrawing WithValues(const TJwwData& values, int32_t version = 700,
                       StringForm form = StringForm::ShiftJis) {
  SlotDrawing d;
  d.version = version;
  d.form = form;
  d.values = values;
  d.lines = {Attr{}};
  return d;
}

// The other drawings are made with another letter and number ("B" with 2, "E" with 3), which gives
// them different values in every slot.
TJwwData StandardValues() { return SlotHeaderValues("S", 1, StringForm::ShiftJis); }

// The standard with colour slot 20 in another colour.
TJwwData OneColorOff() {
  TJwwData values = StandardValues();
  // XOR with a value that is not zero always gives another colour, whatever the slot held before.
  // The print colour is set to match, and both changes together still count as one differing slot.
  values.SxfColors[20].ScreenColor ^= 0x3f;
  values.SxfColors[20].PrintColor = values.SxfColors[20].ScreenColor;
  return values;
}

// A folder of a few drawings: a.jww matches the standard, b.jww differs in every slot,
// c.jww in colour slot 20 alone, d.jww is no drawing, e.jww (in sub/) differs
// everywhere; a backup beside them is no drawing of the set.
class FolderSetTest : public ::testing::Test {
 protected:
  // The folders have to exist before the drawings are written into them. The tests rely on the
  // exact differences set up here, so a changed value shifts the counts they expect.
  void SetUp() override {
    fs::create_directories(folder() / "sub");
    fs::create_directories(dir_.path() / "scratch");
    WriteFile(Drawing("a.jww"), SlotDrawingBytes(WithValues(StandardValues())));
    WriteFile(Drawing("b.jww"),
              SlotDrawingBytes(WithValues(SlotHeaderValues("B", 2, StringForm::Unicode), 700,
                                          StringForm::Unicode)));
    WriteFile(Drawing("c.jww"), SlotDrawingBytes(WithValues(OneColorOff(), 420)));
    WriteFile(Drawing("d.jww"), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'});
    WriteFile(Drawing("sub/e.jww"), SlotDrawingBytes(WithValues(SlotHeaderValues("E", 3, StringForm::ShiftJis))));
    // The single byte lets a test see whether an existing backup was overwritten. The name does
    // not end in .jww, so the table must not list it.
    WriteFile(Drawing("a.BAK"), {'x'});
    // The standard lies beside the set folder and not in it, so it never shows up as a row. It is
    // loaded from disk like a real source.
    WriteFile(dir_.file("standard.jww"), SlotDrawingBytes(WithValues(StandardValues())));
    ASSERT_TRUE(standard_.Load(dir_.file("standard.jww")));
  }

  fs::path folder() const { return dir_.path() / "set"; }
  std::string Drawing(const std::string& name) const { return dir_.file("set/" + name); }
  QString Folder() const { return QString::fromStdString(dir_.file("set")); }

  // Takes slot numbers, not list rows: colours run from 17 to 256 and line types from 17 to 32.
  static SlotSelection Ticked(std::vector<int> colors, std::vector<int> line_types) {
    SlotSelection s;
    s.ColorSlots = std::move(colors);
    s.LineTypeSlots = std::move(line_types);
    return s;
  }

  // Builds the plan that ConversionWork takes. The standard is copied in, so a test can change the
  // plan's names without touching the fixture. Work is called with an index into Paths, so the
  // paths given to Run have to be the same list in the same order.
  std::shared_ptr<window::SetConversionPlan> Plan(const SlotSelection& selection,
                                                  std::vector<std::string> names) {
    auto plan = std::make_shared<window::SetConversionPlan>();
    plan->Standard = standard_;
    plan->Selection = selection;
    for (const std::string& name : names) plan->Paths.push_back(Drawing(name));
    return plan;
  }

  // Runs the work over all paths without a window and waits for the end. The report may be read
  // only after Wait, and it is returned by value because the run itself ends with this function.
  window::SetReport Run(std::vector<std::string> paths, unsigned jobs, window::SetWork work) {
    window::SetRun run(window::WindowPaths(paths), jobs, std::move(work));
    run.Start();
    run.Wait();
    return run.Report();
  }

  ScratchDir dir_;
  TJwwData standard_;
};

TEST_F(FolderSetTest, TableShowsEachDrawingAgainstTheTickedSlotsAndFollowsTheTicks) {
  FolderTableModel model;
  // Without subfolders sub/e.jww is left out, and the backup is no drawing, which leaves four
  // rows.
  model.SetDrawings(window::ReadFolderDrawings(Folder(), false), Folder());
  ASSERT_EQ(model.rowCount(), 4);
  struct Expected {
    const char* name;
    const char* version;
    const char* form;
    bool checked;
  };
  // Versions are shown in hundredths, so 420 becomes 4.20. An unreadable drawing has neither
  // version nor form and starts unchecked.
  const Expected rows[] = {{"a.jww", "7.00", "Shift-JIS", true},
                           {"b.jww", "7.00", "Unicode", true},
                           {"c.jww", "4.20", "Shift-JIS", true},
                           {"d.jww", "", "", false}};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(rows[r].name);
    auto cell = [&](int column) { return model.data(model.index(r, column), Qt::DisplayRole).toString(); };
    EXPECT_EQ(cell(FolderTableModel::FileColumn), QString::fromLatin1(rows[r].name));
    EXPECT_EQ(cell(FolderTableModel::VersionColumn), QString::fromLatin1(rows[r].version));
    EXPECT_EQ(cell(FolderTableModel::FormColumn), QString::fromLatin1(rows[r].form));
    EXPECT_EQ(model.IsChecked(r), rows[r].checked);
    // Read it as "empty for every row but 3": with no source there is nothing to compare, but an
    // unreadable file is reported anyway.
    EXPECT_EQ(model.StateText(r).isEmpty(), r != 3) << "without a source only the unreadable say so";
  }
  EXPECT_EQ(model.StateText(3), QStringLiteral("読めません（図面として読み込めません）"));
  // Without a check box the unreadable drawing cannot be put into a conversion by hand.
  EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsUserCheckable);

  // The model gets a pointer, so the standard has to outlive it. Here it is a member of the
  // fixture and the model is a local.
  model.SetStandard(&standard_);
  struct TickCase {
    SlotSelection ticked;
    QString a, b, c;
  };
  // b.jww differs everywhere, so its count is the number of ticks: 17, 18 and line type 17 make 3;
  // 17, 20, 256 and line type 32 make 4. c.jww counts only when 20 is ticked.
  const TickCase cases[] = {
      {Ticked({17, 18}, {17}), "一致", "3 件異なる", "一致"},
      {Ticked({20}, {}), "一致", "1 件異なる", "1 件異なる"},
      {Ticked({17, 20, 256}, {32}), "一致", "4 件異なる", "1 件異なる"},
      {Ticked({}, {}), "一致", "一致", "一致"},
  };
  for (const TickCase& c : cases) {
    // Each call replaces the selection and does not add to it; the last case with no ticks brings
    // every drawing back to 一致.
    model.SetSelection(c.ticked);
    EXPECT_EQ(model.StateText(0), c.a);
    EXPECT_EQ(model.StateText(1), c.b);
    EXPECT_EQ(model.StateText(2), c.c);
  }
  // The differing rows of a drawing's lists are the slots the source would change.
  EXPECT_TRUE(model.ColorsDiffering(2)[RowOfSlot(20)]);
  EXPECT_EQ(std::count(model.ColorsDiffering(2).begin(), model.ColorsDiffering(2).end(), true), 1);

  // Nothing is read again: the files may be gone.
  fs::remove_all(folder());
  // Changing the ticks only compares again what was read before, so it works even without the
  // files.
  model.SetSelection(Ticked({20}, {}));
  EXPECT_EQ(model.StateText(2), QStringLiteral("1 件異なる"));
  model.SetChecked(0, false);
  // a.jww has just been unchecked and d.jww was never checked, which leaves rows 1 and 2.
  EXPECT_EQ(model.CheckedRows(), (std::vector<int>{1, 2}));
}

TEST_F(FolderSetTest, WidgetReadsTheFolderOffTheInterfaceThreadAndWithSubfoldersOnRequest) {
  window::FolderTable table;
  table.ShowFolder(Folder());
  // ShowFolder only starts the read, so the model's rows count only after this wait. The same
  // holds after the box is ticked.
  table.WaitUntilRead();
  EXPECT_EQ(table.Model()->rowCount(), 4);
  table.RecurseBox()->setChecked(true);  // reads again, with sub/
  table.WaitUntilRead();
  ASSERT_EQ(table.Model()->rowCount(), 5);
  // A drawing in a subfolder is named by its path from the chosen folder, which tells it from one
  // of the same name at the top.
  EXPECT_EQ(table.Model()->FileName(4), QStringLiteral("sub/e.jww"));
  // The start value -2 is no row number, so a signal that never came cannot pass for a selection.
  int selected = -2;
  QObject::connect(&table, &window::FolderTable::DrawingSelected, [&](int row) { selected = row; });
  table.View()->selectRow(2);
  EXPECT_EQ(selected, 2);
}

TEST_F(FolderSetTest, SetConversionChangesDifferingDrawingsLeavesMatchingOnesAndReportsFailures) {
  const std::vector<uint8_t> a_before = ReadFile(Drawing("a.jww"));
  const std::vector<uint8_t> b_before = ReadFile(Drawing("b.jww"));
  // A read-only copy of b: it fails while the others convert. The superuser may
  // write any file; for it a folder where the backup would go stops the drawing.
  WriteFile(Drawing("r.jww"), b_before);
  fs::permissions(folder() / "r.jww", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bool superuser = ::geteuid() == 0;
  if (superuser) fs::create_directories(folder() / "r.BAK");
  // c.jww differs in 20 alone and b.jww in all three slots, so both change, while a.jww matches
  // them all.
  const SlotSelection ticked = Ticked({17, 20}, {17});
  // The order is deliberately not by name: the report has to follow the plan's order even when
  // several workers finish in another one.
  auto plan = Plan(ticked, {"a.jww", "b.jww", "r.jww", "c.jww", "d.jww"});
  const window::SetReport report =
      Run(plan->Paths, window::ConversionJobs(), window::ConversionWork(plan));

  ASSERT_EQ(report.Rows.size(), 5u);
  // A failure in the middle must not stop the run: c.jww after r.jww is still converted.
  const SetRowResult expected[] = {SetRowResult::AlreadyMatching, SetRowResult::Changed,
                                   SetRowResult::Failed, SetRowResult::Changed,
                                   SetRowResult::Failed};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(report.Rows[i].Path, QString::fromStdString(plan->Paths[i]));
    EXPECT_EQ(report.Rows[i].Result, expected[i]) << i;
  }
  // What was refused, then the system's reason in plain words.
  EXPECT_TRUE(report.Rows[2].Reason.startsWith(
      (superuser ? QStringLiteral("バックアップファイルを作成できないため変換しませんでした")
                 : QStringLiteral("保存できませんでした（図面は元のままです）")) + QStringLiteral("：")))
      << report.Rows[2].Reason.toStdString();
  EXPECT_FALSE(report.Rows[2].Details.isEmpty());
  // The reason joins the general sentence and the load's own failure with a full-width colon, the
  // same words that opening the drawing alone would give.
  EXPECT_EQ(report.Rows[4].Reason, QStringLiteral("図面として読み込めません：") +
                                       window::FailureSentence(ReadDrawingSlotsFailure(Drawing("d.jww"))));
  // The three counts add up to the five drawings: b and c changed, a matching, r and d failed.
  EXPECT_EQ(window::SummaryText(report), QStringLiteral("変更 2 件・一致のため変更なし 1 件・失敗 2 件"));

  // The matching drawing is not rewritten and gets no backup; the changed ones are
  // backed up as they were and now match; the read-only one is as it was.
  EXPECT_EQ(ReadFile(Drawing("a.jww")), a_before);
  // The backup from SetUp still has its one byte; a new backup of a matching drawing would have
  // replaced it.
  EXPECT_EQ(ReadFile(Drawing("a.BAK")), std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadFile(Drawing("b.BAK")), b_before);
  EXPECT_EQ(report.Rows[1].Backup, QString::fromStdString(Drawing("b.BAK")));
  EXPECT_EQ(ReadFile(Drawing("r.jww")), b_before);
  // The drawings are read again from disk, so this checks what was written and not what the run
  // believed.
  const std::vector<DrawingSlots> after = {ReadDrawingSlots(Drawing("b.jww")),
                                           ReadDrawingSlots(Drawing("c.jww"))};
  const SlotStandard standard(standard_);
  for (const DrawingSlots& drawing : after) {
    ASSERT_TRUE(drawing.Usable());
    // A converted drawing compared with the same ticks must have nothing left to change; a second
    // run would report it as matching.
    EXPECT_TRUE(standard.ChangesIn(drawing.Slots, ticked).ChangesNothing()) << drawing.Path;
  }
  // Slots that were not ticked keep the drawing's own values.
  EXPECT_FALSE(standard.ChangesIn(after[0].Slots, Ticked({18}, {})).ChangesNothing());
}

TEST_F(FolderSetTest, ASheetNameThatADrawingCannotHoldLeavesThatDrawingAsItWas) {
  // A sheet's names are typed for any drawing: 「한국」 fits the Unicode b.jww, not the
  // Shift-JIS c.jww, which is left as it was instead of receiving "??".
  const std::vector<uint8_t> c_before = ReadFile(Drawing("c.jww"));
  auto plan = Plan(Ticked({20}, {}), {"b.jww", "c.jww"});
  // The form says how the standard's names are encoded, so form and names have to change together.
  // All names are converted by the next line, not just that of slot 20.
  plan->Standard.Form = StringForm::Unicode;
  for (auto& slot : plan->Standard.SxfColors) slot.Name = ToForm(slot.Name, StringForm::Unicode);
  plan->Standard.SxfColors[20].Name = FromUtf8("한국", StringForm::Unicode);
  // This flag makes a name that does not fit a reason to refuse the drawing; the end of the test
  // clears it and the same name goes through.
  plan->FromSheet = true;
  const window::SetReport report =
      Run(plan->Paths, window::ConversionJobs(), window::ConversionWork(plan));

  ASSERT_EQ(report.Rows.size(), 2u);
  EXPECT_EQ(report.Rows[0].Result, SetRowResult::Changed);
  EXPECT_EQ(report.Rows[1].Result, SetRowResult::Failed);
  EXPECT_EQ(report.Rows[1].Reason,
            QStringLiteral("コピー元の表の名前にこの図面の文字コードで書けない文字があるため変換しませんでした"));
  // The details name the slot by number, so the reader can find the name in the sheet.
  EXPECT_NE(report.Rows[1].Details.indexOf(QStringLiteral("colour slot 20")), -1)
      << report.Rows[1].Details.toStdString();
  EXPECT_EQ(ReadFile(Drawing("c.jww")), c_before);
  // The drawing is refused before anything is written, so there is not even a backup.
  EXPECT_FALSE(fs::exists(folder() / "c.BAK"));
  // A drawing as the source is another matter: its names go over as Jw_cad would
  // convert them, and the confirmation has shown which lose characters.
  plan->FromSheet = false;
  // c.jww is still as it was, so its slot 20 differs again. The work is made anew from the changed
  // plan, and Run gets the same paths.
  plan->Paths = {Drawing("c.jww")};
  EXPECT_EQ(Run(plan->Paths, 1, window::ConversionWork(plan)).Rows[0].Result, SetRowResult::Changed);
}

TEST_F(FolderSetTest, CancelStopsBetweenFilesAndLeavesTheRestUntouched) {
  const std::vector<std::string> names = {"b.jww", "c.jww", "sub/e.jww"};
  std::vector<std::vector<uint8_t>> before;
  for (const std::string& name : names) before.push_back(ReadFile(Drawing(name)));
  // Slot 20 differs in all three drawings, so any of them that was reached would be changed and
  // the byte comparison below would show it.
  auto plan = Plan(Ticked({20}, {}), names);
  const window::SetWork convert = window::ConversionWork(plan);
  // The flag is shared by two threads: the worker waits on it and the interface thread sets it, so
  // it has to be atomic.
  std::atomic<bool> cancel_pressed{false};
  // The first drawing waits until 中止 is pressed: the click lands inside a file.
  window::SetRun run(window::WindowPaths(plan->Paths), 1, [&](size_t i, unsigned worker) {
    while (i == 0 && !cancel_pressed.load()) std::this_thread::yield();
    // The real conversion runs once the wait is over. With a single worker the second drawing
    // cannot start while the first one waits.
    return convert(i, worker);
  });
  window::SetProgressDialog progress(nullptr, run, QStringLiteral("変換中"));
  // The run has to signal progress before its first drawing is done. The worker waits for the flag
  // that only this handler sets, so a signal sent only after a drawing would leave the test
  // hanging.
  QObject::connect(&run, &window::SetRun::Progress, &progress, [&] {
    // exchange returns the old value, so only the first signal presses 中止 and later ones return at
    // once.
    if (cancel_pressed.exchange(true)) return;
    progress.CancelButton()->click();
  });
  // The run starts after the handler is connected, so the first signal cannot be missed. exec then
  // runs the event loop that delivers the signals and the click.
  run.Start();
  progress.exec();
  run.Wait();
  const window::SetReport& report = run.Report();
  // Only drawings that were worked on have rows; the others are counted by NotDone: 3 in all less
  // 1 done gives 2.
  ASSERT_EQ(report.Rows.size(), 1u);
  EXPECT_TRUE(report.Cancelled);
  EXPECT_EQ(report.NotDone(), 2u);
  EXPECT_EQ(report.Rows[0].Result, SetRowResult::Changed) << "the file under way is finished";
  EXPECT_NE(ReadFile(Drawing("b.jww")), before[0]);
  EXPECT_EQ(ReadFile(Drawing("c.jww")), before[1]);
  EXPECT_EQ(ReadFile(Drawing("sub/e.jww")), before[2]);
  EXPECT_FALSE(fs::exists(folder() / "c.BAK"));
  EXPECT_TRUE(window::SummaryText(report).contains(QStringLiteral("未処理 2 件")));
}

TEST_F(FolderSetTest, RestoreOfTheSetPutsEveryChangedDrawingBack) {
  const std::vector<std::string> names = {"a.jww", "b.jww", "c.jww"};
  std::vector<std::vector<uint8_t>> before;
  for (const std::string& name : names) before.push_back(ReadFile(Drawing(name)));
  // a.jww already matches in both slots, b.jww differs in both and c.jww in slot 20, so two of the
  // three get a backup.
  auto plan = Plan(Ticked({17, 20}, {}), names);
  const window::SetReport converted =
      Run(plan->Paths, window::ConversionJobs(), window::ConversionWork(plan));
  std::vector<std::string> changed;
  for (const auto& row : converted.Rows) {
    // Just the changed drawings are collected. a.jww has an old a.BAK that is no drawing, and
    // restoring from it would destroy a.jww.
    if (row.Result == SetRowResult::Changed) changed.push_back(row.Path.toStdString());
  }
  ASSERT_EQ(changed, (std::vector<std::string>{Drawing("b.jww"), Drawing("c.jww")}));
  changed.push_back(Drawing("sub/e.jww"));  // never converted: no backup
  // The run and the work get the same list, since the work finds its drawing by index.
  const window::SetReport restored = Run(changed, 2, window::RestoreWork(changed));
  ASSERT_EQ(restored.Rows.size(), 3u);
  EXPECT_EQ(restored.Rows[0].Result, SetRowResult::Restored);
  EXPECT_EQ(restored.Rows[1].Result, SetRowResult::Restored);
  // A drawing without a backup fails on its own row; the two before it are still put back.
  EXPECT_EQ(restored.Rows[2].Result, SetRowResult::Failed);
  EXPECT_TRUE(restored.Rows[2].Reason.startsWith(QStringLiteral("元に戻せませんでした：")))
      << restored.Rows[2].Reason.toStdString();
  EXPECT_EQ(ReadFile(Drawing("a.jww")), before[0]);
  EXPECT_EQ(ReadFile(Drawing("b.jww")), before[1]);
  EXPECT_EQ(ReadFile(Drawing("c.jww")), before[2]);
}

TEST_F(FolderSetTest, ReportIsSavedAsCsvWithAByteOrderMarkAndQuotedFields) {
  window::SetReport report;
  report.Title = QStringLiteral("変換");
  // Three drawings in all with only two rows leaves one not done, which the summary below names as
  // 未処理 1 件.
  report.Total = 3;
  // The rows cover the quoting rules: a comma in the path puts the field in quotes, a quote inside
  // the details is doubled, and empty fields stay empty without quotes.
  report.Rows = {{QStringLiteral("/set/図面,1.jww"), SetRowResult::Changed, {}, {}, QStringLiteral("/set/図面,1.BAK")},
                 {QStringLiteral("/set/b.jww"), SetRowResult::Failed, QStringLiteral("保存できませんでした"),
                  QStringLiteral("cannot create: \"Permission denied\""), {}}};
  report.Cancelled = true;
  // The expected bytes start with the UTF-8 byte order mark and end each line with CR LF. Neither
  // the title nor the cancelling appears in the CSV, only the heading and the rows.
  const QByteArray expected =
      "\xEF\xBB\xBF" +
      QStringLiteral("ファイル,結果,理由,詳細,バックアップ\r\n"
                     "\"/set/図面,1.jww\",変更,,,\"/set/図面,1.BAK\"\r\n"
                     "/set/b.jww,失敗,保存できませんでした,\"cannot create: \"\"Permission denied\"\"\",\r\n")
          .toUtf8();
  EXPECT_EQ(window::ReportCsv(report), expected);

  const QString csv = QString::fromStdString(dir_.file("report.csv"));
  // The callback stands in for the save dialog and gives the path; the dialog writes the file
  // itself.
  window::SetReportDialog dialog(nullptr, report, [&] { return csv; }, {});
  EXPECT_EQ(dialog.Table()->rowCount(), 2);
  EXPECT_EQ(dialog.Summary()->text(), QStringLiteral("変更 1 件・失敗 1 件（中止しました：未処理 1 件）"));
  dialog.SaveButton()->click();
  QFile saved(csv);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), expected);
  QStringList notices;
  // The folder "none" does not exist, so the file cannot be created. Save has to return false and
  // tell the user once.
  window::SetReportDialog refused(nullptr, report, [&] { return QString::fromStdString(dir_.file("none/r.csv")); },
                                  [&](const QString& text) { notices << text; });
  EXPECT_FALSE(refused.Save());
  EXPECT_EQ(notices.size(), 1);
}

}  // namespace
}  // namespace tessaly::test
