#include "jww/convert.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "jww/UFCopy.h"
#include "jww/convertsteps.h"
#include "jww/loadsave.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly {
namespace {

bool IsUserSlot(int slot, size_t table_size) {
  return slot >= kFirstUserSlot && static_cast<size_t>(slot) < table_size;
}

// The file at `path` is the one the document was loaded from.
bool IsFileOf(const TJwwData& document, const std::string& path) {
  const std::optional<FileStamp> at_path = StampOfPath(path);
  return document.DiskStamp && at_path && at_path->SameFileAs(*document.DiskStamp);
}

// Saving would replace what another program wrote after the load.
bool ChangedSinceLoaded(const std::optional<FileStamp>& loaded, const std::string& path) {
  if (!loaded) return false;
  return StampOfPath(path) != loaded;
}

Failure ChangedOnDiskFailure(const std::string& path) {
  Failure changed;
  changed.Kind = FailureKind::ChangedOnDisk;
  changed.Access = FileAccess::Writing;
  changed.Path = path;
  return changed;
}

// The backup could not be made: the copy's failure, as "cannot back up to BACKUP: why".
Failure BackupFailure(Failure copy_failure, const std::string& backup_path, const std::string& why) {
  copy_failure.Detail = "cannot back up to " + backup_path + ": " + why;
  return copy_failure;
}

}  // namespace

ConvertResult& Refuse(ConvertResult& result, Failure why) {
  result.Error = why.Description();
  result.Reason = std::move(why);
  return result;
}

void CopySlotsToSave(const TJwwData& source, TJwwData& destination, const SlotSelection& selection) {
  CopySlots(source, destination, selection);
  destination.Context.BindImagesEnabled = true;
}

Failure RefuseIfChangedSinceLoaded(const std::optional<FileStamp>& loaded, const std::string& path,
                                   ConvertResult& result) {
  if (!ChangedSinceLoaded(loaded, path)) return {};
  result.ChangedOnDisk = true;
  return ChangedOnDiskFailure(path);
}

Failure CheckAndBackUp(const std::optional<FileStamp>& loaded, const std::string& path,
                       bool make_backup, Durability durability, ConvertResult& result,
                       BackupMade& made) {
  if (Failure changed = RefuseIfChangedSinceLoaded(loaded, path, result)) return changed;
  if (!make_backup) return {};
  std::string why;
  Failure copy_failure;
  made = FileBackUp(path, result.BackupPath, &why, &copy_failure, durability);
  if (made == BackupMade::No) {
    result.BackupFailed = true;
    return BackupFailure(std::move(copy_failure), result.BackupPath, why);
  }
  result.BackupMade = true;
  return {};
}

int BackedUpDescriptor(const FileLock* lock, const std::optional<FileStamp>& loaded) {
  const int fd = lock && loaded ? lock->Descriptor() : -1;
  const std::optional<FileStamp> locked = fd >= 0 ? StampOfDescriptor(fd) : std::nullopt;
  return locked && locked->SameFileAs(*loaded) ? fd : -1;
}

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

ConvertResult ConvertRefusal(const TJwwData& destination, const std::string& destination_path,
                             const TJwwData& source, bool make_backup) {
  ConvertResult result;
  // A damaged destination would be written back without what could not be read.
  if (Failure damage = DamageFailure(destination, destination_path)) {
    return Refuse(result, std::move(damage));
  }
  if (Failure changed = RefuseIfChangedSinceLoaded(destination.DiskStamp, destination_path, result)) {
    return Refuse(result, std::move(changed));
  }
  // Checked before the backup: a backup made for a save that is then refused would
  // have replaced the previous backup for nothing.
  if (Failure refusal = SaveRefusal(destination_path)) return Refuse(result, std::move(refusal));
  if (!make_backup) return result;
  result.BackupPath = BackupPathFor(destination_path);
  if (IsFileOf(source, result.BackupPath)) {
    result.BackupFailed = result.BackupWouldReplaceSource = true;
    Failure same;
    same.Kind = FailureKind::SameFile;
    same.Access = FileAccess::Writing;
    same.Path = result.BackupPath;
    same.Detail = "the backup " + result.BackupPath + " would replace the source drawing";
    return Refuse(result, std::move(same));
  }
  // A read-only backup is not replaced behind its owner's back, as a save does not
  // replace a read-only drawing. (A link there is replaced itself, whatever it leads to.)
  if (EntryKindOf(result.BackupPath) == EntryKind::RegularFile) {
    if (int err = WriteAccessError(result.BackupPath)) {
      result.BackupFailed = true;
      Refuse(result, SystemFailure(err, FileAccess::Writing, result.BackupPath,
                                   "cannot back up to " + result.BackupPath + ": " +
                                       result.BackupPath + ": " + std::strerror(err)));
    }
  }
  return result;
}

ConvertResult ConvertDestination(const TJwwData& source, TJwwData& destination,
                                 const std::string& destination_path,
                                 const SlotSelection& selection, bool make_backup,
                                 const std::function<void(ConvertStep)>& on_step,
                                 FileLock* held) {
  FileLock own;
  FileLock* lock = held != nullptr && held->Held() ? held : &own;
  if (lock == &own) {
    // A file system without locks, or a file gone meanwhile (which the checks below
    // report), leaves the conversion without a lock; another holder stops it.
    if (own.Acquire(destination_path, kDestinationLockWaitMilliseconds) == EWOULDBLOCK) {
      ConvertResult busy;
      Failure locked = SystemFailure(EWOULDBLOCK, FileAccess::Writing, destination_path,
                                     kDestinationLocked);
      locked.Kind = FailureKind::Busy;
      return Refuse(busy, std::move(locked));
    }
  }
  ConvertResult result = ConvertRefusal(destination, destination_path, source, make_backup);
  if (!result.Error.empty()) return result;
  if (make_backup && on_step) on_step(ConvertStep::Backup);
  // Put back when the backup fails, so that the document is as it was.
  const auto colors = destination.SxfColors;
  const auto line_types = destination.SxfLineTypes;
  const bool images = destination.Context.BindImagesEnabled;
  CopySlotsToSave(source, destination, selection);
  if (on_step) on_step(ConvertStep::Save);
  // The backup is made once the new file is complete, right before it replaces the
  // destination: then it can be the destination's file itself under the backup's
  // name rather than a copy. Inside the check, DiskStamp is still the loaded file's:
  // Save sets it afterwards.
  BackupMade backup = BackupMade::No;
  std::optional<Failure> backup_failure;
  const std::optional<FileStamp> loaded = destination.DiskStamp;
  result.Saved = destination.Save(destination_path, destination.Header.Version, [&] {
    if (Failure stop = CheckAndBackUp(destination.DiskStamp, destination_path, make_backup,
                                      Durability::Now, result, backup)) {
      if (result.BackupFailed) backup_failure = stop;
      return stop;
    }
    lock->YieldForReplace();
    return Failure();
  });
  FinishBackup(backup, destination_path, result.BackupPath, result.Saved,
               BackedUpDescriptor(lock, loaded));
  if (backup_failure) {
    // The caller decides whether to go on without one (make_backup false).
    destination.SxfColors = colors;
    destination.SxfLineTypes = line_types;
    destination.Context.BindImagesEnabled = images;
    return Refuse(result, std::move(*backup_failure));
  }
  if (!result.Saved) {
    result.Error = destination.LastError();
    result.Reason = destination.LastFailure();
  }
  return result;
}

}  // namespace tessaly
