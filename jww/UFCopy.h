// The backup copy: a byte copy through a 2048-byte buffer that gives the copy the
// source's modification time. Knows nothing of drawings.
#pragma once

#include <string>

namespace tessaly {

// Copies source to target (created, or truncated and overwritten), then leaves the
// target writable by its owner. A failed copy removes the target. True when the whole
// content was copied.
bool FileCopy(const std::string& source, const std::string& target);
// FileCopy, then the target's modification time := the source's, rounded down to an
// even second. Failures to read or set the time are ignored.
bool FileCopyKeepDate(const std::string& source, const std::string& target);

}  // namespace tessaly
