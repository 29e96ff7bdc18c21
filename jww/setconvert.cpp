#include "jww/setconvert.h"

#include "jww/vocabulary.h"

namespace tessaly {
namespace {

SetFileResult Failed(SetFileFailure why, std::string error = {}, Failure reason = {}) {
  SetFileResult result;
  result.Failure = why;
  result.Error = std::move(error);
  result.Reason = std::move(reason);
  return result;
}

SetFileFailure FailureOf(const ConvertResult& converted) {
  if (converted.ChangedOnDisk) return SetFileFailure::ChangedOnDisk;
  if (converted.BackupWouldReplaceSource) return SetFileFailure::BackupWouldReplaceSource;
  if (converted.BackupFailed) return SetFileFailure::BackupFailed;
  return SetFileFailure::SaveFailed;
}

}  // namespace

SetFileResult ConvertOneOfSet(const TJwwData& standard, const SlotStandard& prepared,
                              const std::string& path, const SlotSelection& selection) {
  TJwwData drawing;
  if (!drawing.Load(path)) {
    return Failed(SetFileFailure::CannotRead, drawing.LastError(), drawing.LastFailure());
  }
  if (drawing.Header.Version < kSlotTablesVersion) return Failed(SetFileFailure::NoSlotTables);
  if (drawing.UnreadBytes() != 0) return Failed(SetFileFailure::Damaged, DamageError(drawing));
  const CopyChanges changes = prepared.ChangesIn(drawing, selection);
  if (changes.ChangesNothing()) {
    SetFileResult matching;
    matching.Outcome = SetFileOutcome::AlreadyMatching;
    return matching;
  }
  const ConvertResult converted = ConvertDestination(standard, drawing, path, selection);
  if (!converted.Saved) {
    SetFileResult failed = Failed(FailureOf(converted), converted.Error, converted.Reason);
    if (converted.BackupMade) failed.BackupPath = converted.BackupPath;
    return failed;
  }
  SetFileResult changed;
  changed.Outcome = SetFileOutcome::Changed;
  changed.BackupPath = converted.BackupPath;
  changed.ChangedSlots = static_cast<int>(changes.Changes.size());
  return changed;
}

}  // namespace tessaly
