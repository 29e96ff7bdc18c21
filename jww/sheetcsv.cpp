// CSV as spreadsheets write it: fields separated by commas, quoted with '"' when they
// hold a comma, a quote or a line break (a quote doubled inside), lines ended by CRLF
// or LF.
#include <set>

#include "jww/sheetrecords.h"

namespace tessaly {
namespace {

struct Field {
  std::string Text;
  SheetPosition At;
};

// Reads the text in one pass, with pos_ on the next unread character. A field's position holds its
// line and its number in the row, not a character column, so an error points at a cell.
class CsvTokenizer {
 public:
  explicit CsvTokenizer(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The fields of the next row; an empty line gives no fields.
  std::vector<Field> Row(SheetPosition& row_at) {
    std::vector<Field> fields;
    row_at = {line_, 1};
    if (AtLineEnd()) {
      SkipLineEnd();
      return fields;
    }
    // A comma promises one more field, even at the end of the text: "a," gives "a" and an empty
    // field.
    while (true) {
      fields.push_back(OneField(static_cast<int>(fields.size()) + 1));
      if (AtEnd()) break;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      // OneField stops only at a comma, a line break or the end, so what stands here is a line
      // break.
      SkipLineEnd();
      break;
    }
    return fields;
  }

 private:
  bool AtLineEnd() const { return AtEnd() || text_[pos_] == '\n' || text_[pos_] == '\r'; }

  void SkipLineEnd() {
    if (!AtEnd() && text_[pos_] == '\r') ++pos_;
    if (!AtEnd() && text_[pos_] == '\n') ++pos_;
    ++line_;
  }

  Field OneField(int column) {
    Field f{{}, {line_, column}};
    if (AtEnd() || text_[pos_] != '"') {
      while (!AtEnd() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
        f.Text += text_[pos_++];
      }
      // A field holding a quote must be quoted as a whole, so a"b without quotes around it is
      // refused.
      if (f.Text.find('"') != std::string::npos) {
        FailAt(f.At, "", "a quote inside a field that does not start with one");
      }
      return f;
    }
    ++pos_;  // the opening quote
    while (true) {
      if (AtEnd()) FailAt(f.At, "", "a quoted field is not closed");
      const char c = text_[pos_++];
      if (c == '"') {
        if (!AtEnd() && text_[pos_] == '"') {
          f.Text += '"';
          ++pos_;
          continue;
        }
        break;
      }
      // Only LF is counted, so a CRLF inside the quotes moves the line on by one, not two.
      if (c == '\n') ++line_;
      f.Text += c;
    }
    if (!AtEnd() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
      // The field may have run over several lines, so the error takes the line where the quotes
      // closed, not the one in f.At.
      FailAt({line_, column}, "", "text after the closing quote of a field");
    }
    return f;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Checks that the header names each of SheetColumns() exactly once, in whatever order. The keys
// come back in the header's order, which is how CsvRecords pairs them with the fields of a row.
std::vector<std::string> HeaderKeys(const std::vector<Field>& header) {
  std::set<std::string> known(SheetColumns().begin(), SheetColumns().end());
  std::set<std::string> seen;
  std::vector<std::string> keys;
  for (const Field& f : header) {
    if (!known.count(f.Text)) FailAt(f.At, "", "unknown column \"" + f.Text + "\"");
    if (!seen.insert(f.Text).second) FailAt(f.At, "", "the column " + f.Text + " appears twice");
    keys.push_back(f.Text);
  }
  for (const std::string& column : SheetColumns()) {
    if (!seen.count(column)) {
      // A missing column is reported one place past the last one: a header of five keys gives
      // column 6.
      FailAt({header.empty() ? 1 : header.front().At.Line, static_cast<int>(keys.size()) + 1},
             "", "the column " + column + " is missing");
    }
  }
  return keys;
}

}  // namespace

std::vector<SheetRecord> CsvRecords(std::string_view text) {
  CsvTokenizer tokenizer(text);
  std::vector<std::string> keys;
  std::vector<SheetRecord> records;
  while (!tokenizer.AtEnd()) {
    SheetPosition row_at;
    const std::vector<Field> fields = tokenizer.Row(row_at);
    if (fields.empty()) continue;
    if (keys.empty()) {
      keys = HeaderKeys(fields);
      continue;
    }
    if (fields.size() != keys.size()) {
      FailAt(row_at, "", std::to_string(fields.size()) + " fields where the header has " +
                             std::to_string(keys.size()));
    }
    SheetRecord record{row_at, {}};
    for (size_t i = 0; i < fields.size(); ++i) {
      record.Cells.push_back({keys[i], fields[i].Text, fields[i].At});
    }
    records.push_back(std::move(record));
  }
  if (keys.empty()) FailAt({1, 1}, "", "the sheet is empty (no header row)");
  return records;
}

std::string CsvField(std::string_view text) {
  // A space at either end calls for quotes too; front() and back() need the empty test before
  // them.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' '))) {
    return std::string(text);
  }
  std::string quoted = "\"";
  // OneField undoes the doubling: 3" goes out as "3""" and comes back as 3".
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace tessaly
