#include "text/folderlist.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "text/pathtext.h"

namespace tessaly {

std::vector<std::string> FolderEntryNames(const std::string& path) {
  std::error_code error;
  std::filesystem::directory_iterator it(PathOfUtf8(path), error);
  std::vector<std::string> names;
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    names.push_back(Utf8OfPath(it->path().filename()));
  }
  if (error) throw std::runtime_error("cannot read the folder: " + error.message());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

constexpr char kNativeSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
constexpr bool kDriveLetters = kNativeSeparator == '\\';

// Whether a name follows `folder` as it is: after a separator, or on Windows after a
// bare drive ("C:" is the current folder of drive C, not its root).
bool NameFollowsDirectly(const std::string& folder) {
  const char last = folder.back();
  return last == '/' || last == kNativeSeparator || (kDriveLetters && last == ':');
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (NameFollowsDirectly(folder)) return folder + name;
  return folder + kNativeSeparator + name;
}

}  // namespace tessaly
