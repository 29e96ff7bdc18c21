/*
 * Shows the drawings of one folder in a table with a summary line above it. ShowFolder empties the
 * model and starts the scan; the scan's result goes into the model, the summary is recounted and
 * Read is emitted. Ticks in the table come back through CheckedChanged to the same recount.
 * folder_ says which folder is wanted, and an empty string means none.
 */
#include "window/folder/foldertable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "window/folder/folderscan.h"
#include "window/folder/foldertablemodel.h"

namespace tessaly::window {

FolderTable::FolderTable(QWidget* parent)
    : QWidget(parent),
      recurse_(new QCheckBox(QStringLiteral("サブフォルダも"), this)),
      summary_(new QLabel(this)),
      view_(new QTableView(this)),
      model_(new FolderTableModel(this)),
      scan_(new FolderScan(this)) {
  recurse_->setObjectName(QStringLiteral("CheckRecurse"));
  view_->setObjectName(QStringLiteral("FolderTable"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setColumnWidth(FolderTableModel::FileColumn, 160);
  view_->setColumnWidth(FolderTableModel::VersionColumn, 64);
  view_->setColumnWidth(FolderTableModel::FormColumn, 72);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(recurse_);
  top->addWidget(summary_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(top);
  layout->addWidget(view_, 1);

  // The box decides which files are found, so a change reads the folder again. With no folder
  // shown there is nothing to read, and the new state is picked up by the next ShowFolder.
  connect(recurse_, &QCheckBox::toggled, this, [this] {
    if (!folder_.isEmpty()) ShowFolder(folder_);
  });
  connect(scan_, &FolderScan::Finished, this,
          [this](const QString& folder, std::vector<DrawingSlots>& drawings) {
            // A result for a folder that is no longer the one shown is dropped.
            if (folder != folder_) return;
            model_->SetDrawings(std::move(drawings), folder);
            UpdateSummary();
            emit Read();
          });
  connect(model_, &FolderTableModel::CheckedChanged, this, &FolderTable::UpdateSummary);
  // The selection model is made by setModel, so this connection has to come after it. Setting
  // another model later would bring a new selection model without this connection.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { emit DrawingSelected(SelectedRow()); });
}

// Stops the worker while this object is still whole; the scan object itself is a child and is
// deleted later, by the QWidget destructor.
FolderTable::~FolderTable() { scan_->Stop(); }

void FolderTable::ShowFolder(const QString& folder) {
  folder_ = folder;
  // Emptying the model emits CheckedChanged, which writes a summary with zero counts. The text for
  // reading must therefore be set after it, and Clear empties the label last for the same reason.
  model_->SetDrawings({}, folder);
  summary_->setText(QStringLiteral("図面を読み込み中…"));
  scan_->Start(folder, Recursive());
}

void FolderTable::Clear() {
  scan_->Stop();
  folder_.clear();
  model_->SetDrawings({}, {});
  summary_->clear();
}

bool FolderTable::Recursive() const { return recurse_->isChecked(); }

void FolderTable::SetRecursive(bool recursive) {
  // Without the blocker, setChecked would emit toggled and the handler above would read the
  // current folder again.
  const QSignalBlocker quiet(recurse_);
  recurse_->setChecked(recursive);
}

bool FolderTable::Reading() const { return scan_->Running(); }

void FolderTable::WaitUntilRead() {
  // The loop below ends with the Read signal. When no scan is running that signal would not come,
  // so the call returns at once.
  if (!Reading()) return;
  QEventLoop loop;
  connect(this, &FolderTable::Read, &loop, &QEventLoop::quit);
  // Leaving out user input keeps clicks and keys from changing the folder or the ticks during the
  // wait, while the queued result of the scan still gets through.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void FolderTable::StopReading() {
  // A table that is already read keeps its rows and its summary. Unlike Clear, stopping keeps
  // folder_, so toggling the subfolder box afterwards reads the same folder again.
  if (!Reading()) return;
  scan_->Stop();
  summary_->setText(QStringLiteral("図面の読み込みを中止しました"));
}

int FolderTable::SelectedRow() const {
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void FolderTable::UpdateSummary() {
  const int drawings = model_->rowCount();
  int unreadable = 0;
  // With 5 drawings, 1 of them unreadable and 3 ticked, the line reads 「図面 5 件・変換する図面 3 件・読めない図面 1
  // 件」. The last part is left out when the count is 0.
  for (int r = 0; r < drawings; ++r) unreadable += model_->Drawing(r).Usable() ? 0 : 1;
  QString text = QStringLiteral("図面 %1 件・変換する図面 %2 件")
                     .arg(drawings)
                     .arg(model_->CheckedRows().size());
  if (unreadable > 0) text += QStringLiteral("・読めない図面 %1 件").arg(unreadable);
  summary_->setText(text);
}

}  // namespace tessaly::window
