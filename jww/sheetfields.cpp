/*
 * Turns the fields of colour and line-type slots into text and reads them back, through one table
 * per slot type. Each entry pairs a key with a function that writes the field and one that parses
 * it, so the key lists, FieldTexts and SetField agree in names and order. The parsers hand back an
 * empty string when they take a text and the reason when they refuse it, and SetField passes that
 * on.
 */
#include "jww/sheetfields.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>

#include "text/sjis.h"

namespace tessaly {
namespace {

// ---- values to text ----

std::string NumberText(int32_t value) { return std::to_string(value); }

// The shortest form needs at most 24 characters, so the buffer is large enough; to_chars adds no
// closing zero, hence the end taken from result.ptr.
std::string DoubleText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Red is the lowest byte.
std::string ColorText(int32_t value) {
  // Only 24-bit values fit the RGB form: 255 gives RGB(255,0,0), while -1 and 16777216 stay
  // numbers, so no bits are lost and ParseColor reads either form back.
  if (value < 0 || value > 0xFFFFFF) return NumberText(value);
  return "RGB(" + std::to_string(value & 0xFF) + "," + std::to_string((value >> 8) & 0xFF) +
         "," + std::to_string((value >> 16) & 0xFF) + ")";
}

std::string PatternText(int32_t value) {
  char buffer[16];
  // The cast prints the 32 bits as they are, so -1 becomes 0xFFFFFFFF; ten characters and the
  // closing zero fit the buffer.
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
  return buffer;
}

// ---- text to values; each returns why the text is refused, or nothing ----

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole text must be used up: for "12.5" from_chars stops at the point and the text is
// refused. from_chars takes neither leading spaces nor a plus, so both are removed first.
template <typename Number>
bool ParseWhole(std::string_view text, Number& value, int base = 10) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string ParseInt32(std::string_view text, int32_t& value) {
  // Parsed in 64 bits so that 3000000000 is told apart from text that is no number and gets the
  // range message. Beyond 64 bits from_chars itself fails and the first message is given.
  int64_t wide = 0;
  if (!ParseWhole(text, wide)) return Quoted(text) + " is not a whole number";
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    return Quoted(text) + " is out of range (-2147483648 to 2147483647)";
  }
  value = static_cast<int32_t>(wide);
  return {};
}

std::string ParseDouble(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return Quoted(text) + " is not a number";
  }
  return {};
}

// "RGB(r,g,b)" with each part 0..255, or a plain int32.
std::string ParseColor(std::string_view text, int32_t& value) {
  const std::string_view t = Trim(text);
  if (t.size() < 4 || (t.substr(0, 4) != "RGB(" && t.substr(0, 4) != "rgb(")) {
    return ParseInt32(t, value);
  }
  // This also refuses a bare "RGB(", so t has at least five characters when t.size() - 5 is taken
  // below.
  if (t.back() != ')') return Quoted(text) + " is not a colour such as RGB(255,0,0)";
  std::string_view parts = t.substr(4, t.size() - 5);
  int32_t rgb = 0;
  // One part per turn, red in the lowest byte. A comma must follow the first two parts and not the
  // third, so two or four parts are refused. RGB(1,2,3) gives 1 + 2 * 256 + 3 * 65536 = 197121.
  for (int shift = 0; shift <= 16; shift += 8) {
    const size_t comma = parts.find(',');
    if ((comma == std::string_view::npos) != (shift == 16)) {
      return Quoted(text) + " is not a colour such as RGB(255,0,0)";
    }
    int part = 0;
    const std::string_view item = parts.substr(0, comma);
    if (!ParseWhole(item, part)) return Quoted(text) + " is not a colour such as RGB(255,0,0)";
    if (part < 0 || part > 255) {
      return Quoted(text) + ": " + std::string(Trim(item)) + " is out of range (0 to 255)";
    }
    rgb |= part << shift;
    if (comma != std::string_view::npos) parts.remove_prefix(comma + 1);
  }
  // Stored only once the three parts are good, so a refused colour leaves the slot's value as it
  // was.
  value = rgb;
  return {};
}

// "0xC3C3C3C3" (the 32 bits as they are) or a plain int32.
std::string ParsePattern(std::string_view text, int32_t& value) {
  const std::string_view t = Trim(text);
  if (t.size() < 2 || t[0] != '0' || (t[1] != 'x' && t[1] != 'X')) return ParseInt32(t, value);
  uint32_t bits = 0;
  // Ten characters are 0x and eight digits, which fill 32 bits. The digits are parsed unsigned, as
  // 0xC3C3C3C3 is over the int32 range; the cast then keeps its bits as -1010580541.
  if (t.size() > 10 || !ParseWhole(t.substr(2), bits, 16)) {
    return Quoted(text) + " is not a pattern such as 0xC3C3C3C3";
  }
  value = static_cast<int32_t>(bits);
  return {};
}

std::string ParseName(std::string_view text, JwwString& name) {
  name = FromUtf8(text, StringForm::Unicode);
  return {};
}

// ---- the field tables ----

template <typename Slot>
struct Field {
  // A view, handed on in FieldText and the key lists, so it must point at text that lives as long
  // as the program; the tables use literals.
  std::string_view Key;
  std::function<std::string(const Slot&)> Get;
  std::function<std::string(Slot&, std::string_view)> Set;
};

// Builds the entry for a plain member: the pointer to member is captured and applied to whichever
// slot Get or Set is given.
template <typename Slot, typename Member>
Field<Slot> MakeField(std::string_view key, Member Slot::*member,
                      std::string (*text)(Member),
                      std::string (*parse)(std::string_view, Member&)) {
  return {key, [member, text](const Slot& s) { return text(s.*member); },
          [member, parse](Slot& s, std::string_view t) { return parse(t, s.*member); }};
}

template <typename Slot>
Field<Slot> NameField() {
  return {"name", [](const Slot& s) { return ToUtf8(s.Name); },
          [](Slot& s, std::string_view t) { return ParseName(t, s.Name); }};
}

const std::vector<Field<TEntJwwColorExNo>>& ColorFields() {
  using C = TEntJwwColorExNo;
  static const std::vector<Field<C>> fields = {
      NameField<C>(),
      MakeField<C, int32_t>("screenColor", &C::ScreenColor, ColorText, ParseColor),
      MakeField<C, int32_t>("screenWidth", &C::ScreenWidth, NumberText, ParseInt32),
      MakeField<C, int32_t>("printColor", &C::PrintColor, ColorText, ParseColor),
      MakeField<C, int32_t>("printWidth", &C::PrintWidth, NumberText, ParseInt32),
      MakeField<C, double>("printPointRadius", &C::PrintPointRadius, DoubleText, ParseDouble),
  };
  return fields;
}

// A pointer to member cannot name one element of Segments, so the index is captured instead; index
// 0 is "segment1".
Field<TEntJwwLineTypeExNo> SegmentField(std::string_view key, size_t index) {
  using L = TEntJwwLineTypeExNo;
  return {key, [index](const L& s) { return DoubleText(s.Segments[index]); },
          [index](L& s, std::string_view t) { return ParseDouble(t, s.Segments[index]); }};
}

const std::vector<Field<TEntJwwLineTypeExNo>>& LineTypeFields() {
  using L = TEntJwwLineTypeExNo;
  static const std::vector<Field<L>> fields = [] {
    std::vector<Field<L>> f = {
        NameField<L>(),
        MakeField<L, int32_t>("pattern", &L::Pattern, PatternText, ParsePattern),
        MakeField<L, int32_t>("dotsPerUnit", &L::DotsPerUnit, NumberText, ParseInt32),
        MakeField<L, int32_t>("pitch", &L::Pitch, NumberText, ParseInt32),
        MakeField<L, int32_t>("printPitch", &L::PrintPitch, NumberText, ParseInt32),
        MakeField<L, int32_t>("segmentCount", &L::SegmentCount, NumberText, ParseInt32),
    };
    static constexpr std::string_view kSegmentKeys[] = {
        "segment1", "segment2", "segment3", "segment4", "segment5",
        "segment6", "segment7", "segment8", "segment9", "segment10"};
    for (size_t i = 0; i < std::size(kSegmentKeys); ++i) {
      f.push_back(SegmentField(kSegmentKeys[i], i));
    }
    return f;
  }();
  return fields;
}

template <typename Slot>
std::vector<std::string_view> KeysOf(const std::vector<Field<Slot>>& fields) {
  std::vector<std::string_view> keys;
  for (const Field<Slot>& f : fields) keys.push_back(f.Key);
  return keys;
}

// Goes through the table in the same order as KeysOf, so the text at place i belongs to the key at
// place i.
template <typename Slot>
std::vector<FieldText> TextsOf(const std::vector<Field<Slot>>& fields, const Slot& slot) {
  std::vector<FieldText> texts;
  for (const Field<Slot>& f : fields) texts.push_back({f.Key, f.Get(slot)});
  return texts;
}

// Keys match exactly, case included; an unknown key changes nothing and is named in the reason.
template <typename Slot>
std::string SetOne(const std::vector<Field<Slot>>& fields, Slot& slot, std::string_view key,
                   std::string_view text) {
  for (const Field<Slot>& f : fields) {
    if (f.Key == key) return f.Set(slot, text);
  }
  return "no field " + std::string(key);
}

}  // namespace

const std::vector<std::string_view>& ColorFieldKeys() {
  static const std::vector<std::string_view> keys = KeysOf(ColorFields());
  return keys;
}

const std::vector<std::string_view>& LineTypeFieldKeys() {
  static const std::vector<std::string_view> keys = KeysOf(LineTypeFields());
  return keys;
}

std::vector<FieldText> FieldTexts(const TEntJwwColorExNo& slot) {
  return TextsOf(ColorFields(), slot);
}
std::vector<FieldText> FieldTexts(const TEntJwwLineTypeExNo& slot) {
  return TextsOf(LineTypeFields(), slot);
}

std::string SetField(TEntJwwColorExNo& slot, std::string_view key, std::string_view text) {
  return SetOne(ColorFields(), slot, key, text);
}
std::string SetField(TEntJwwLineTypeExNo& slot, std::string_view key, std::string_view text) {
  return SetOne(LineTypeFields(), slot, key, text);
}

}  // namespace tessaly
