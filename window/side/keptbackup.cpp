#include "window/side/keptbackup.h"

namespace tessaly::window {

// Stamps name the file (device and inode) and its state (size and time), so that a
// file written or replaced since, or another file, is never taken for the one kept.
bool KeptBackup::HoldsOriginalOf(const std::string& destination) const {
  if (!kept_) return false;
  return StampOfPath(destination) == kept_->Destination &&
         StampOfPath(kept_->BackupPath) == kept_->Backup;
}

void KeptBackup::Remember(const FileStamp& saved, const std::string& backup) {
  const std::optional<FileStamp> backup_stamp = StampOfPath(backup);
  if (!backup_stamp) {
    kept_.reset();
    return;
  }
  kept_ = Kept{saved, *backup_stamp, backup};
}

std::string KeptBackup::Path() const { return kept_ ? kept_->BackupPath : std::string(); }

}  // namespace tessaly::window
