// The Windows side of scratch folders. A folder made here inherits the access list of
// its parent; the parent is the user's own temporary folder (under the profile), which
// other users cannot enter. Links are reparse points: never followed, never taken.
#include "text/scratchfolder.h"

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <system_error>

#include "text/platform.h"
#include "text/scratchnames.h"
#include "text/widepath.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& parent, const std::string& reason) {
  throw std::runtime_error("cannot create a scratch folder in " + Utf8Path(parent.wstring()) +
                           ": " + reason);
}

std::string SystemText(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

DWORD AttributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

// A folder itself, not a link (a reparse point) to one.
bool IsPlainFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

fs::path SystemTempFolder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0 || n > MAX_PATH + 1) return fs::path(L"C:\\Windows\\Temp");
  fs::path folder(std::wstring(buffer, n));
  return folder.has_filename() ? folder : folder.parent_path();
}

bool MakeOwnFolder(const fs::path& folder) {
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  return IsPlainFolder(AttributesOf(folder));
}

fs::path MakeScratchFolder(const fs::path& parent, const std::string& prefix) {
  const DWORD parent_attributes = AttributesOf(parent);
  if (parent_attributes == INVALID_FILE_ATTRIBUTES) Fail(parent, SystemText(::GetLastError()));
  if (!IsPlainFolder(parent_attributes)) {
    Fail(parent, (parent_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "it is a symbolic link"
                                                                          : "not a folder");
  }
  // CreateDirectoryW fails on any existing entry: an existing folder is never taken.
  const std::optional<std::string> name =
      scratch::MakeUnderFreshName(prefix, [&](const std::string& candidate) {
        if (::CreateDirectoryW((parent / WidePath(candidate)).c_str(), nullptr)) return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS) Fail(parent, SystemText(error));
        return false;
      });
  if (!name) Fail(parent, "no unused name found");
  const fs::path folder = parent / WidePath(*name);
  if (!IsPlainFolder(AttributesOf(folder))) {
    ::RemoveDirectoryW(folder.c_str());
    Fail(parent, "the new folder is not a plain folder");
  }
  RegisterScratchFolder(Utf8Path(folder.wstring()));
  return folder;
}

bool RemoveScratchFolder(const fs::path& folder) {
  UnregisterScratchFolder(Utf8Path(folder.wstring()));
  const DWORD attributes = AttributesOf(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (!IsPlainFolder(attributes)) return false;
  // remove_all removes links inside as links, never what they point to.
  std::error_code ec;
  fs::remove_all(folder, ec);
  return !ec && AttributesOf(folder) == INVALID_FILE_ATTRIBUTES;
}

bool RemoveFolderIfEmpty(const fs::path& folder) {
  if (!IsPlainFolder(AttributesOf(folder))) return false;
  return ::RemoveDirectoryW(folder.c_str()) != 0;
}

// '<' and '>' may not appear in a Windows file name: nothing is ever created below.
std::string NoScratchFolder() { return "<no scratch folder>/"; }

}  // namespace tessaly
