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
  // nothing was saved, and no backup was made.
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

// Why a conversion did not start: another holds the destination's lock.
constexpr const char* kDestinationLocked = "another program is writing the file (it holds a lock on it)";
// How long a conversion waits for another one that holds the destination's lock.
constexpr int kDestinationLockWaitMilliseconds = 5000;

// What stops a conversion before it writes anything, in the order it checks: a
// damaged destination (it would be written back without what could not be read), a
// destination file that is no longer the one loaded (ChangedOnDisk set), a destination
// that cannot be replaced (read-only, no regular file, a folder that takes no new
// file), and, with a backup, a backup that would replace the source
// (BackupWouldReplaceSource and BackupFailed set) or a read-only backup (BackupFailed
// set). The result holds Error (empty when nothing stands in the way) and BackupPath.
ConvertResult ConvertRefusal(const TJwwData& destination, const std::string& destination_path,
                             const TJwwData& source, bool make_backup);

// Slot copies, then the save of the destination at its own version with embedded
// images enabled, with a backup (unless make_backup is false) made once the new file
// is complete and before it replaces the destination (the save is atomic: a failure
// leaves the destination file as it was). Stops before anything is written when
// ConvertRefusal finds a reason, and replaces nothing when the backup fails; the
// destination document is then left as it was.
// From the first check to the save, the destination is locked (FileLock) so that two
// conversions never write it at once: `held` is a lock that the caller took before it
// loaded the destination; without one, the conversion takes its own and fails when
// another holds it for longer than kDestinationLockWaitMilliseconds. Right before the
// new file replaces the destination, the destination is checked once more against
// the loaded one: a program that wrote it meanwhile (one that ignores the lock) makes
// the save fail with ChangedOnDisk rather than lose what it wrote.
// `on_step`, when given, is called before the backup and before the save, so that a
// front end can show its status text first.
enum class ConvertStep { Backup, Save };
ConvertResult ConvertDestination(const TJwwData& source, TJwwData& destination,
                                 const std::string& destination_path,
                                 const SlotSelection& selection, bool make_backup = true,
                                 const std::function<void(ConvertStep)>& on_step = {},
                                 FileLock* held = nullptr);

}  // namespace tessaly
