// Helpers around Load and Save: the version as the user reads it.
#pragma once

#include <cstdint>
#include <string>

#include "jww/vocabulary.h"  // kOldestReadableVersion, kNewestWritableVersion

namespace tessaly {

// "7.00" for 700, "2.19" for 219, "-0.05" for -5.
std::string VersionText(int32_t version);

}  // namespace tessaly
