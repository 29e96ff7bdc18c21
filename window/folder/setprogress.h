// The box shown while a set runs: a progress bar, the file being worked on and 中止.
// Modal, so that nothing else loads a drawing meanwhile; the window behind it keeps
// repainting, since the work runs on other threads.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaly::window {

class SetRun;

class SetProgressDialog : public QDialog {
  Q_OBJECT
 public:
  // `verb`: 「変換中」 or 「元に戻しています」. Closes itself when the run is done.
  SetProgressDialog(QWidget* parent, SetRun& run, const QString& verb);

  QProgressBar* Bar() const { return bar_; }
  QLabel* CurrentFile() const { return current_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  // Closing the box (Escape, the close box) asks to stop, as 中止 does.
  void reject() override;

 private:
  SetRun& run_;
  QString verb_;
  QLabel* current_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tessaly::window
