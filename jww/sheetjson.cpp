// JSON for slot sheets: a small reader that keeps the line and column of every value,
// so that an error names where it stands.
#include <cstdint>
#include <cstdio>

#include "jww/sheetrecords.h"

namespace tessaly {
namespace {

struct Member;

// One parsed value with its children inside it; kind tells which of text, members and items is
// filled.
struct Value {
  enum class Kind { Object, Array, String, Number, Literal } kind = Kind::Literal;
  std::string text;  // a string decoded; a number or literal as written
  SheetPosition at;
  // A vector may hold a type declared but not yet defined; a pair may not, which
  // clang holds to.
  std::vector<Member> members;
  std::vector<Value> items;
};

struct Member {
  SheetCell key;  // its Text unused
  Value value;
};

// A recursive descent over the text: each parse method starts with pos_ at its part and leaves it
// just past the end of that part. The first error ends the reading, as Fail does not return.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  Value Document() {
    Value v = Parse(0);
    SkipSpace();
    if (pos_ < text_.size()) Fail("text after the end of the document");
    return v;
  }

 private:
  // Caps the recursion of Parse, ParseObject and ParseArray, and so the stack that nested input
  // can use up; the outermost value is depth 0.
  static constexpr int kDeepest = 64;

  [[noreturn]] void Fail(const std::string& what) const { FailAt(Here(), "", what); }
  // The column counts bytes from the start of the line, beginning at 1.
  SheetPosition Here() const { return {line_, static_cast<int>(pos_ - line_start_) + 1}; }

  // The one place that counts lines, which is enough because ParseString refuses a raw line break.
  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        line_start_ = pos_ + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++pos_;
    }
  }

  // Skips space first, so it serves only between tokens; strings and numbers read text_ directly,
  // where a space matters.
  char Peek() {
    SkipSpace();
    if (pos_ >= text_.size()) Fail("the document ends too early");
    return text_[pos_];
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  Value Parse(int depth) {
    if (depth > kDeepest) Fail("nested too deeply");
    const char c = Peek();
    Value v;
    // Taken after Peek has skipped the space, so that it names the value itself.
    v.at = Here();
    if (c == '{') {
      v.kind = Value::Kind::Object;
      ParseObject(v, depth);
    } else if (c == '[') {
      v.kind = Value::Kind::Array;
      ParseArray(v, depth);
    } else if (c == '"') {
      v.kind = Value::Kind::String;
      v.text = ParseString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Value::Kind::Number;
      v.text = ParseNumber();
    } else {
      v.kind = Value::Kind::Literal;
      // Only the start is compared: in "nullx" the x is left over and refused by whoever reads on.
      for (std::string_view word : {"true", "false", "null"}) {
        if (text_.substr(pos_, word.size()) == word) {
          v.text = word;
          pos_ += word.size();
          return v;
        }
      }
      Fail("a value expected");
    }
    return v;
  }

  void ParseObject(Value& v, int depth) {
    Expect('{');
    if (Peek() == '}') {
      ++pos_;
      return;
    }
    // After a comma a key must follow, so {"a":1,} is refused. Repeated keys are kept here, in
    // order; AddSlotObjects refuses them within a slot.
    while (true) {
      if (Peek() != '"') Fail("a key in quotes expected");
      SheetCell key{{}, {}, Here()};
      key.Key = ParseString();
      Expect(':');
      v.members.push_back(Member{std::move(key), Parse(depth + 1)});
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      Expect('}');
      return;
    }
  }

  void ParseArray(Value& v, int depth) {
    Expect('[');
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    while (true) {
      v.items.push_back(Parse(depth + 1));
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      Expect(']');
      return;
    }
  }

  // Checks the form but keeps the characters, so 1.50 stays "1.50" and no precision is lost here.
  std::string ParseNumber() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      // Each run of digits needs at least one, so "-", "1." and "1e" fail.
      if (pos_ == from) Fail("a digit expected");
    };
    if (text_[pos_] == '-') ++pos_;
    digits();
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      digits();
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      digits();
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  uint32_t Hex4() {
    if (pos_ + 4 > text_.size()) Fail("\\u needs four hex digits");
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') unit |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') unit |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') unit |= static_cast<uint32_t>(c - 'A' + 10);
      else Fail("\\u needs four hex digits");
    }
    return unit;
  }

  // One to four bytes by size: U+00E9 becomes C3 A9. Escaped hands over no surrogates and nothing
  // above U+10FFFF, so four bytes are enough.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  uint32_t Escaped() {
    if (pos_ >= text_.size()) Fail("the string is not closed");
    const char c = text_[pos_++];
    switch (c) {
      case '"': case '\\': case '/': return static_cast<uint8_t>(c);
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'u': break;
      default: Fail(std::string("unknown escape \\") + c);
    }
    uint32_t unit = Hex4();
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (text_.substr(pos_, 2) != "\\u") Fail("a lone surrogate in \\u");
      pos_ += 2;
      const uint32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail("a lone surrogate in \\u");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      Fail("a lone surrogate in \\u");
    }
    return unit;
  }

  std::string ParseString() {
    ++pos_;  // the opening quote
    std::string out;
    while (true) {
      // The line break is tested before it is taken, so the error names the line the string stands
      // on.
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("the string is not closed");
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (c == '\\') {
        AppendUtf8(out, Escaped());
      } else if (static_cast<uint8_t>(c) < 0x20) {
        Fail("a control character inside a string");
      } else {
        out += c;
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
};

// Turns each object of one list into a record whose first cell is the kind, taken from the list
// rather than the object. Field names are not checked against the known ones here.
void AddSlotObjects(const Value& list, const char* kind, std::vector<SheetRecord>& records) {
  if (list.kind != Value::Kind::Array) FailAt(list.at, "", "a list of slots expected");
  for (const Value& item : list.items) {
    if (item.kind != Value::Kind::Object) FailAt(item.at, "", "a slot object expected");
    SheetRecord record{item.at, {{"kind", kind, item.at}}};
    for (const auto& [key, value] : item.members) {
      // Tested before Find, which would otherwise meet the cell added above and call the field a
      // repeat.
      if (key.Key == "kind") FailAt(key.At, key.Key, "unknown field");
      if (record.Find(key.Key)) FailAt(key.At, key.Key, "the field appears twice");
      if (value.kind != Value::Kind::String && value.kind != Value::Kind::Number) {
        FailAt(value.at, key.Key, "a number or a text expected");
      }
      // Numbers and strings end up alike, so 5 and "5" give the same cell text; true, false, null
      // and nested values were refused above.
      record.Cells.push_back({key.Key, value.text, value.at});
    }
    records.push_back(std::move(record));
  }
}

}  // namespace

// Both lists are optional and are taken in the order they stand, so {} gives no records and no
// error.
std::vector<SheetRecord> JsonRecords(std::string_view text) {
  const Value document = JsonReader(text).Document();
  if (document.kind != Value::Kind::Object) {
    FailAt(document.at, "", "an object with \"colors\" and \"lineTypes\" expected");
  }
  std::vector<SheetRecord> records;
  for (const auto& [key, value] : document.members) {
    if (key.Key == "colors") {
      AddSlotObjects(value, "color", records);
    } else if (key.Key == "lineTypes") {
      AddSlotObjects(value, "linetype", records);
    } else {
      FailAt(key.At, key.Key, "unknown list (colors and lineTypes are known)");
    }
  }
  return records;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, the bytes of UTF-8 text beyond ASCII are negative and would pass for
    // control characters; as unsigned values they are copied unchanged.
    const auto u = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace tessaly
