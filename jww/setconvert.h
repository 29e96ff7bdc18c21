// One drawing of a set brought to a standard: loaded, compared, and converted only
// when a chosen slot would change, so that a drawing that already matches is neither
// rewritten nor backed up. What the window's 変換 for a folder does for each drawing.
#pragma once

#include <string>

#include "jww/convert.h"
#include "jww/slotchanges.h"

namespace tessaly {

enum class SetFileOutcome { Changed, AlreadyMatching, Failed };

// Why a drawing of a set was left as it was.
enum class SetFileFailure {
  None,
  CannotRead,    // the load failed (Error: why)
  NoSlotTables,  // older than 4.20
  Damaged,       // bytes were left unread; never written over
  ChangedOnDisk,
  BackupFailed,  // the backup could not be made (Error: why); nothing was written
  BackupWouldReplaceSource,
  SaveFailed,    // (Error: why); the file is as it was
  NameDoesNotFit,  // a chosen name of a slot sheet cannot be written in this drawing's form
};

struct SetFileResult {
  SetFileOutcome Outcome = SetFileOutcome::Failed;
  SetFileFailure Failure = SetFileFailure::None;
  std::string Error;       // English, for the details
  tessaly::Failure Reason;  // the load's, backup's or save's failure, when the core gave one
  std::string BackupPath;  // when a backup was made
  int ChangedSlots = 0;    // chosen slots the copy changed
};

// Loads the drawing at `path` (its embedded images go to a private scratch folder of
// this call, so that several calls may run on several threads at once), then copies
// the chosen slots of `standard` with a backup when any of them changes it. With
// `names_must_fit` (a standard read from a slot sheet, whose names were typed for any
// drawing), a drawing that cannot hold a chosen name as it stands is left as it was.
SetFileResult ConvertOneOfSet(const TJwwData& standard, const SlotStandard& prepared,
                              const std::string& path, const SlotSelection& selection,
                              bool names_must_fit = false);

}  // namespace tessaly
