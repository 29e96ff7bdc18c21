// The report at the end of a run over a set: one line per drawing (file, result,
// reason) under a summary, and 「保存」, which writes it as CSV.
#pragma once

#include <QDialog>

#include <functional>

#include "window/folder/setreport.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tessaly::window {

class SetReportDialog : public QDialog {
  Q_OBJECT
 public:
  // `choose_csv` asks where to save (empty: the user cancelled); `notice` tells of a
  // file that could not be written.
  SetReportDialog(QWidget* parent, SetReport report, std::function<QString()> choose_csv,
                  std::function<void(const QString&)> notice);

  QTableWidget* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  QPushButton* SaveButton() const { return save_; }
  // 「保存」: asks for a file and writes the CSV there; false when nothing was written.
  bool Save();

 private:
  SetReport report_;
  std::function<QString()> choose_csv_;
  std::function<void(const QString&)> notice_;
  QLabel* summary_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* save_ = nullptr;
};

// Writes the file whole or not at all; false when it cannot be written.
bool WriteReportCsv(const QString& path, const SetReport& report);

}  // namespace tessaly::window
