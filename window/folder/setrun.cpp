/*
 * Start launches one thread that calls RunSet, whose callbacks do the work and post progress, rows
 * and the end of the run back to the object's thread. The report and the done flag change only in
 * those posted calls, so they need no lock, but the object's thread must run an event loop for
 * them to arrive.
 */
#include "window/folder/setrun.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>

#include "jww/setrun.h"

namespace tessaly::window {

SetRun::SetRun(std::vector<QString> names, unsigned jobs, SetWork work, QObject* parent)
    : QObject(parent), names_(std::move(names)), jobs_(jobs), work_(std::move(work)) {
  report_.Total = names_.size();
}

SetRun::~SetRun() {
  // Cancelling first keeps the join from waiting for the whole set. The thread is not joinable if
  // Start was not called.
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void SetRun::Start() {
  thread_ = std::thread([this] {
    // Sized in advance, so each file's result has its own element and no worker moves the others
    // by growing the vector.
    std::vector<SetReportRow> rows(names_.size());
    SetRunControl control;
    control.Jobs = jobs_;
    control.Cancelled = [this] { return cancelled_->load(); };
    // Each call is queued to this object's thread; Qt drops those still queued when
    // the object is destroyed, and the destructor joins this thread first.
    control.OnProgress = [this](const SetProgress& p) {
      const QString current = p.Current < names_.size() ? names_[p.Current] : QString();
      QMetaObject::invokeMethod(
          this, [this, p, current] { emit Progress(int(p.Done), int(p.Total), current); },
          Qt::QueuedConnection);
    };
    RunSet(
        names_.size(), control,
        [&](size_t i, unsigned worker) {
          try {
            rows[i] = work_(i, worker);
          } catch (const std::exception& e) {
            // One file's failure never stops the others.
            rows[i].Path = names_[i];
            rows[i].Result = SetRowResult::Failed;
            rows[i].Reason = QStringLiteral("処理中にエラーが起きました");
            rows[i].Details = QString::fromLocal8Bit(e.what());
          }
        },
        [&](size_t i) {
          QMetaObject::invokeMethod(
              this,
              [this, row = std::move(rows[i])] {
                report_.Rows.push_back(row);
                emit Delivered(int(report_.Rows.size()) - 1);
              },
              Qt::QueuedConnection);
        });
    const bool cancelled = cancelled_->load();
    QMetaObject::invokeMethod(
        this,
        [this, cancelled] {
          // A cancel that came too late to leave anything out does not count: 5 rows of 5 is a
          // complete run.
          report_.Cancelled = cancelled && report_.Rows.size() < report_.Total;
          done_ = true;
          emit Done();
        },
        Qt::QueuedConnection);
  });
}

void SetRun::Wait() {
  // Done has already been emitted in this case, so the loop below would not be told to quit.
  if (done_) return;
  QEventLoop loop;
  connect(this, &SetRun::Done, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tessaly::window
