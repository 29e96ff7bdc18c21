// Helpers around Load and Save: the version as the user reads it, and the test hook
// of the save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "jww/vocabulary.h"
#include "text/failure.h"  // VersionText  // kOldestReadableVersion, kNewestWritableVersion

namespace tessaly {

// Test hook: while set, every TJwwData::Save fails with "No space left on device"
// once the new file would grow beyond `bytes` bytes, as a full disk does; the
// temporary file exists by then. std::nullopt turns it off.
void SetSaveFailureAfter(std::optional<uint64_t> bytes);

}  // namespace tessaly
