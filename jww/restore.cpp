#include "jww/restore.h"

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "text/platform.h"

namespace tessaly {
namespace {

// Beside the destination, so that the copies stay within one file system.
std::string AsidePathFor(const std::string& destination) {
  const size_t name = FileNameStart(destination);
  return destination.substr(0, name) + "." + destination.substr(name) + ".tessaly-current";
}

}  // namespace

RestoreResult RestoreFromBackup(const std::string& destination) {
  RestoreResult result;
  const std::string backup = BackupPathFor(destination);
  if (EntryKindFollowing(backup) != EntryKind::RegularFile) {
    result.Error = "there is no backup " + backup;
    return result;
  }
  if (SameFile(destination, backup)) {
    result.Error = backup + " is the drawing itself";
    return result;
  }
  const std::string aside = AsidePathFor(destination);
  std::string error;
  if (!FileCopyKeepDate(destination, aside, &error)) {
    result.Error = "the current drawing could not be copied aside: " + error;
    RemoveFile(aside);
    return result;
  }
  if (!FileCopyKeepDate(backup, destination, &error)) {
    result.Error = "the backup could not be copied over the drawing: " + error;
    RemoveFile(aside);
    return result;
  }
  result.Restored = true;
  if (!FileCopyKeepDate(aside, backup, &error)) {
    result.Error = "the replaced drawing could not become the backup: " + error;
    result.KeptAt = aside;
    return result;
  }
  RemoveFile(aside);
  return result;
}

}  // namespace tessaly
