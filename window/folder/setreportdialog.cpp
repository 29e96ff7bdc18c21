/*
 * Shows a finished report as a table and saves it as CSV on request. The dialog owns its copy of
 * the report, so the caller's may go away. Asking for a path and telling of a failure are left to
 * the two callbacks, either of which may be empty, and the writing itself needs no dialog.
 */
#include "window/folder/setreportdialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "window/notices/dialogs.h"

namespace tessaly::window {

// QSaveFile writes to a temporary file and puts it in place of the target on commit. A failed
// write is remembered and makes commit return false, so the result of write needs no check of its
// own, and an existing file at the path is kept.
bool WriteReportCsv(const QString& path, const SetReport& report) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(ReportCsv(report));
  return file.commit();
}

SetReportDialog::SetReportDialog(QWidget* parent, SetReport report,
                                 std::function<QString()> choose_csv,
                                 std::function<void(const QString&)> notice)
    : QDialog(parent),
      report_(std::move(report)),
      choose_csv_(std::move(choose_csv)),
      notice_(std::move(notice)),
      summary_(new QLabel(this)),
      table_(new QTableWidget(this)),
      save_(new QPushButton(QStringLiteral("保存"), this)) {
  setObjectName(QStringLiteral("SetReport"));
  // Reads report_, since the parameter was moved from in the initialiser list.
  setWindowTitle(QStringLiteral("%1 - %2の結果").arg(QString::fromLatin1(kApplicationTitle), report_.Title));
  summary_->setObjectName(QStringLiteral("SetReportSummary"));
  summary_->setText(SummaryText(report_));
  save_->setObjectName(QStringLiteral("SetReportSave"));
  table_->setObjectName(QStringLiteral("SetReportTable"));
  table_->setColumnCount(3);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("ファイル"), QStringLiteral("結果"), QStringLiteral("理由")});
  // The rows must exist before setItem, which does nothing for a cell outside the table.
  table_->setRowCount(int(report_.Rows.size()));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < int(report_.Rows.size()); ++r) {
    const SetReportRow& row = report_.Rows[r];
    table_->setItem(r, 0, new QTableWidgetItem(QDir::toNativeSeparators(row.Path)));
    table_->setItem(r, 1, new QTableWidgetItem(ResultText(row.Result)));
    auto* reason = new QTableWidgetItem(row.Reason);
    // The technical text stays out of the columns and appears when the pointer rests on the
    // reason.
    reason->setToolTip(row.Details);
    table_->setItem(r, 2, reason);
  }
  // Measured from the cells, so it has to follow the filling loop.
  table_->resizeColumnsToContents();
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("SetReportClose"));
  // Enter closes the box instead of starting a save.
  close->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(640, 360);
  connect(save_, &QPushButton::clicked, this, &SetReportDialog::Save);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// False covers three cases: no chooser, an empty path, and a failed write. Only the last one gives
// a notice.
bool SetReportDialog::Save() {
  const QString path = choose_csv_ ? choose_csv_() : QString();
  if (path.isEmpty()) return false;
  if (WriteReportCsv(path, report_)) return true;
  if (notice_) notice_(QStringLiteral("結果を保存できませんでした。\n%1").arg(path));
  return false;
}

}  // namespace tessaly::window
