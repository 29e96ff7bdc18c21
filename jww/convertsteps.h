// What the conversion of one destination and a batch of conversions share: the
// check against the file as loaded and the failures both report.
#pragma once

#include <optional>
#include <string>

#include "jww/convert.h"
#include "text/failure.h"
#include "text/platform.h"

namespace tessaly {

// Saving would replace what another program wrote after the load (`loaded` is the
// file's stamp then; nothing for a drawing made in memory, which has nothing to lose).
bool ChangedSinceLoaded(const std::optional<FileStamp>& loaded, const std::string& path);
Failure ChangedOnDiskFailure(const std::string& path);
// The backup could not be made: the copy's failure, described as "cannot back up to
// BACKUP: why".
Failure BackupFailure(Failure copy_failure, const std::string& backup_path, const std::string& why);
// Sets the result's reason and its English description together.
ConvertResult& Refuse(ConvertResult& result, Failure why);

}  // namespace tessaly
