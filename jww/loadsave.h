// Helpers around Load and Save: the version as the user reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "jww/vocabulary.h"  // kOldestReadableVersion, kNewestWritableVersion
#include "text/failure.h"     // VersionText, Failure
#include "text/platform.h"

namespace tessaly {

// The file that a save at `path` replaces: the file a link leads to, so that the link
// keeps leading to the drawing (a dangling link is replaced itself).
std::string FileSavedAt(const std::string& path);
// Why a save at `path` would be refused before it writes anything, as Save words it
// ("cannot create: Permission denied"): the file it would replace is no regular file,
// or this user may not write it or make files beside it. No failure when nothing
// stands in the way (a save may still fail later, on a full disk for example).
Failure SaveRefusal(const std::string& path);

struct PendingSave;
// The second step of a save (TJwwData::WriteReplacement wrote the new file): once
// `before_replace`, when given, returns no failure, the new file replaces the old one.
// No failure (kind None) when it did; otherwise the old file is as it was.
Failure PutInPlace(PendingSave& pending, const std::function<Failure()>& before_replace,
                   Durability durability);

}  // namespace tessaly
