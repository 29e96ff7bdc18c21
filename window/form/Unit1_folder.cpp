// A folder of drawings as the destination: its table follows the source and its
// ticks, 変換 converts every checked drawing, 元に戻す puts back the drawings the last
// such 変換 changed.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "window/corepath.h"
#include "window/folder/foldertable.h"
#include "window/folder/foldertablemodel.h"
#include "window/folder/setconfirmation.h"
#include "window/folder/setconversion.h"
#include "window/form/Unit1.h"
#include "window/side/slotlist.h"

namespace tessaly::window {

// Folder mode of the destination runs from choosing a folder, by button or drop, to the table that
// the destination side fills from it. Whatever changes the source or its ticks is passed on to the
// table's model, which compares the drawings with them. Converting turns the checked rows into
// paths, runs them as one set and keeps in last_set_ the paths the report marks as changed.
// Restoring uses up that list, so it reaches back one conversion at most, and showing a folder
// through ShowDestinationFolder empties it.
void TForm1::ButtonFolderClick() {
  const QString current = destination_->PathBox()->text();
  const QFileInfo info(current);
  // The dialog starts in the shown folder itself, or in the parent of a single drawing:
  // /plans/a.jww gives /plans.
  const QString start = current.isEmpty() ? QString() : info.isDir() ? current : info.path();
  const QString folder = dialogs_.OpenFolder(this, start);
  if (!folder.isEmpty()) ShowDestinationFolder(folder);
}

// A drop or a double click names a drawing or, on the destination, a folder.
void TForm1::ChooseDropped(DrawingSide& side, const QString& path) {
  if (!side.IsSource() && QFileInfo(path).isDir()) {
    ShowDestinationFolder(path);
  } else {
    LoadSide(side, path);
  }
}

void TForm1::ShowDestinationFolder(const QString& folder) {
  // Restoring must not reach drawings of a folder shown earlier. Reloading the same folder comes
  // through here too and also gives up the restore.
  last_set_.clear();
  destination_->ShowFolder(folder);
  Status(QStringLiteral("コピー先フォルダの図面を読み込み中です"));
}

// The source (drawing or sheet) the table compares with; the selected drawing's rows
// are marked anew.
void TForm1::UpdateFolderStandard() {
  if (!destination_->InFolderMode()) return;
  FolderTable& table = *destination_->Folders();
  // Without a loaded source the model gets a null standard, not a document left from before.
  const bool source = source_->IsLoaded() && source_->Document() != nullptr;
  table.Model()->SetStandard(source ? source_->Document() : nullptr);
  table.Model()->SetSelection(source_->Ticked());
  destination_->ShowFolderDrawing(table.SelectedRow());
  // While drawings are still being read, the status bar keeps its present text.
  if (!table.Reading()) {
    Status(source_->IsLoaded()
               ? QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい")
               : QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  }
}

// A changed tick leaves the standard as it is, so only the selection is handed on.
void TForm1::UpdateFolderTicks() {
  if (destination_->InFolderMode()) destination_->Folders()->Model()->SetSelection(source_->Ticked());
}

void TForm1::ConvertFolder() {
  FolderTable& table = *destination_->Folders();
  FolderTableModel& model = *table.Model();
  // The checked rows are collected only after reading has ended, so the set cannot miss drawings
  // still to come.
  table.WaitUntilRead();
  const SlotSelection selection = source_->Ticked();
  const std::vector<int> rows = model.CheckedRows();
  if (!source_->IsLoaded()) {
    Notice(QStringLiteral("コピー元のJWW図面ファイルを指定して下さい。"));
    source_->ChooseButton()->setFocus();
    return;
  }
  if (rows.empty()) {
    Notice(QStringLiteral("変換するコピー先の図面にチェックを入れて下さい。"));
    table.View()->setFocus();
    return;
  }
  if (selection.empty()) {
    Notice(QStringLiteral("コピーする線色・線種設定にチェックを入れて下さい。"));
    source_->ColorList()->setFocus();
    return;
  }
  const TJwwData& standard = *source_->Document();
  const bool from_sheet = source_->ShowsSheet();
  if (!dialogs_.Confirm(this, SetConfirmationText(model, rows, standard, selection, from_sheet))) {
    return;
  }
  auto plan = std::make_shared<SetConversionPlan>();
  plan->Standard = standard;
  plan->Selection = selection;
  plan->FromSheet = from_sheet;
  // Rows are only positions in the present table, so the set is fixed by path before the table is
  // filled again.
  for (int row : rows) plan->Paths.push_back(model.Drawing(row).Path);
  Status(QStringLiteral("コピー先フォルダの図面を変換中です"));
  const SetReport report = RunSetWithProgress(this, QStringLiteral("変換"), QStringLiteral("変換中"),
                                              plan->Paths, ConversionJobs(), ConversionWork(plan));
  // Only this run counts from here on: with five drawings checked and three changed, three can be
  // restored. A run that changes nothing leaves nothing to restore, even if an earlier one did.
  last_set_.clear();
  for (const SetReportRow& row : report.Rows) {
    if (row.Result == SetRowResult::Changed) last_set_.push_back(CorePath(row.Path));
  }
  Status(QStringLiteral("コピー先フォルダの図面を変換しました：%1").arg(SummaryText(report)));
  dialogs_.ShowReport(this, report);
  // The table shows the drawings as they are now.
  const std::vector<std::string> changed = last_set_;
  // ShowDestinationFolder would empty last_set_ and replace the summary in the status bar, so the
  // side is called directly.
  destination_->ShowFolder(destination_->PathBox()->text());
  // Whatever the reload does to the list, it ends up naming this run's drawings.
  last_set_ = changed;
}

void TForm1::RestoreFolder() {
  if (last_set_.empty()) {
    Notice(QStringLiteral("このフォルダで元に戻せる変換はありません。"));
    return;
  }
  // The risky answer is Yes: it replaces drawings on disk.
  if (!dialogs_.Ask(this, QStringLiteral("前回の変換で変更した図面 %1 件をバックアップの内容に戻します。\n"
                                         "今の図面はそれぞれバックアップとして残ります。よろしいですか？")
                              .arg(last_set_.size()))) {
    return;
  }
  const std::vector<std::string> paths = std::move(last_set_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. The list is gone
  // before the run starts, so drawings that fail to restore are not offered again.
  last_set_.clear();
  const SetReport report = RunSetWithProgress(this, QStringLiteral("元に戻す"), QStringLiteral("元に戻しています"),
                                              paths, AvailableJobs(), RestoreWork(paths));
  Status(QStringLiteral("コピー先フォルダの図面を元に戻しました：%1").arg(SummaryText(report)));
  dialogs_.ShowReport(this, report);
  destination_->ShowFolder(destination_->PathBox()->text());
}

}  // namespace tessaly::window
