// tessaly-cli copy SRC DST... [--colors SLOTS] [--linetypes SLOTS] [--no-backup]
// [--dry-run]: the window's conversion, after its confirmation, for each DST.
#include <new>

#include "cli/commands.h"
#include "cli/failuretext.h"
#include "cli/session.h"
#include "cli/slotchoice.h"
#include "jww/convert.h"
#include "jww/slotbytes.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

// The chosen slots whose bytes in the destination file would change: what the save
// writes for the copied slot (names made up for blank ones and the other write
// rules applied) against what the file holds for the slot now.
template <typename Slot>
std::vector<int> ChangingSlots(const std::vector<Slot>& source, const TJwwData& dest,
                               const std::vector<Slot>& dest_slots,
                               const std::vector<int>& chosen) {
  const int32_t version = dest.Header.Version;
  std::vector<int> changing;
  for (int s : chosen) {
    if (WrittenSlotBytes(source[s], s, dest.Form, version) !=
        StoredSlotBytes(dest_slots[s], s, dest.Form, version)) {
      changing.push_back(s);
    }
  }
  return changing;
}

std::string SelectionText(const std::vector<int>& colors, const std::vector<int>& line_types) {
  return "colors " + DescribeSlots(colors) + ", line types " + DescribeSlots(line_types);
}

class CopyRun {
 public:
  CopyRun(const CopyOptions& options, Console& console)
      : options_(options), console_(console), outcome_(console) {}

  int Execute() {
    const SlotChoice colors =
        ParseSlotChoice(options_.colors, kFirstUserSlot, kLastColorSlot, "--colors");
    const SlotChoice line_types =
        ParseSlotChoice(options_.line_types, kFirstUserSlot, kLastLineTypeSlot, "--linetypes");
    if (colors.kind == SlotChoice::Kind::None && line_types.kind == SlotChoice::Kind::None) {
      throw UsageError("no slot chosen: give --colors or --linetypes (all, used or numbers)");
    }
    CheckDestinations();
    if (!LoadSource()) return outcome_.ExitStatus();
    const SlotUsage usage = source_.AllSlotUsage();
    selection_.ColorSlots =
        ChosenSlots(colors, kFirstUserSlot, kLastColorSlot, ColorRows(source_, usage));
    selection_.LineTypeSlots = ChosenSlots(line_types, kFirstUserSlot, kLastLineTypeSlot,
                                           LineTypeRows(source_, usage));
    if (selection_.empty()) {
      throw UsageError("no slot chosen: the source uses none of the slots asked for");
    }
    const size_t count = destinations_.size();
    for (size_t i = 0; i < count; ++i) {
      if (count > 1 && console_.err_is_terminal) {
        PrintError(console_, "[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " +
                                 destinations_[i]);
      }
      ProcessDestinationOnce(destinations_[i]);
    }
    return outcome_.ExitStatus();
  }

 private:
  // Refuses a destination that is the source or whose backup would replace the
  // source, and keeps one name per destination file: a second pass would back up the
  // result of the first instead of the drawing as it was.
  void CheckDestinations() {
    for (const std::string& dst : options_.destinations) {
      if (SameFile(options_.source, dst)) {
        throw UsageError(dst + ": is the same file as the source " + options_.source);
      }
      const std::string backup = BackupPathFor(dst);
      if (!options_.no_backup && SameFile(options_.source, backup)) {
        throw UsageError(dst + ": its backup " + backup + " would replace the source " +
                         options_.source + " (copy it under another name first)");
      }
      bool seen = false;
      for (const std::string& earlier : destinations_) seen = seen || SameFile(earlier, dst);
      if (!seen) destinations_.push_back(dst);
    }
  }

  void ProcessDestinationOnce(const std::string& path) {
    try {
      ProcessDestination(path);
    } catch (const std::bad_alloc&) {
      outcome_.FileFailed(path, "out of memory while copying the slots into it");
    }
  }

  // Loads a drawing that must hold the slot tables.
  bool LoadWithTables(TJwwData& doc, const std::string& path, bool images) {
    if (!session_.Load(doc, path, images)) {
      outcome_.FileFailed(path, doc.LastFailure());
      return false;
    }
    if (doc.Header.Version < kSlotTablesVersion) {
      outcome_.FileFailed(path, kNoSlotTablesNotice);
      return false;
    }
    return true;
  }

  // The source's images are never needed, as in the window.
  bool LoadSource() { return LoadWithTables(source_, options_.source, false); }

  void ProcessDestination(const std::string& path) {
    TJwwData dest;
    if (!LoadWithTables(dest, path, true)) return;
    if (options_.dry_run) {
      const std::vector<int> colors =
          ChangingSlots(source_.SxfColors, dest, dest.SxfColors, selection_.ColorSlots);
      const std::vector<int> line_types =
          ChangingSlots(source_.SxfLineTypes, dest, dest.SxfLineTypes, selection_.LineTypeSlots);
      console_.out << path << ": would change " << SelectionText(colors, line_types) << '\n';
      return;
    }
    const ConvertResult result =
        ConvertDestination(source_, dest, path, selection_, !options_.no_backup);
    if (result.BackupFailed) {
      outcome_.FileFailed(path, FailureText(result.Reason) + "; the drawing was not changed");
      return;
    }
    if (!result.Saved) {
      outcome_.FileFailed(path, result.Reason);
      return;
    }
    console_.out << path << ": copied "
                 << SelectionText(selection_.ColorSlots, selection_.LineTypeSlots) << "; "
                 << BackupText(result) << '\n';
  }

  std::string BackupText(const ConvertResult& result) const {
    return result.BackupMade ? "backup " + result.BackupPath : "no backup";
  }

  const CopyOptions& options_;
  Console& console_;
  Outcome outcome_;
  ImageSession session_;
  TJwwData source_;
  SlotSelection selection_;
  std::vector<std::string> destinations_;  // one name per file
};

}  // namespace

int RunCopy(const CopyOptions& options, Console& console) {
  return CopyRun(options, console).Execute();
}

}  // namespace tessaly::cli
