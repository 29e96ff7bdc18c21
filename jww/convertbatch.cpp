#include "jww/convertbatch.h"

#include <cstring>
#include <set>
#include <utility>

#include "jww/convertsteps.h"
#include "jww/loadsave.h"

namespace tessaly {
namespace {

// Where the system syncs whole file systems, the new files wait for that; elsewhere
// each is synced as it is written.
Durability DataDurability() {
  return FileSystemSync::Available() ? Durability::Batched : Durability::Now;
}

void SyncFolders(const std::set<std::string>& folders) {
  // As after a single rename: the names are made, and a folder that cannot be synced
  // does not undo them.
  for (const std::string& folder : folders) (void)SyncFolderEntries(folder);
}

Failure SyncFailure(int err, const std::string& path) {
  return SystemFailure(err, FileAccess::Writing, path,
                       std::string("error while saving to disk: ") + std::strerror(err));
}

bool Failed(const PreparedConversion& c) { return !c.Result.Error.empty(); }

}  // namespace

ConvertResult ConvertBatch::Prepare(const TJwwData& source, TJwwData& destination,
                                    const std::string& path, const SlotSelection& selection,
                                    bool make_backup, std::unique_ptr<FileLock> lock,
                                    std::unique_ptr<PreparedConversion>& prepared) {
  ConvertResult result = ConvertRefusal(destination, path, source, make_backup);
  if (!result.Error.empty()) return result;
  // The folder of the file replaced (a link may lead to another file system).
  if (int err = sync_.Watch(FolderOf(FileSavedAt(path)))) {
    return Refuse(result, SyncFailure(err, path));
  }
  CopySlotsToSave(source, destination, selection);
  auto conversion = std::make_unique<PreparedConversion>();
  if (!destination.WriteReplacement(path, destination.Header.Version, conversion->File,
                                    DataDurability())) {
    return Refuse(result, destination.LastFailure());
  }
  conversion->Lock = std::move(lock);
  conversion->Loaded = destination.DiskStamp;
  conversion->MakeBackup = make_backup;
  conversion->Result = result;
  prepared = std::move(conversion);
  return result;
}

void ConvertBatch::Add(std::unique_ptr<PreparedConversion> prepared) {
  if (prepared->Loaded) queued_bytes_ += static_cast<uint64_t>(prepared->Loaded->Size);
  queue_.push_back(std::move(prepared));
}

bool ConvertBatch::BackUp(PreparedConversion& c) {
  Failure stop = CheckAndBackUp(c.Loaded, c.File.Path, c.MakeBackup, Durability::Batched,
                                c.Result, c.Backup);
  if (!stop) return true;
  Refuse(c.Result, std::move(stop));
  return false;
}

void ConvertBatch::Replace(PreparedConversion& c) {
  Failure failed = PutInPlace(
      c.File,
      [&] {
        // Checked again right before the replacement: the backup's folder was synced
        // since the last look.
        if (Failure changed = RefuseIfChangedSinceLoaded(c.Loaded, c.File.Path, c.Result)) {
          return changed;
        }
        c.Lock->YieldForReplace();
        return Failure();
      },
      Durability::Batched);
  if (failed) {
    Refuse(c.Result, std::move(failed));
  } else {
    c.Result.Saved = true;
  }
}

std::vector<ConvertResult> ConvertBatch::Commit() {
  if (queue_.empty()) return {};
  std::vector<std::unique_ptr<PreparedConversion>> queue = std::move(queue_);
  queue_.clear();
  queued_bytes_ = 0;
  if (DataDurability() == Durability::Batched) {
    // The new files, and the drawings that are about to become backups, on disk.
    // The sync reports a failure to put any file of the file system on disk, once:
    // one of a batch still being written may have failed during this sync and be
    // reported to no later one, so each new file is asked as well.
    if (int err = sync_.Sync()) {
      for (auto& c : queue) Refuse(c->Result, SyncFailure(err, c->File.Path));
    }
    for (auto& c : queue) {
      if (Failed(*c)) continue;
      if (int err = c->File.File.WriteBackError()) Refuse(c->Result, SyncFailure(err, c->File.Path));
    }
  }
  std::set<std::string> backup_folders;
  for (auto& c : queue) {
    if (!Failed(*c) && BackUp(*c) && c->Backup == BackupMade::SecondName) {
      backup_folders.insert(FolderOf(c->Result.BackupPath));
    }
  }
  // Every backup's name lasts before any drawing it backs up is replaced.
  SyncFolders(backup_folders);
  std::set<std::string> replaced_folders;
  for (auto& c : queue) {
    if (Failed(*c)) continue;
    Replace(*c);
    if (c->Result.Saved) replaced_folders.insert(FolderOf(c->File.Destination));
  }
  SyncFolders(replaced_folders);
  std::vector<ConvertResult> results;
  results.reserve(queue.size());
  for (auto& c : queue) {
    FinishBackup(c->Backup, c->File.Path, c->Result.BackupPath, c->Result.Saved,
                 BackedUpDescriptor(c->Lock.get(), c->Loaded));
    results.push_back(std::move(c->Result));
  }
  return results;  // the locks go with the queue
}

}  // namespace tessaly
