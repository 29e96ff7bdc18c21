// A run over a set of drawings off the user-interface thread: each file is worked on
// by a worker thread, the results arrive on the user-interface thread in the order of
// the set, and 中止 stops between files, never inside one.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "window/folder/setreport.h"

namespace tessaly::window {

// Runs on a worker thread for file `index`; `worker` names the thread (0..jobs-1).
using SetWork = std::function<SetReportRow(size_t index, unsigned worker)>;

class SetRun : public QObject {
  Q_OBJECT
 public:
  // `names` are the files as the progress shows them; `jobs` threads at most.
  SetRun(std::vector<QString> names, unsigned jobs, SetWork work, QObject* parent = nullptr);
  // Stops between files and waits for the thread.
  ~SetRun() override;

  void Start();
  // From any thread: no further file is started.
  void Cancel() { cancelled_->store(true); }
  bool IsDone() const { return done_; }
  // The rows delivered so far, in order; the whole report once Done was emitted.
  const SetReport& Report() const { return report_; }
  // Waits on the user-interface thread's event loop until Done (tests).
  void Wait();

 signals:
  void Progress(int done, int total, const QString& current);
  void Delivered(int index);
  void Done();

 private:
  std::vector<QString> names_;
  unsigned jobs_;
  SetWork work_;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::thread thread_;
  SetReport report_;
  bool done_ = false;
};

}  // namespace tessaly::window
