// tessaly-cli copy SRC DST... [--colors SPEC] [--linetypes SPEC] [--no-backup]
// [--dry-run]: the window's conversion, after its confirmation, for each DST.
#include <bit>
#include <filesystem>
#include <sys/stat.h>

#include "cli/commands.h"
#include "cli/session.h"
#include "cli/slotspec.h"
#include "jww/convert.h"
#include "jww/slotrows.h"
#include "text/sjis.h"

namespace tessaly::cli {
namespace {

constexpr int kFirstUserSlot = 17;
constexpr int kLastColorSlot = 256;
constexpr int kLastLineTypeSlot = 32;
constexpr int32_t kSlotTablesVersion = 420;
// The window's notice for a drawing without slot tables.
constexpr const char* kVersionNotice =
    "このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません";

// Same file: the same file on disk when both exist, else the same normalised path.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code ec;
  auto normal = [&](const std::string& p) {
    return std::filesystem::absolute(p, ec).lexically_normal();
  };
  return normal(a) == normal(b);
}

bool SameDouble(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Names compare as the destination would hold them.
bool SameName(const JwwString& from, const JwwString& to) { return ToForm(from, to.form) == to; }

bool SameSlot(const TEntJwwColorExNo& a, const TEntJwwColorExNo& b) {
  return a.ScreenColor == b.ScreenColor && a.ScreenWidth == b.ScreenWidth &&
         SameName(a.Name, b.Name) && a.PrintColor == b.PrintColor &&
         a.PrintWidth == b.PrintWidth && SameDouble(a.PrintPointRadius, b.PrintPointRadius);
}

bool SameSlot(const TEntJwwLineTypeExNo& a, const TEntJwwLineTypeExNo& b) {
  for (size_t i = 0; i < a.Segments.size(); ++i) {
    if (!SameDouble(a.Segments[i], b.Segments[i])) return false;
  }
  return a.Pattern == b.Pattern && a.DotsPerUnit == b.DotsPerUnit && a.Pitch == b.Pitch &&
         a.PrintPitch == b.PrintPitch && SameName(a.Name, b.Name) &&
         a.SegmentCount == b.SegmentCount;
}

// The chosen slots whose settings differ between source and destination.
template <typename Slot>
std::vector<int> ChangingSlots(const std::vector<Slot>& source, const std::vector<Slot>& dest,
                               const std::vector<int>& chosen) {
  std::vector<int> changing;
  for (int s : chosen) {
    if (!SameSlot(source[s], dest[s])) changing.push_back(s);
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
    const SlotSpec colors =
        ParseSlotSpec(options_.colors, kFirstUserSlot, kLastColorSlot, "--colors");
    const SlotSpec line_types =
        ParseSlotSpec(options_.line_types, kFirstUserSlot, kLastLineTypeSlot, "--linetypes");
    if (colors.kind == SlotSpec::Kind::None && line_types.kind == SlotSpec::Kind::None) {
      throw UsageError("no slot chosen: give --colors or --linetypes (all, used or numbers)");
    }
    for (const std::string& dst : options_.destinations) {
      if (SameFile(options_.source, dst)) {
        throw UsageError(dst + ": is the same file as the source " + options_.source);
      }
    }
    if (!LoadSource()) return outcome_.ExitStatus();
    const SlotUsage usage = source_.AllSlotUsage();
    selection_.ColorSlots =
        ChosenSlots(colors, kFirstUserSlot, kLastColorSlot, ColorRows(source_, usage));
    selection_.LineTypeSlots = ChosenSlots(line_types, kFirstUserSlot, kLastLineTypeSlot,
                                           LineTypeRows(source_, usage));
    if (selection_.empty()) {
      throw UsageError("no slot chosen: the source uses none of the slots asked for");
    }
    const size_t count = options_.destinations.size();
    for (size_t i = 0; i < count; ++i) {
      if (count > 1 && console_.err_is_terminal) {
        PrintError(console_, "[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " +
                                 options_.destinations[i]);
      }
      ProcessDestination(options_.destinations[i]);
    }
    return outcome_.ExitStatus();
  }

 private:
  // Loads a drawing that must hold the slot tables.
  bool LoadWithTables(TJwwData& doc, const std::string& path, bool images) {
    if (!session_.Load(doc, path, images)) {
      outcome_.FileFailed(path, doc.LastError());
      return false;
    }
    if (doc.Header.Version < kSlotTablesVersion) {
      outcome_.FileFailed(path, kVersionNotice);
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
          ChangingSlots(source_.SxfColors, dest.SxfColors, selection_.ColorSlots);
      const std::vector<int> line_types =
          ChangingSlots(source_.SxfLineTypes, dest.SxfLineTypes, selection_.LineTypeSlots);
      console_.out << path << ": would change " << SelectionText(colors, line_types) << '\n';
      return;
    }
    const ConvertResult result =
        ConvertDestination(source_, dest, path, selection_, !options_.no_backup);
    if (!result.Saved) {
      outcome_.FileFailed(path, result.Error);
      return;
    }
    console_.out << path << ": copied "
                 << SelectionText(selection_.ColorSlots, selection_.LineTypeSlots) << "; "
                 << BackupText(result) << '\n';
  }

  std::string BackupText(const ConvertResult& result) const {
    if (options_.no_backup) return "no backup";
    if (result.BackupMade) return "backup " + result.BackupPath;
    return "the backup " + result.BackupPath + " could not be made";
  }

  const CopyOptions& options_;
  Console& console_;
  Outcome outcome_;
  ImageSession session_;
  TJwwData source_;
  SlotSelection selection_;
};

}  // namespace

int RunCopy(const CopyOptions& options, Console& console) {
  return CopyRun(options, console).Execute();
}

}  // namespace tessaly::cli
