#include "jww/convert.h"

#include <utility>

#include "jww/UFCopy.h"
#include "jww/globals.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly {
namespace {

bool IsUserSlot(int slot, size_t table_size) {
  return slot >= kFirstUserSlot && static_cast<size_t>(slot) < table_size;
}

// Saving would replace what another program wrote after the load.
bool ChangedSinceLoaded(const TJwwData& destination, const std::string& path) {
  if (!destination.DiskStamp) return false;  // made in memory: nothing to compare
  return StampOfPath(path) != destination.DiskStamp;
}

// The file at `path` is the one the document was loaded from.
bool IsFileOf(const TJwwData& document, const std::string& path) {
  const std::optional<FileStamp> at_path = StampOfPath(path);
  return document.DiskStamp && at_path && at_path->Device == document.DiskStamp->Device &&
         at_path->Inode == document.DiskStamp->Inode;
}

}  // namespace

std::string BackupPathFor(const std::string& path) {
  // The extension starts at the last dot of the file name; a dot in a folder name
  // does not count.
  const size_t name_start = FileNameStart(path);
  const size_t dot = path.find_last_of('.');
  const std::string stem =
      dot != std::string::npos && dot >= name_start ? path.substr(0, dot) : path;
  return stem + ".BAK";
}

void CopySlots(const TJwwData& source, TJwwData& destination, const SlotSelection& selection) {
  for (int slot : selection.ColorSlots) {
    if (IsUserSlot(slot, source.SxfColors.size()) &&
        IsUserSlot(slot, destination.SxfColors.size())) {
      destination.SxfColors[slot] = source.SxfColors[slot];
    }
  }
  for (int slot : selection.LineTypeSlots) {
    if (IsUserSlot(slot, source.SxfLineTypes.size()) &&
        IsUserSlot(slot, destination.SxfLineTypes.size())) {
      destination.SxfLineTypes[slot] = source.SxfLineTypes[slot];
    }
  }
}

ConvertResult ConvertDestination(const TJwwData& source, TJwwData& destination,
                                 const std::string& destination_path,
                                 const SlotSelection& selection, bool make_backup,
                                 const std::function<void(ConvertStep)>& on_step) {
  ConvertResult result;
  auto fail = [&result](Failure why) {
    result.Error = why.Description();
    result.Reason = std::move(why);
    return result;
  };
  // A damaged destination would be written back without what could not be read.
  if (Failure damage = DamageFailure(destination, destination_path)) return fail(damage);
  if (ChangedSinceLoaded(destination, destination_path)) {
    result.ChangedOnDisk = true;
    Failure changed;
    changed.Kind = FailureKind::ChangedOnDisk;
    changed.Access = FileAccess::Writing;
    changed.Path = destination_path;
    return fail(changed);
  }
  if (make_backup) {
    if (on_step) on_step(ConvertStep::Backup);
    result.BackupPath = BackupPathFor(destination_path);
    if (IsFileOf(source, result.BackupPath)) {
      result.BackupFailed = result.BackupWouldReplaceSource = true;
      Failure same;
      same.Kind = FailureKind::SameFile;
      same.Access = FileAccess::Writing;
      same.Path = result.BackupPath;
      same.Detail = "the backup " + result.BackupPath + " would replace the source drawing";
      return fail(same);
    }
    std::string why;
    Failure copy_failure;
    result.BackupMade =
        FileCopyKeepDate(destination_path, result.BackupPath, &why, &copy_failure);
    if (!result.BackupMade) {
      // The caller decides whether to go on without one (make_backup false).
      result.BackupFailed = true;
      copy_failure.Detail = "cannot back up to " + result.BackupPath + ": " + why;
      return fail(copy_failure);
    }
  }
  CopySlots(source, destination, selection);
  if (on_step) on_step(ConvertStep::Save);
  // A source loaded after the destination has turned the switch off; the
  // destination's images must be written back.
  Globals().BindImagesEnabled = true;
  result.Saved = destination.Save(destination_path, destination.Header.Version);
  if (!result.Saved) {
    result.Error = destination.LastError();
    result.Reason = destination.LastFailure();
  }
  return result;
}

}  // namespace tessaly
