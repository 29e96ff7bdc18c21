/*
 * Swaps a drawing with its backup through a third file beside the drawing. Both checks come before
 * any copying, so a refused call leaves the files as they were. Callers must read Restored and
 * Error separately, since a failure in the last step leaves both set.
 */
#include "jww/restore.h"

#include <utility>

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "text/platform.h"

namespace tessaly {
namespace {

// Beside the destination, so that the copies stay within one file system.
std::string AsidePathFor(const std::string& destination) {
  // For plans/a.jww this gives plans/.a.jww.tessaly-current.
  const size_t name = FileNameStart(destination);
  return destination.substr(0, name) + "." + destination.substr(name) + ".tessaly-current";
}

}  // namespace

RestoreResult RestoreFromBackup(const std::string& destination) {
  RestoreResult result;
  using Step = RestoreResult::Step;
  // Leaves Restored alone, so the last step can report an error on a drawing that was restored.
  // The message is copied into Error before it is moved into Detail.
  auto fail = [&result](Step step, Failure why, std::string message) {
    result.FailedStep = step;
    result.Error = message;
    why.Detail = std::move(message);
    result.Reason = std::move(why);
  };
  const std::string backup = BackupPathFor(destination);
  if (EntryKindFollowing(backup) != EntryKind::RegularFile) {
    Failure missing;
    missing.Kind = FailureKind::NotFound;
    missing.Path = backup;
    fail(Step::FindBackup, missing, "there is no backup " + backup);
    return result;
  }
  if (SameFile(destination, backup)) {
    Failure same;
    same.Kind = FailureKind::SameFile;
    same.Path = backup;
    fail(Step::FindBackup, same, backup + " is the drawing itself");
    return result;
  }
  const std::string aside = AsidePathFor(destination);
  std::string error;
  Failure why;
  if (!FileCopyKeepDate(destination, aside, &error, &why)) {
    fail(Step::CopyAside, why, "the current drawing could not be copied aside: " + error);
    RemoveFile(aside);
    return result;
  }
  if (!FileCopyKeepDate(backup, destination, &error, &why)) {
    fail(Step::CopyOver, why, "the backup could not be copied over the drawing: " + error);
    RemoveFile(aside);
    return result;
  }
  // Set before the last copy, because the destination already holds the backup's content whatever
  // becomes of the aside file.
  result.Restored = true;
  if (!FileCopyKeepDate(aside, backup, &error, &why)) {
    fail(Step::KeepReplaced, why, "the replaced drawing could not become the backup: " + error);
    result.KeptAt = aside;
    return result;
  }
  RemoveFile(aside);
  return result;
}

}  // namespace tessaly
