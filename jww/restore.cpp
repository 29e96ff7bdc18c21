#include "jww/restore.h"

#include <cstring>
#include <optional>

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "jww/loadsave.h"
#include "text/platform.h"

namespace tessaly {
namespace {

// Why a file that is about to be replaced may not be: read-only for this user.
std::string WriteRefusal(const std::string& path) {
  if (EntryKindOf(path) != EntryKind::RegularFile) return {};
  const int err = WriteAccessError(path);
  return err != 0 ? path + ": " + std::strerror(err) : std::string();
}

RestoreResult MakeFromBackup(const std::string& drawing, const std::string& backup) {
  RestoreResult result;
  std::string error;
  if (!FileCopyKeepDate(backup, drawing, &error)) {
    result.Error = "the backup could not be copied to the drawing: " + error;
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
}

}  // namespace

RestoreResult RestoreFromBackup(const std::string& destination) {
  RestoreResult result;
  const std::string backup = BackupPathFor(destination);
  if (EntryKindFollowing(backup) != EntryKind::RegularFile) {
    result.Error = "there is no backup " + backup;
    return result;
  }
  // The file a save writes, so that a link at the destination stays a link.
  const std::string drawing = FileSavedAt(destination);
  if (EntryKindFollowing(drawing) == EntryKind::Missing) return MakeFromBackup(drawing, backup);
  if (SameFile(drawing, backup)) {
    result.Error = backup + " is the drawing itself";
    return result;
  }
  for (const std::string& file : {drawing, backup}) {
    result.Error = WriteRefusal(file);
    if (!result.Error.empty()) return result;
  }
  const std::optional<FileStamp> before = StampOfPath(drawing);
  std::string error;
  const std::optional<std::string> aside =
      FileCopyToFreshFile(drawing, FolderOf(drawing), kAsidePrefix, &error);
  if (!aside) {
    result.Error = "the current drawing could not be copied aside: " + error;
    return result;
  }
  if (!FileCopyKeepDate(backup, drawing, &error, CopyPermissions::OfTarget)) {
    result.Error = "the backup could not be copied over the drawing: " + error;
    AfterFailedReplace(result, drawing, before, *aside);
    return result;
  }
  result.Restored = true;
  if (!FileCopyKeepDate(*aside, backup, &error)) {
    result.Error = "the replaced drawing could not become the backup: " + error;
    result.KeptAt = *aside;
    return result;
  }
  RemoveFile(*aside);
  return result;
}

}  // namespace tessaly
