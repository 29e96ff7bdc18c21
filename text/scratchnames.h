// Inside the scratch folder code (scratchfolder.cpp, scratchfolder_win.cpp): the
// names a new scratch folder tries, the same on every system.
#pragma once

#include <optional>
#include <random>
#include <string>

namespace tessaly::scratch {

constexpr int kNameAttempts = 100;
constexpr int kRandomLetters = 10;

inline std::string RandomLetters() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string letters;
  for (int i = 0; i < kRandomLetters; ++i) letters += kAlphabet[pick(device)];
  return letters;
}

// Calls `make(name)` with `prefix` followed by fresh random letters until it makes its
// folder: `make` returns true when it did, false when the name is taken, and throws on
// any other failure. The name made; nothing when every attempt found its name taken.
template <typename Make>
std::optional<std::string> MakeUnderFreshName(const std::string& prefix, Make make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = prefix + RandomLetters();
    if (make(name)) return name;
  }
  return std::nullopt;
}

}  // namespace tessaly::scratch
