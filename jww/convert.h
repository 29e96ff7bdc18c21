// The copy of user slots from a source drawing into a destination drawing, after the
// user has confirmed it: backup, slot copies, save. Shared by the window and the
// command line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "jww/jwwunit.h"

namespace tessaly {

struct SlotSelection {
  std::vector<int> ColorSlots;     // 17..256, ascending
  std::vector<int> LineTypeSlots;  // 17..32, ascending
  bool empty() const { return ColorSlots.empty() && LineTypeSlots.empty(); }
};

struct ConvertResult {
  // Another program wrote or replaced the destination file after it was loaded:
  // nothing was backed up, copied or saved.
  bool ChangedOnDisk = false;
  bool BackupMade = false;
  // The backup was asked for and could not be made: nothing was copied or saved.
  bool BackupFailed = false;
  // The backup path is the source drawing's file (restoring slots from a backup):
  // making it would destroy the source, so nothing was done. Set with BackupFailed.
  bool BackupWouldReplaceSource = false;
  std::string BackupPath;
  bool Saved = false;
  std::string Error;  // why nothing was saved, in English (Reason's description)
  // The same as a kind with its details, for a front end to word; its Path is the
  // file that failed (the destination, the backup or the source).
  Failure Reason;
};

// The destination path with its extension replaced by ".BAK" ("plan.jww" -> "plan.BAK";
// a name without an extension gets ".BAK" appended).
std::string BackupPathFor(const std::string& path);

// Destination slots := copies of the selected source slots (every field).
void CopySlots(const TJwwData& source, TJwwData& destination, const SlotSelection& selection);

// Backup (unless make_backup is false), slot copies, then the save of the destination
// at its own version with embedded images enabled (the save is atomic: a failure
// leaves the destination file as it was). Stops before anything is written when the
// destination file is no longer the one that was loaded, and before the copy when
// the backup fails; the destination document is then left as it was.
// `on_step`, when given, is called before the backup and before the save, so that a
// front end can show its status text first.
enum class ConvertStep { Backup, Save };
ConvertResult ConvertDestination(const TJwwData& source, TJwwData& destination,
                                 const std::string& destination_path,
                                 const SlotSelection& selection, bool make_backup = true,
                                 const std::function<void(ConvertStep)>& on_step = {});

}  // namespace tessaly
