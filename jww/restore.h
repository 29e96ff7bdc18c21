// Putting a destination's backup back: the drawing from before a conversion returns,
// and the drawing it replaces becomes the backup, so that neither is lost.
#pragma once

#include <string>

#include "text/failure.h"

namespace tessaly {

struct RestoreResult {
  bool Restored = false;
  std::string Error;  // why the destination was not restored, or what is left over
  // The same as a kind with its details (the file that failed in its Path), and the
  // step that failed.
  Failure Reason;
  enum class Step { None, FindBackup, CheckAccess, CopyAside, CopyOver, KeepReplaced };
  Step FailedStep = Step::None;
  // Set when the drawing that was current could not be moved into the backup (or
  // could not be shown to be untouched after a failure): it is kept in this file.
  std::string KeptAt;
};

// The prefix of the file that holds the current drawing while the two swap: a short
// name beside the drawing, so that it fits wherever the drawing's own name fits,
// followed by random digits, made exclusively so that it never replaces a file left
// by an earlier restore that could not finish.
inline constexpr const char* kAsidePrefix = ".tessaly-aside-";

// Swaps the destination and its backup (BackupPathFor). Each step is an atomic copy,
// so at every moment both drawings exist in a complete file: the current drawing is
// first copied aside into a new file, then the backup is copied over the destination,
// then the copy aside becomes the backup. A destination that is a link is followed,
// as a save follows it: the file it leads to is restored and the link stays. The
// restored drawing keeps the permissions, owner and group of the file it replaces.
// A missing destination is made from its backup, and the backup stays.
// Refused before anything is written: a missing backup, a backup that is the
// destination itself, a destination or a backup that this user may not write.
// The file aside is removed only once its drawing is safe elsewhere: after the swap,
// or after a failure that left the destination as it was.
RestoreResult RestoreFromBackup(const std::string& destination);

}  // namespace tessaly
