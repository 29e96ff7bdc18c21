// Conversions of many destinations made durable together, for a set of drawings
// brought to a standard. A conversion of one drawing puts its new file, its backup's
// name and the replacement on disk one after the other, and each fsync costs a
// journal commit: most of what rewriting a set of small drawings costs. A batch
// takes the same steps in the same order for all its drawings at once: every new
// file is written, the file systems are synced once, every backup is named, each
// folder is synced once, every drawing is replaced, each folder is synced once. A
// crash at any point leaves each drawing whole, as it was or converted, and a drawing
// is replaced only once its backup's name is on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "text/platform.h"

namespace tessaly {

// One destination's conversion, written and waiting for its batch's commit; it holds
// the destination's lock until then. Dropped uncommitted, its new file is removed.
struct PreparedConversion {
  std::unique_ptr<FileLock> Lock;
  PendingSave File;
  std::optional<FileStamp> Loaded;  // the destination as it was loaded
  bool MakeBackup = false;
  BackupMade Backup = BackupMade::No;
  ConvertResult Result;
};

class ConvertBatch {
 public:
  // The first half of ConvertDestination, on any thread, for a destination loaded while
  // the caller held `lock`, which the conversion keeps: ConvertRefusal's checks, the
  // slot copies (into `destination`) and the new file, written beside the destination
  // and not yet in its place. A result with Error set is final (nothing was written);
  // otherwise `prepared` holds the conversion for Add.
  ConvertResult Prepare(const TJwwData& source, TJwwData& destination, const std::string& path,
                        const SlotSelection& selection, bool make_backup,
                        std::unique_ptr<FileLock> lock,
                        std::unique_ptr<PreparedConversion>& prepared);

  // On the thread that commits: queues a prepared conversion.
  void Add(std::unique_ptr<PreparedConversion> prepared);
  size_t Queued() const { return queue_.size(); }
  // The bytes of the new files queued (as large as the files they replace, near
  // enough): each takes disk space until its batch is committed.
  uint64_t QueuedBytes() const { return queued_bytes_; }

  // Completes every queued conversion, as ConvertDestination completes one: checked
  // against the file as loaded, backed up, replaced. The results in the order added
  // (Saved, BackupMade, BackupPath, or why not: nothing of that destination was
  // changed then, as with one conversion); the queue is empty afterwards.
  std::vector<ConvertResult> Commit();

 private:
  bool BackUp(PreparedConversion& c);
  void Replace(PreparedConversion& c);

  FileSystemSync sync_;
  std::vector<std::unique_ptr<PreparedConversion>> queue_;
  uint64_t queued_bytes_ = 0;
};

}  // namespace tessaly
