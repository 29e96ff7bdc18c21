/*
 * Ties a dialog to one SetRun: a Progress signal moves the bar and rewrites the label, and Done
 * accepts the dialog. While the run is going, reject becomes a request to cancel and the box stays
 * open until Done arrives. The run is held by reference, so it must outlive the box.
 */
#include "window/folder/setprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/notices/dialogs.h"
#include "window/folder/setrun.h"

namespace tessaly::window {

SetProgressDialog::SetProgressDialog(QWidget* parent, SetRun& run, const QString& verb)
    : QDialog(parent),
      run_(run),
      verb_(verb),
      current_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("中止"), this)) {
  setObjectName(QStringLiteral("SetProgress"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setModal(true);
  current_->setObjectName(QStringLiteral("SetProgressFile"));
  bar_->setObjectName(QStringLiteral("SetProgressBar"));
  cancel_->setObjectName(QStringLiteral("SetCancel"));
  // The run's constructor has already set Total, so the range is right even before Start. An empty
  // set gives the range 0 to 0, which Qt draws as a busy indicator.
  bar_->setRange(0, int(run.Report().Total));
  bar_->setValue(0);
  current_->setMinimumWidth(360);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(current_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, &SetProgressDialog::reject);
  connect(&run, &SetRun::Progress, this, [this](int done, int total, const QString& file) {
    bar_->setValue(done);
    current_->setText(QStringLiteral("%1 (%2/%3): %4").arg(verb_).arg(done).arg(total).arg(file));
  });
  connect(&run, &SetRun::Done, this, &QDialog::accept);
}

void SetProgressDialog::reject() {
  if (run_.IsDone()) {
    QDialog::reject();
    return;
  }
  run_.Cancel();
  cancel_->setEnabled(false);
  current_->setText(QStringLiteral("中止しています（今の図面が終わるまでお待ち下さい）"));
}

}  // namespace tessaly::window
