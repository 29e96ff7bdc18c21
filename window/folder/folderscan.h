// Reading the drawings of a folder for its table, off the user-interface thread and
// on every core: the window stays responsive while hundreds of drawings are read.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "jww/drawingslots.h"

namespace tessaly::window {

class FolderScan : public QObject {
  Q_OBJECT
 public:
  explicit FolderScan(QObject* parent = nullptr);
  // Stops a scan still running and waits for its threads.
  ~FolderScan() override;

  // Starts reading the drawings of `folder` (and of its subfolders with `recursive`);
  // a scan still running is stopped first and its result never delivered. The
  // drawings are read with their embedded images skipped: nothing else may load a
  // drawing with images while a scan runs (see Stop).
  void Start(const QString& folder, bool recursive);
  // Stops the running scan, if any, and waits until its threads are done.
  void Stop();
  bool Running() const { return thread_.joinable() && !delivered_; }

 signals:
  // On the user-interface thread, once per Start that was not stopped: the drawings in
  // the order of their names.
  void Finished(const QString& folder, std::vector<tessaly::DrawingSlots>& drawings);

 private:
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancelled_;
  bool delivered_ = true;
};

// The same reading on the calling thread's behalf, waiting for the result: what the
// scan runs, for the tests and the measurement.
std::vector<DrawingSlots> ReadFolderDrawings(const QString& folder, bool recursive,
                                             const std::atomic<bool>* cancelled = nullptr);

}  // namespace tessaly::window
