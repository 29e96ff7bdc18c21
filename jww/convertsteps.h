// What the conversion of one destination and a batch of conversions share: the slot
// copies they save, and the checks and backup right before a replacement.
#pragma once

#include <optional>
#include <string>

#include "jww/UFCopy.h"
#include "jww/convert.h"
#include "text/failure.h"
#include "text/platform.h"

namespace tessaly {

// Sets the result's reason and its English description together.
ConvertResult& Refuse(ConvertResult& result, Failure why);

// The slot copies that a conversion saves; the destination's images are written back,
// whatever its switch was at load.
void CopySlotsToSave(const TJwwData& source, TJwwData& destination, const SlotSelection& selection);
// The failure that stops a replacement when the file at `path` is no longer the one
// loaded (`loaded`; nothing for a drawing made in memory, which has nothing to lose),
// with ChangedOnDisk set in `result`; none otherwise.
Failure RefuseIfChangedSinceLoaded(const std::optional<FileStamp>& loaded, const std::string& path,
                                   ConvertResult& result);
// Right before the destination is replaced: checked as above, then, when
// `make_backup`, backed up at result.BackupPath (BackupMade set; `made` says how, for
// FinishBackup). The failure that stops the replacement (ChangedOnDisk or BackupFailed
// set in `result`), none when it may go on.
Failure CheckAndBackUp(const std::optional<FileStamp>& loaded, const std::string& path,
                       bool make_backup, Durability durability, ConvertResult& result,
                       BackupMade& made);

// The descriptor of `lock` (none: -1) when it is of the file loaded as `loaded`: the
// file that a backup made as a second name after a check against the load is, for
// FinishBackup. -1 when the path led to another file by the time it was loaded.
int BackedUpDescriptor(const FileLock* lock, const std::optional<FileStamp>& loaded);

}  // namespace tessaly
