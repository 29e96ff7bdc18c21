#include "window/keptbackup.h"

#include "jww/convert.h"

namespace tessaly::window {

// Stamps name the file (device and inode) and its state (size and time), so that a
// file written or replaced since, or another file, is never taken for the one kept.
bool KeptBackup::HoldsOriginalOf(const std::string& destination) const {
  if (!kept_) return false;
  return StampOfPath(destination) == kept_->Destination &&
         StampOfPath(BackupPathFor(destination)) == kept_->Backup;
}

void KeptBackup::Remember(const FileStamp& saved, const std::string& backup) {
  const std::optional<FileStamp> backup_stamp = StampOfPath(backup);
  if (!backup_stamp) {
    kept_.reset();
    return;
  }
  kept_ = Kept{saved, *backup_stamp};
}

}  // namespace tessaly::window
