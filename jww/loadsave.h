// Helpers around Load and Save: the version as the user reads it, and the test hook
// of the save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "jww/vocabulary.h"  // kOldestReadableVersion, kNewestWritableVersion

namespace tessaly {

// "7.00" for 700, "2.19" for 219, "-0.05" for -5.
std::string VersionText(int32_t version);

// Test hook: while set, every TJwwData::Save fails with "No space left on device"
// once the new file would grow beyond `bytes` bytes, as a full disk does; the
// temporary file exists by then. std::nullopt turns it off.
void SetSaveFailureAfter(std::optional<uint64_t> bytes);

}  // namespace tessaly
