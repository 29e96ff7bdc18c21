#include "jww/restore.h"

#include <cstring>
#include <optional>
#include <utility>

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "jww/loadsave.h"
#include "text/platform.h"

namespace tessaly {
namespace {

using Step = RestoreResult::Step;

void Fail(RestoreResult& result, Step step, Failure why, std::string message) {
  result.FailedStep = step;
  result.Error = message;
  why.Detail = std::move(message);
  result.Reason = std::move(why);
}

// Refuses a file that is about to be replaced and that this user may not write.
bool RefusedForWriting(RestoreResult& result, const std::string& path) {
  if (EntryKindOf(path) != EntryKind::RegularFile) return false;
  const int err = WriteAccessError(path);
  if (err == 0) return false;
  Fail(result, Step::CheckAccess, SystemFailure(err, FileAccess::Writing, path),
       path + ": " + std::strerror(err));
  return true;
}

RestoreResult MakeFromBackup(const std::string& drawing, const std::string& backup) {
  RestoreResult result;
  std::string error;
  Failure why;
  if (!FileCopyKeepDate(backup, drawing, &error, &why)) {
    Fail(result, Step::CopyOver, why, "the backup could not be copied to the drawing: " + error);
    return result;
  }
  result.Restored = true;
  return result;
}

// The backup did not reach the drawing. The copy aside goes only when the drawing is
// verifiably the one it copied; otherwise it may be the only copy left.
void AfterFailedReplace(RestoreResult& result, const std::string& drawing,
                        const std::optional<FileStamp>& before, const std::string& aside) {
  if (before && StampOfPath(drawing) == before) {
    RemoveFile(aside);
    return;
  }
  result.KeptAt = aside;
  result.Error += "; the drawing as it was is kept in " + aside;
  result.Reason.Detail = result.Error;
}

}  // namespace

RestoreResult RestoreFromBackup(const std::string& destination) {
  RestoreResult result;
  const std::string backup = BackupPathFor(destination);
  if (EntryKindFollowing(backup) != EntryKind::RegularFile) {
    Failure missing;
    missing.Kind = FailureKind::NotFound;
    missing.Path = backup;
    Fail(result, Step::FindBackup, missing, "there is no backup " + backup);
    return result;
  }
  // The file a save writes, so that a link at the destination stays a link.
  const std::string drawing = FileSavedAt(destination);
  if (EntryKindFollowing(drawing) == EntryKind::Missing) return MakeFromBackup(drawing, backup);
  if (SameFile(drawing, backup)) {
    Failure same;
    same.Kind = FailureKind::SameFile;
    same.Path = backup;
    Fail(result, Step::FindBackup, same, backup + " is the drawing itself");
    return result;
  }
  for (const std::string& file : {drawing, backup}) {
    if (RefusedForWriting(result, file)) return result;
  }
  const std::optional<FileStamp> before = StampOfPath(drawing);
  std::string error;
  Failure why;
  const std::optional<std::string> aside =
      FileCopyToFreshFile(drawing, FolderOf(drawing), kAsidePrefix, &error, &why);
  if (!aside) {
    Fail(result, Step::CopyAside, why, "the current drawing could not be copied aside: " + error);
    return result;
  }
  if (!FileCopyKeepDate(backup, drawing, &error, &why, CopyPermissions::OfTarget)) {
    Fail(result, Step::CopyOver, why, "the backup could not be copied over the drawing: " + error);
    AfterFailedReplace(result, drawing, before, *aside);
    return result;
  }
  result.Restored = true;
  if (!FileCopyKeepDate(*aside, backup, &error, &why)) {
    Fail(result, Step::KeepReplaced, why,
         "the replaced drawing could not become the backup: " + error);
    result.KeptAt = *aside;
    return result;
  }
  RemoveFile(*aside);
  return result;
}

}  // namespace tessaly
