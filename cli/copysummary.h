// What copy did to a set of destinations, told at the end: how many were changed,
// already matched (left untouched) and failed, and why each failure happened.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaly::cli {

class CopyTally {
 public:
  explicit CopyTally(bool dry_run) : dry_run_(dry_run) {}
  void Changed() { ++changed_; }
  void AlreadyMatched() { ++matched_; }
  void Failed(const std::string& path, const std::string& why) { failed_.emplace_back(path, why); }

  // "3 drawings: 1 changed, 1 already matched (untouched), 1 failed" and one line per
  // failure; with --dry-run "would change" and "already match".
  std::string Text() const;

 private:
  bool dry_run_;
  size_t changed_ = 0;
  size_t matched_ = 0;
  std::vector<std::pair<std::string, std::string>> failed_;
};

}  // namespace tessaly::cli
