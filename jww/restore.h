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
  enum class Step { None, FindBackup, CopyAside, CopyOver, KeepReplaced };
  Step FailedStep = Step::None;
  // Set when the destination was restored but the drawing it replaced could not be
  // moved into the backup: it is kept in this file instead.
  std::string KeptAt;
};

// Swaps the destination and its backup (BackupPathFor). Each step is an atomic copy,
// so at every moment both drawings exist in a complete file: the current drawing is
// first copied aside, then the backup is copied over the destination, then the copy
// aside becomes the backup. Refused when the backup is missing or is the destination
// itself.
RestoreResult RestoreFromBackup(const std::string& destination);

}  // namespace tessaly
