/*
 * Builds the closing summary of a copy run from the tallies kept while it went on, with the total
 * added up here so that it always equals the three counts printed after it.
 */
#include "cli/copysummary.h"

namespace tessaly::cli {

std::string CopyTally::Text() const {
  const size_t total = changed_ + matched_ + failed_.size();
  std::string text = std::to_string(total) + (total == 1 ? " drawing: " : " drawings: ") +
                     std::to_string(changed_) + (dry_run_ ? " would change, " : " changed, ") +
                     std::to_string(matched_) +
                     (dry_run_ ? " already match, " : " already matched (untouched), ") +
                     std::to_string(failed_.size()) + " failed\n";
  for (const auto& [path, why] : failed_) text += "  failed: " + path + ": " + why + "\n";
  return text;
}

}  // namespace tessaly::cli
