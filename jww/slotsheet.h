// Slot sheets: the 240 user colour slots and 16 user line-type slots of a drawing as a
// text file that an office reviews and edits in a spreadsheet (CSV, UTF-8 with a
// byte-order mark) or keeps as JSON. A sheet stands wherever a standard drawing can.
//
// CSV: a header row, then one row per slot: kind ("color" or "linetype"), slot, name,
// then the fields of the slot records (slotfields.h); a colour row leaves the
// line-type columns empty and the other way round. JSON: {"colors": [{"slot": 17,
// "name": ..., ...}], "lineTypes": [...]} with the same keys.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "jww/convert.h"  // SlotSelection
#include "jww/jwwunit.h"
#include "jww/slotdiff.h"  // SlotKind

namespace tessaly {

enum class SheetFormat { Csv, Json };

// ".json" (any case) is JSON; every other name CSV.
SheetFormat SheetFormatOfPath(std::string_view path);

// The user slots of a drawing as its save writes them (generated names for blank
// ones, print colours as the screen colours...), so that a sheet exported, copied
// into a drawing and exported again comes out the same.
std::string WriteSlotSheet(const TJwwData& drawing, SheetFormat format);

// Where a cell of a sheet stands: line and column from 1 (CSV: the field's number;
// JSON: the character in the line).
struct SheetPosition {
  int Line = 0;
  int Column = 0;
};

// A sheet that cannot be read; what() names the line and column.
class SheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SlotSheet {
  // A drawing that holds the sheet's slots (version 7.00, names as Unicode), so that
  // the sheet can stand where a standard drawing does. Slots the sheet does not list
  // are empty.
  TJwwData Standard;
  SlotSelection Listed;  // the slots the sheet lists, ascending
  std::map<std::pair<SlotKind, int>, SheetPosition> NameCells;
};

// Reads a sheet from its text (JSON when it starts with "{", else CSV; a UTF-8
// byte-order mark is skipped). Raises SheetError for a missing or unknown column, a
// value that is no number or out of range, an empty value, an unknown slot number, a
// slot listed twice, a name that is not UTF-8, or JSON that is malformed.
SlotSheet ReadSlotSheet(std::string_view text);

// The first chosen slot of `standard` whose name a drawing of string form `form`
// cannot hold without losing characters; none when every name fits.
std::optional<std::pair<SlotKind, int>> FirstNameThatDoesNotFit(const TJwwData& standard,
                                                                const SlotSelection& chosen,
                                                                StringForm form);

// Empty when every chosen slot's name fits a drawing of string form `form`; otherwise
// "line L, column C (name): ..." for the first that does not (a Shift-JIS drawing
// cannot hold 「한국」).
std::string NameThatDoesNotFit(const SlotSheet& sheet, const SlotSelection& chosen,
                               StringForm form);

}  // namespace tessaly
