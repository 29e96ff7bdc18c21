// The backup the window made of a destination in this session. A second conversion
// of the same destination must not back it up again: the backup would then hold the
// result of the first conversion, and the drawing as it was before would be lost.
#pragma once

#include <optional>
#include <string>

#include "text/platform.h"

namespace tessaly::window {

class KeptBackup {
 public:
  // True while `destination` is still the file this window saved after backing it
  // up (same file, untouched since) and its backup is still the one made then: that
  // backup already holds the drawing as it was before the first conversion.
  bool HoldsOriginalOf(const std::string& destination) const;
  // After a save: `destination` was left as `saved` and `backup` holds the drawing as
  // it was before this session converted it.
  void Remember(const FileStamp& saved, const std::string& backup);
  void Forget() { kept_.reset(); }
  // The backup remembered, as the conversion that made it named it; empty when none.
  std::string Path() const;

 private:
  struct Kept {
    FileStamp Destination;
    FileStamp Backup;
    std::string BackupPath;
  };
  std::optional<Kept> kept_;
};

}  // namespace tessaly::window
