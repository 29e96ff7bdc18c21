// The names in a folder, for the commands that take folders of drawings.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// The entries of the folder at `path` (UTF-8), without "." and "..", sorted by their
// UTF-8 names so that a listing comes out the same on every run. Raises
// std::runtime_error with the system's reason when the folder cannot be read.
std::vector<std::string> FolderEntryNames(const std::string& path);

// `folder` and `name` joined with the system's own separator ('\\' on Windows), as
// paths are shown there; none is added after a separator that ends `folder`, nor
// after a bare drive ("C:").
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace tessaly
