// A slot sheet's text taken apart into records of keyed cells with their places,
// before any cell is given a meaning: the CSV and JSON readers produce them, the
// sheet reader (slotsheet.cpp) checks and reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jww/slotsheet.h"

namespace tessaly {

struct SheetCell {
  std::string Key;
  std::string Text;  // UTF-8; a JSON number as it is written
  SheetPosition At;
};

struct SheetRecord {
  SheetPosition At;  // where the row or object starts
  std::vector<SheetCell> Cells;
  const SheetCell* Find(std::string_view key) const {
    for (const SheetCell& c : Cells) {
      if (c.Key == key) return &c;
    }
    return nullptr;
  }
};

// "line 5, column 4 (pitch): <what>"; FailAt raises it as a SheetError.
std::string PlacedText(SheetPosition at, std::string_view key, const std::string& what);
[[noreturn]] void FailAt(SheetPosition at, std::string_view key, const std::string& what);

// The columns of a CSV sheet, in the order they are written.
const std::vector<std::string>& SheetColumns();

// Raise SheetError for text that is no CSV or JSON of the sheet's shape. CSV: the
// header row must hold every column of SheetColumns() once and nothing else; each
// record then has one cell per column. JSON: each object gets a "kind" cell from the
// list it stands in.
std::vector<SheetRecord> CsvRecords(std::string_view text);
std::vector<SheetRecord> JsonRecords(std::string_view text);

// A CSV field, quoted when it has to be.
std::string CsvField(std::string_view text);
// A JSON string literal.
std::string JsonString(std::string_view text);

}  // namespace tessaly
