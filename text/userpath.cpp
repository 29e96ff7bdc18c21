/*
 * Replaces '/' in a copy of a UTF-8 path with the system's preferred separator; both functions
 * return the same text.
 */
#include "text/userpath.h"

#include <filesystem>

namespace tessaly {

std::string NativeSeparators(std::string_view utf8) {
  std::string path(utf8);
  constexpr auto kNative = std::filesystem::path::preferred_separator;
  if constexpr (kNative != '/') {
    // The byte '/' never occurs inside a longer UTF-8 character, so replacing byte by byte cannot
    // damage a Japanese name.
    for (char& c : path) {
      if (c == '/') c = static_cast<char>(kNative);
    }
  }
  return path;
}

std::string CorePathOfUserPath(std::string_view utf8) { return NativeSeparators(utf8); }

}  // namespace tessaly
