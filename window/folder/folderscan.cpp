#include "window/folder/folderscan.h"

#include <QMetaObject>

#include "jww/drawingfiles.h"
#include "jww/setrun.h"
#include "window/corepath.h"
#include "window/corework.h"

namespace tessaly::window {
namespace {

// A drawing too large for the memory left is a row that cannot be read, not the end
// of the scan (nor, on this thread, of the program).
DrawingSlots ReadOrRefuse(const std::string& path) {
  DrawingSlots drawing;
  const Failure failed = RunCoreWork("reading the drawing's slots",
                                     [&] { drawing = ReadDrawingSlots(path); });
  if (failed) {
    drawing = DrawingSlots();
    drawing.Path = path;
    drawing.Problem = DrawingProblem::CannotRead;
    drawing.Error = failed.Description();
  }
  return drawing;
}

}  // namespace

std::vector<DrawingSlots> ReadFolderDrawings(const QString& folder, bool recursive,
                                             const std::atomic<bool>* cancelled) {
  const DrawingFiles files = FindDrawings({CorePath(folder)}, recursive);
  std::vector<DrawingSlots> drawings(files.Drawings.size());
  SetRunControl control;
  control.Jobs = AvailableCores();
  if (cancelled != nullptr) control.Cancelled = [cancelled] { return cancelled->load(); };
  const size_t read = RunSet(
      drawings.size(), control,
      [&](size_t i, unsigned) { drawings[i] = ReadOrRefuse(files.Drawings[i]); },
      [](size_t) {});
  drawings.resize(read);
  return drawings;
}

FolderScan::FolderScan(QObject* parent) : QObject(parent) {}

FolderScan::~FolderScan() { Stop(); }

void FolderScan::Start(const QString& folder, bool recursive) {
  Stop();
  // A new flag for each scan, not a reset of the old one: a delivery still queued from an earlier
  // scan then keeps seeing its own flag as set.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  cancelled_ = cancelled;
  delivered_ = false;
  thread_ = std::thread([this, cancelled, folder, recursive] {
    auto drawings = std::make_shared<std::vector<DrawingSlots>>(
        ReadFolderDrawings(folder, recursive, cancelled.get()));
    if (cancelled->load()) return;
    // Delivered by the user-interface thread's event loop, unless stopped meanwhile.
    // This object outlives the thread (its destructor joins it); a call still queued
    // when it is destroyed is dropped by Qt.
    QMetaObject::invokeMethod(
        this,
        [this, cancelled, folder, drawings] {
          if (cancelled->load()) return;
          // Set before the signal, so that a slot asking Running() already gets false.
          delivered_ = true;
          emit Finished(folder, *drawings);
        },
        Qt::QueuedConnection);
  });
}

void FolderScan::Stop() {
  if (cancelled_) cancelled_->store(true);
  // Start relies on this join, since assigning to a std::thread that is still joinable ends the
  // program.
  if (thread_.joinable()) thread_.join();
  delivered_ = true;
}

}  // namespace tessaly::window
