/*
 * Holds one row per drawing and compares it with the source drawing in two stages. FindDifferences
 * does the costly part, one flag per user slot, when the rows or the source change.
 * CountDifferences then adds up the flags of the ticked slots, and a change of ticks runs this
 * stage alone. The view reads the result through data(), and ticks made there return through
 * setData() to SetChecked().
 */
#include "window/folder/foldertablemodel.h"

#include <QDir>

#include "jww/loadsave.h"  // VersionText
#include "jww/slotchanges.h"
#include "window/corepath.h"

namespace tessaly::window {
namespace {

// Both kinds of slot start at kFirstUserSlot but end at different numbers, and both ends are
// included.
SlotSelection EverySlot() {
  SlotSelection all;
  for (int s = kFirstUserSlot; s <= kLastColorSlot; ++s) all.ColorSlots.push_back(s);
  for (int s = kFirstUserSlot; s <= kLastLineTypeSlot; ++s) all.LineTypeSlots.push_back(s);
  return all;
}

// The flags are indexed by row, the ticks are slot numbers. With rows 0 and 1 differing and slots
// 17 and 19 ticked, slot 17 is row 0 and counts, slot 19 is row 2 and does not, so the result is
// 1.
int CountTicked(const std::vector<bool>& differs, const std::vector<int>& chosen) {
  int n = 0;
  for (int s : chosen) n += differs[RowOfSlot(s)] ? 1 : 0;
  return n;
}

}  // namespace

QString ProblemText(const DrawingSlots& drawing) {
  switch (drawing.Problem) {
    case DrawingProblem::None:
      return {};
    case DrawingProblem::CannotRead:
      return QStringLiteral("図面として読み込めません");
    case DrawingProblem::NoSlotTables:
      return QStringLiteral("バージョン4.20未満の図面です");
    case DrawingProblem::Damaged:
      return QStringLiteral("図面が壊れています");
  }
  return {};
}

FolderTableModel::FolderTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void FolderTableModel::SetDrawings(std::vector<DrawingSlots> drawings, const QString& folder) {
  // The flags and counts are worked out before the reset ends, because the views may ask for cells
  // as soon as it does. CheckedChanged follows the reset, so its listeners count the new rows.
  beginResetModel();
  rows_.clear();
  rows_.reserve(drawings.size());
  const QDir base(folder);
  for (DrawingSlots& drawing : drawings) {
    Row& row = rows_.emplace_back();
    // The name and the tick are taken from the drawing before it is moved into the row; after the
    // move its contents can no longer be relied on.
    row.Name = base.relativeFilePath(WindowPath(drawing.Path));
    row.Checked = drawing.Usable();
    row.Drawing = std::move(drawing);
  }
  FindDifferences();
  CountDifferences();
  endResetModel();
  emit CheckedChanged();
}

void FolderTableModel::SetStandard(const TJwwData* standard) {
  // The pointer is kept and read again by later calls. The flags are a snapshot, so after a change
  // to the source's slots this has to be called again.
  standard_ = standard;
  FindDifferences();
  CountDifferences();
  // Without rows the last index would be for row -1, which is not a valid cell. The comparison
  // shows in the state column alone, so the other columns are not announced.
  if (!rows_.empty()) emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn));
}

void FolderTableModel::SetSelection(const SlotSelection& ticked) {
  ticked_ = ticked;
  CountDifferences();
  if (!rows_.empty()) emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn));
}

// The one comparison per drawing and source, over every user slot: what the copy of
// that slot would change in the drawing's file, as the audit of the command line sees it.
void FolderTableModel::FindDifferences() {
  // Every row gets its flags at full length first. The early return below, and the skipping of
  // unusable drawings, then leave vectors that are all false but can still be indexed by slot row.
  for (Row& row : rows_) {
    row.ColorDiffers.assign(kUserColorSlots, false);
    row.LineTypeDiffers.assign(kUserLineTypeSlots, false);
  }
  if (standard_ == nullptr || !standard_->HasTables()) return;
  // Prepared once and used for all rows, as it depends on the source alone.
  const SlotStandard standard(*standard_);
  const SlotSelection all = EverySlot();
  for (Row& row : rows_) {
    if (!row.Drawing.Usable()) continue;
    for (const SlotChange& change : standard.ChangesIn(row.Drawing.Slots, all).Changes) {
      auto& differs = change.Kind == SlotKind::Color ? row.ColorDiffers : row.LineTypeDiffers;
      differs[RowOfSlot(change.Slot)] = true;
    }
  }
}

void FolderTableModel::CountDifferences() {
  const bool comparable = standard_ != nullptr && standard_->HasTables();
  for (Row& row : rows_) {
    // -1 means that no comparison is possible, 0 that no ticked slot differs. With 2 ticked
    // colours and 1 ticked line type differing the count is 3, which StateText shows as 「3 件異なる」.
    row.Differing = comparable && row.Drawing.Usable()
                        ? CountTicked(row.ColorDiffers, ticked_.ColorSlots) +
                              CountTicked(row.LineTypeDiffers, ticked_.LineTypeSlots)
                        : -1;
  }
}

QString FolderTableModel::StateText(int row) const {
  const Row& r = rows_[row];
  // An unusable drawing also has a count of -1, so it must be tested first, or its reason would be
  // lost to the empty text of the next line.
  if (!r.Drawing.Usable()) return QStringLiteral("読めません（%1）").arg(ProblemText(r.Drawing));
  if (r.Differing < 0) return {};
  if (r.Differing == 0) return QStringLiteral("一致");
  return QStringLiteral("%1 件異なる").arg(r.Differing);
}

int FolderTableModel::rowCount(const QModelIndex& parent) const {
  // Qt asks for the children of a cell by passing it as the parent. A flat table has none, so the
  // answer is 0 there.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FolderTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[index.row()];
  if (role == Qt::CheckStateRole && index.column() == FileColumn) {
    return row.Checked ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::ToolTipRole && index.column() == StateColumn && !row.Drawing.Error.empty()) {
    return QString::fromStdString(row.Drawing.Error);
  }
  if (role != Qt::DisplayRole) return {};
  // A drawing with another problem, such as missing slot tables, still shows its version and
  // string form; these two cells stay blank when the file could not be read.
  const bool read = row.Drawing.Problem != DrawingProblem::CannotRead;
  switch (index.column()) {
    case FileColumn:
      return row.Name;
    case VersionColumn:
      return read ? QString::fromStdString(VersionText(row.Drawing.Version())) : QString();
    case FormColumn:
      if (!read) return QString();
      return row.Drawing.Slots.Form == StringForm::Unicode ? QStringLiteral("Unicode")
                                                           : QStringLiteral("Shift-JIS");
    case StateColumn:
      return StateText(index.row());
  }
  return {};
}

QVariant FolderTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case FileColumn:
      return QStringLiteral("ファイル名");
    case VersionColumn:
      return QStringLiteral("バージョン");
    case FormColumn:
      return QStringLiteral("文字");
    case StateColumn:
      return QStringLiteral("コピー元との比較");
  }
  return {};
}

Qt::ItemFlags FolderTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == FileColumn && rows_[index.row()].Drawing.Usable()) {
    flags |= Qt::ItemIsUserCheckable;
  }
  return flags;
}

bool FolderTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Asking flags() puts the rule in one place: an invalid index, another column or an unusable
  // drawing is refused here because it has no checkable flag.
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  SetChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

void FolderTableModel::SetChecked(int row, bool checked) {
  Row& r = rows_[row];
  // An unusable drawing can't be ticked from code either. Setting the state a row already has
  // sends no signals, which spares the views and the summary an update.
  if (!r.Drawing.Usable() || r.Checked == checked) return;
  r.Checked = checked;
  const QModelIndex cell = index(row, FileColumn);
  emit dataChanged(cell, cell, {Qt::CheckStateRole});
  emit CheckedChanged();
}

std::vector<int> FolderTableModel::CheckedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < rowCount(); ++r) {
    if (rows_[r].Checked && rows_[r].Drawing.Usable()) rows.push_back(r);
  }
  return rows;
}

}  // namespace tessaly::window
