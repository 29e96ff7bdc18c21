// The backup copy: a byte copy of a drawing file that gives the copy the source's
// modification time. Knows nothing of drawings.
#pragma once

#include <string>

#include "text/failure.h"

namespace tessaly {

// Copies source to target and leaves the target writable by its owner. The copy is
// written beside the target and renamed over it only once every byte is on disk, so
// an earlier target survives a failed or interrupted copy; a link at the target is
// replaced itself, never what it points to. Refused: a source that is not a regular
// file, a target that is neither a regular file nor a link, a target that is the
// source itself (also through a link or a second name). True when the whole content
// was copied; otherwise `error`, when given, says why, and `failure`, when given,
// holds the kind and the file it concerns.
bool FileCopy(const std::string& source, const std::string& target, std::string* error = nullptr,
              Failure* failure = nullptr);
// FileCopy, with the target's modification time := the source's, rounded down to an
// even second as the DOS date form stores it.
bool FileCopyKeepDate(const std::string& source, const std::string& target,
                      std::string* error = nullptr, Failure* failure = nullptr);

}  // namespace tessaly
