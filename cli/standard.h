// The STANDARD of audit and copy: a drawing, or a slot sheet (.csv or .json) that
// stands for one; and the slots chosen from it.
#pragma once

#include <optional>
#include <string>

#include "cli/report.h"
#include "cli/slotchoice.h"
#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "jww/slotsheet.h"

namespace tessaly::cli {

struct Standard {
  std::string Path;
  TJwwData Drawing;  // the drawing, or the one the sheet stands for
  std::optional<SlotSheet> Sheet;
};

// A path ending in .csv or .json (any case) names a sheet.
bool IsSheetPath(const std::string& path);

// Loads the standard (a drawing without its images); raises UsageError for a sheet
// that cannot be read (naming line and column) and returns false, with the failure
// reported, for a drawing that cannot.
bool LoadStandard(const std::string& path, Standard& standard, Outcome& outcome);

// The chosen slots. From a sheet: "all" takes the slots it lists, numbers must be
// among them and "used" means nothing (a sheet records no uses): UsageError.
SlotSelection ChooseSlots(const Standard& standard, const SlotChoice& colors,
                          const SlotChoice& line_types);

}  // namespace tessaly::cli
