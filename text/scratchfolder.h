// Private folders for scratch files: made by this process under a name nobody else
// chose, for this user only, and never reached through a symbolic link. Every running
// program gets a folder of its own, so that two of them never share a scratch file.
//
// What remains open: the folders above the one given as a parent are taken as they
// are (a link among them is followed). Whoever may rename entries in one of those
// folders could swap the parent between the check and a later use of a path inside
// it; that needs write access to the program's own folder, or to the system's
// temporary folder with its sticky bit cleared.
#pragma once

#include <filesystem>
#include <string>

namespace tessaly {

// The system's folder for temporary files: $TMPDIR when it is set, otherwise /tmp.
std::filesystem::path SystemTempFolder();

// Makes `folder` (one level, for this user only) when it is missing, and tells whether
// it may hold private folders: a folder itself rather than a link to one, owned by
// this user, and writable by nobody else.
bool MakeOwnFolder(const std::filesystem::path& folder);

// Makes a new folder inside `parent`, named `prefix` followed by random letters and
// digits, with access for this user only. The folder is created exclusively (an
// existing one is never taken over) and checked, without following links, to be the
// folder just made. `parent` is not followed when it is a link, and must be owned by
// this user or by the system, and writable by nobody else unless its sticky bit lets
// only owners remove entries (as on the system's temporary folder).
// The folder is registered for the signal cleanup (RegisterScratchFolder) until
// RemoveScratchFolder removes it.
// Throws std::runtime_error "cannot create a scratch folder in PARENT: reason".
std::filesystem::path MakeScratchFolder(const std::filesystem::path& parent,
                                        const std::string& prefix);

// Removes `folder` with everything inside it. Links inside it are removed, never
// followed; a `folder` that is itself a link, or not a folder, is left alone. True
// when nothing of it is left (also when it did not exist).
bool RemoveScratchFolder(const std::filesystem::path& folder);

// Removes `folder` only when it is an empty folder (never a link); false otherwise.
bool RemoveFolderIfEmpty(const std::filesystem::path& folder);

// A folder path below which no file can ever be created: where scratch files point
// when no scratch folder could be made, so that writing one fails instead of landing
// in the current folder. Ends with '/'.
std::string NoScratchFolder();

}  // namespace tessaly
