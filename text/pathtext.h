// The core carries paths as UTF-8 in std::string on every system. These turn them
// into std::filesystem::path and back without the system's narrow code page:
// path(std::string) and path::string() go through the ANSI code page on Windows,
// which turns 「図面.jww」 into other characters.
#pragma once

#include <filesystem>
#include <string>

namespace tessaly {

inline std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace tessaly
