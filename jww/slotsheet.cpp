/*
 * Turns a drawing's user slots into sheet text and sheet text back into a drawing that holds the
 * slots. Writing first builds neutral rows of key and text, which the CSV and JSON writers then
 * lay out in their own way. Reading goes the other way: the text becomes records, and a builder
 * checks each one and stores it in the table of its kind. The first fault throws with its
 * position, so a caller never receives a half-read sheet. The position of each name is kept, so
 * that a later check against a target string form can still point into the sheet.
 */
#include "jww/slotsheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "jww/sheetrecords.h"
#include "jww/slotbytes.h"
#include "jww/sheetfields.h"
#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

// Written before CSV only, so that spreadsheets recognise UTF-8; the reader drops it from either
// format.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kColorKind = "color";
constexpr const char* kLineTypeKind = "linetype";

// ---- writing ----

template <typename Slot>
std::vector<FieldText> RowCells(const char* kind, int slot, const Slot& written) {
  // Kind must stay first and slot second: JsonText picks rows by their front cell and starts its
  // output at cell 1.
  std::vector<FieldText> cells = {{"kind", kind}, {"slot", std::to_string(slot)}};
  for (FieldText& f : FieldTexts(written)) cells.push_back(std::move(f));
  return cells;
}

// Every slot as the drawing's save writes it: kind, slot, then its fields.
std::vector<std::vector<FieldText>> SheetRows(const TJwwData& drawing) {
  std::vector<std::vector<FieldText>> rows;
  // Without tables there is nothing to index, so the sheet becomes a CSV header alone or two empty
  // JSON arrays.
  if (!drawing.HasTables()) return rows;
  for (int s = kFirstUserSlot; s <= kLastColorSlot; ++s) {
    rows.push_back(RowCells(kColorKind, s, WrittenSlot(drawing.SxfColors[s], s, drawing.Form)));
  }
  for (int s = kFirstUserSlot; s <= kLastLineTypeSlot; ++s) {
    rows.push_back(
        RowCells(kLineTypeKind, s, WrittenSlot(drawing.SxfLineTypes[s], s, drawing.Form)));
  }
  return rows;
}

// Cells are placed by key, not by position, so a column that a row has no cell for stays empty and
// the commas still line up for both kinds of slot.
std::string CsvText(const std::vector<std::vector<FieldText>>& rows) {
  std::string text(kByteOrderMark);
  const std::vector<std::string>& columns = SheetColumns();
  for (size_t c = 0; c < columns.size(); ++c) text += (c ? "," : "") + columns[c];
  text += "\r\n";
  for (const std::vector<FieldText>& row : rows) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) text += ',';
      for (const FieldText& cell : row) {
        if (cell.Key == columns[c]) text += CsvField(cell.Text);
      }
    }
    text += "\r\n";
  }
  return text;
}

// A JSON number as written by JSON's own grammar; anything else becomes a string.
bool IsJsonNumber(std::string_view t) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  // The comma operator steps over the point before digits are required, so "1." is refused.
  if (i < t.size() && t[i] == '.' && !(++i, digits())) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

std::string JsonText(const std::vector<std::vector<FieldText>>& rows) {
  std::string text = "{\n";
  for (const char* kind : {kColorKind, kLineTypeKind}) {
    // Comparing pointers is enough here, since the loop runs over these same two constants.
    text += kind == kColorKind ? "  \"colors\": [" : ",\n  \"lineTypes\": [";
    bool first = true;
    for (const std::vector<FieldText>& row : rows) {
      if (row.front().Text != kind) continue;
      text += first ? "\n    {" : ",\n    {";
      first = false;
      for (size_t c = 1; c < row.size(); ++c) {
        const FieldText& cell = row[c];
        text += (c > 1 ? ", " : "") + JsonString(cell.Key) + ": ";
        // A name stays a string even when it looks like a number, such as "123".
        text += cell.Key != "name" && IsJsonNumber(cell.Text) ? cell.Text : JsonString(cell.Text);
      }
      text += "}";
    }
    text += "\n  ]";
  }
  return text + "\n}\n";
}

// ---- reading ----

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t more = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      more = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3, cp = b & 0x07;
    } else {
      return false;
    }
    // The last continuation byte is at i + more, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by the number of continuation bytes: a value below the least for its length is an
    // overlong form, as C0 80 is for 0. Surrogates and values above 0x10FFFF are refused too.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

bool IsKeyOf(const std::vector<std::string_view>& keys, std::string_view key) {
  for (std::string_view k : keys) {
    if (k == key) return true;
  }
  return false;
}

// Collects records into one sheet. Use it once: Add every record, then take the Result, which
// moves the sheet out.
class SheetBuilder {
 public:
  SheetBuilder() {
    // The tables must have their full size before the first Add, because AddSlot stores by slot
    // number.
    sheet_.Standard.SizeTables();
    sheet_.Standard.Header.Version = kNewestWritableVersion;
    sheet_.Standard.Form = StringForm::Unicode;
  }

  // Records of either format need a "kind" cell, since it alone selects the table, the field keys
  // and the highest slot number.
  void Add(const SheetRecord& record) {
    const SheetCell& kind_cell = Required(record, "kind");
    if (kind_cell.Text == kColorKind) {
      AddSlot(record, SlotKind::Color, sheet_.Standard.SxfColors, ColorFieldKeys(),
              kLastColorSlot, sheet_.Listed.ColorSlots);
    } else if (kind_cell.Text == kLineTypeKind) {
      AddSlot(record, SlotKind::LineType, sheet_.Standard.SxfLineTypes, LineTypeFieldKeys(),
              kLastLineTypeSlot, sheet_.Listed.LineTypeSlots);
    } else {
      FailAt(kind_cell.At, "kind", "\"" + kind_cell.Text + "\" is neither color nor linetype");
    }
  }

  SlotSheet Result() && {
    // Records may come in any order, but Listed promises ascending numbers.
    std::sort(sheet_.Listed.ColorSlots.begin(), sheet_.Listed.ColorSlots.end());
    std::sort(sheet_.Listed.LineTypeSlots.begin(), sheet_.Listed.LineTypeSlots.end());
    return std::move(sheet_);
  }

 private:
  static const SheetCell& Required(const SheetRecord& record, std::string_view key) {
    const SheetCell* cell = record.Find(key);
    if (!cell) FailAt(record.At, key, "the field is missing");
    return *cell;
  }

  int SlotNumber(const SheetRecord& record, int last) const {
    const SheetCell& cell = Required(record, "slot");
    int slot = 0;
    const std::string& t = cell.Text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), slot);
    // The whole cell must be consumed: "17x", " 17" and a number too large for int all fail here.
    // "-5" parses and is then refused by the range check.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
      FailAt(cell.At, "slot", "\"" + t + "\" is not a slot number");
    }
    if (slot < kFirstUserSlot || slot > last) {
      FailAt(cell.At, "slot", "unknown slot " + t + " (user slots are " +
                                  std::to_string(kFirstUserSlot) + " to " +
                                  std::to_string(last) + ")");
    }
    return slot;
  }

  template <typename Slot>
  void AddSlot(const SheetRecord& record, SlotKind kind, std::vector<Slot>& table,
               const std::vector<std::string_view>& keys, int last, std::vector<int>& listed) {
    const int slot = SlotNumber(record, last);
    // The kind is part of the key, so colour 17 and line type 17 can both be listed. On a repeat,
    // emplace leaves the old entry in place, which gives the message the first line.
    const auto [place, fresh] = first_lines_.emplace(std::make_pair(kind, slot), record.At.Line);
    if (!fresh) {
      FailAt(Required(record, "slot").At, "slot",
             "slot " + std::to_string(slot) + " is listed twice (first on line " +
                 std::to_string(place->second) + ")");
    }
    // Filled apart from the table and stored only after every check has passed.
    Slot value;
    for (std::string_view key : keys) {
      const SheetCell& cell = Required(record, key);
      // A name may be empty, while every other field of the kind needs a value.
      if (key == "name") {
        if (!IsUtf8(cell.Text)) FailAt(cell.At, key, "the name is not UTF-8 text");
        sheet_.NameCells[{kind, slot}] = cell.At;
      } else if (cell.Text.empty()) {
        FailAt(cell.At, key, "no value");
      }
      const std::string why = SetField(value, key, cell.Text);
      if (!why.empty()) FailAt(cell.At, key, why);
    }
    // A CSV row also carries the other kind's columns. They must be empty, so a value typed in the
    // wrong column is reported instead of being dropped.
    for (const SheetCell& cell : record.Cells) {
      if (cell.Key == "kind" || cell.Key == "slot" || IsKeyOf(keys, cell.Key)) continue;
      if (!cell.Text.empty()) {
        FailAt(cell.At, cell.Key,
               std::string("a ") + (kind == SlotKind::Color ? "colour" : "line-type") +
                   " slot has no such field; leave it empty");
      }
    }
    table[slot] = value;
    listed.push_back(slot);
  }

  SlotSheet sheet_;
  std::map<std::pair<SlotKind, int>, int> first_lines_;
};

}  // namespace

std::string PlacedText(SheetPosition at, std::string_view key, const std::string& what) {
  std::string where = "line " + std::to_string(at.Line) + ", column " + std::to_string(at.Column);
  if (!key.empty()) where += " (" + std::string(key) + ")";
  return where + ": " + what;
}

// Never returns; Required relies on this when it dereferences the cell after its null check.
void FailAt(SheetPosition at, std::string_view key, const std::string& what) {
  throw SheetError(PlacedText(at, key, what));
}

// Built on the first call and then shared. Both kinds have a "name" field, so it is taken from the
// colour keys and skipped among the line-type keys.
const std::vector<std::string>& SheetColumns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> c = {"kind", "slot"};
    for (std::string_view key : ColorFieldKeys()) c.emplace_back(key);
    for (std::string_view key : LineTypeFieldKeys()) {
      if (key != "name") c.emplace_back(key);
    }
    return c;
  }();
  return columns;
}

SheetFormat SheetFormatOfPath(std::string_view path) {
  constexpr std::string_view kJson = ".json";
  // Keeps the subtraction below from wrapping around on a path shorter than the extension.
  if (path.size() < kJson.size()) return SheetFormat::Csv;
  const std::string_view tail = path.substr(path.size() - kJson.size());
  for (size_t i = 0; i < kJson.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kJson[i]) return SheetFormat::Csv;
  }
  return SheetFormat::Json;
}

std::string WriteSlotSheet(const TJwwData& drawing, SheetFormat format) {
  const std::vector<std::vector<FieldText>> rows = SheetRows(drawing);
  return format == SheetFormat::Json ? JsonText(rows) : CsvText(rows);
}

SlotSheet ReadSlotSheet(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  // Leading blanks do not hide the "{". Empty or blank text has no first character and goes to the
  // CSV reader.
  const size_t first = text.find_first_not_of(" \t\r\n");
  const bool json = first != std::string_view::npos && text[first] == '{';
  SheetBuilder builder;
  for (const SheetRecord& record : json ? JsonRecords(text) : CsvRecords(text)) {
    builder.Add(record);
  }
  return std::move(builder).Result();
}

std::optional<std::pair<SlotKind, int>> FirstNameThatDoesNotFit(const TJwwData& standard,
                                                                const SlotSelection& chosen,
                                                                StringForm form) {
  for (int s : chosen.ColorSlots) {
    // Numbers outside the user range are skipped before they can index the table. The tables
    // themselves must already have their full size.
    if (s < kFirstUserSlot || s > kLastColorSlot) continue;
    if (LosesCharacters(standard.SxfColors[s].Name, form)) return {{SlotKind::Color, s}};
  }
  for (int s : chosen.LineTypeSlots) {
    if (s < kFirstUserSlot || s > kLastLineTypeSlot) continue;
    if (LosesCharacters(standard.SxfLineTypes[s].Name, form)) return {{SlotKind::LineType, s}};
  }
  return std::nullopt;
}

std::string NameThatDoesNotFit(const SlotSheet& sheet, const SlotSelection& chosen,
                               StringForm form) {
  const auto slot = FirstNameThatDoesNotFit(sheet.Standard, chosen, form);
  if (!slot) return {};
  const auto [kind, number] = *slot;
  const JwwString& name = kind == SlotKind::Color ? sheet.Standard.SxfColors[number].Name
                                                  : sheet.Standard.SxfLineTypes[number].Name;
  const auto cell = sheet.NameCells.find(*slot);
  const SheetPosition at = cell == sheet.NameCells.end() ? SheetPosition{} : cell->second;
  return PlacedText(at, "name",
                    "\"" + ToUtf8(name) + "\" cannot be written in a " +
                        (form == StringForm::ShiftJis ? "Shift-JIS" : "Unicode") + " drawing");
}

}  // namespace tessaly
