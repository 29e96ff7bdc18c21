// The fields of one slot that a copy changes, compared as the save writes them.
#include "jww/slotfields.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "jww/slotbytes.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

// The shortest decimal text that reads back as the same double.
std::string NumberText(double value) {
  // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
  // so 32 always suffice and the error code needs no check. to_chars writes no terminator, hence
  // the string is built from the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Shown as unsigned, so -1 becomes "0xFFFFFFFF". The text is always ten characters, which fits the
// buffer with its terminator.
std::string PatternText(int32_t pattern) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(pattern));
  return text;
}

// The segments that mean something: as many as the count says, and any non-zero one
// beyond it (the file holds all ten, so a difference there is a difference).
std::string SegmentsText(const TEntJwwLineTypeExNo& t) {
  // A negative count is taken as 0; cast directly, it would become a huge size.
  size_t shown = t.SegmentCount > 0 ? static_cast<size_t>(t.SegmentCount) : 0;
  for (size_t s = 0; s < t.Segments.size(); ++s) {
    // With a count of 2 and a non-zero fifth segment, `shown` becomes 5 and the zeros between are
    // printed too. Testing the bits makes -0.0 count as non-zero, in line with Same.
    if (std::bit_cast<uint64_t>(t.Segments[s]) != 0 && s >= shown) shown = s + 1;
  }
  // A count read from a file may exceed the array, so it is cut to the number of stored segments
  // before the loop indexes them.
  if (shown > t.Segments.size()) shown = t.Segments.size();
  std::string text;
  for (size_t s = 0; s < shown; ++s) {
    if (s) text += ' ';
    text += NumberText(t.Segments[s]);
  }
  return text;
}

// Compares bit for bit, as the file's bytes do (0.0 and -0.0 differ there).
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool Same(int32_t a, int32_t b) { return a == b; }
bool Same(const JwwString& a, const JwwString& b) { return a == b; }

// Collects differences in the order of the calls, which is therefore the order of the fields in
// the result. Take moves the list out, so it comes last.
class Differences {
 public:
  template <typename Value, typename Format>
  void Compare(SlotField field, const Value& before, const Value& after, Format format) {
    // The values are formatted only when they differ, so equal fields cost no text.
    if (!Same(before, after)) list_.push_back({field, format(before), format(after)});
  }
  void Add(SlotField field, std::string before, std::string after) {
    list_.push_back({field, std::move(before), std::move(after)});
  }
  std::vector<FieldDifference> Take() && { return std::move(list_); }

 private:
  std::vector<FieldDifference> list_;
};

std::string IntegerText(int32_t v) { return std::to_string(v); }
std::string NameText(const JwwString& name) { return ToUtf8(name); }

}  // namespace

// Red is the lowest byte: 0x0000FF gives "RGB(255, 0, 0)" and 0xFF0000 gives "RGB(0, 0, 255)". The
// top byte is not shown.
std::string RgbText(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  return "RGB(" + std::to_string(c & 0xFF) + ", " + std::to_string((c >> 8) & 0xFF) + ", " +
         std::to_string((c >> 16) & 0xFF) + ")";
}

// Both slots pass through the write rules under the same number and form before they are compared,
// so fields that differ only as stored do not appear. `present` supplies the Before texts and
// `incoming` the After texts; an empty list means no field differs.
std::vector<FieldDifference> DifferingFields(const TEntJwwColorExNo& present,
                                             const TEntJwwColorExNo& incoming, int number,
                                             StringForm form) {
  const TEntJwwColorExNo a = WrittenSlot(present, number, form);
  const TEntJwwColorExNo b = WrittenSlot(incoming, number, form);
  Differences d;
  d.Compare(SlotField::Name, a.Name, b.Name, NameText);
  d.Compare(SlotField::ScreenColor, a.ScreenColor, b.ScreenColor, RgbText);
  d.Compare(SlotField::ScreenWidth, a.ScreenWidth, b.ScreenWidth, IntegerText);
  d.Compare(SlotField::PrintColor, a.PrintColor, b.PrintColor, RgbText);
  d.Compare(SlotField::PrintWidth, a.PrintWidth, b.PrintWidth, IntegerText);
  d.Compare(SlotField::PrintPointRadius, a.PrintPointRadius, b.PrintPointRadius, NumberText);
  return std::move(d).Take();
}

// Works like the colour version, except that the segments are reported together as one field
// instead of one by one.
std::vector<FieldDifference> DifferingFields(const TEntJwwLineTypeExNo& present,
                                             const TEntJwwLineTypeExNo& incoming, int number,
                                             StringForm form) {
  const TEntJwwLineTypeExNo a = WrittenSlot(present, number, form);
  const TEntJwwLineTypeExNo b = WrittenSlot(incoming, number, form);
  Differences d;
  d.Compare(SlotField::Name, a.Name, b.Name, NameText);
  d.Compare(SlotField::Pattern, a.Pattern, b.Pattern, PatternText);
  d.Compare(SlotField::DotsPerUnit, a.DotsPerUnit, b.DotsPerUnit, IntegerText);
  d.Compare(SlotField::Pitch, a.Pitch, b.Pitch, IntegerText);
  d.Compare(SlotField::PrintPitch, a.PrintPitch, b.PrintPitch, IntegerText);
  d.Compare(SlotField::SegmentCount, a.SegmentCount, b.SegmentCount, IntegerText);
  bool segments_same = true;
  // Every stored segment is compared, whatever the count says. Slots with counts 2 and 4 but
  // identical segments report only the count.
  for (size_t s = 0; s < a.Segments.size(); ++s) {
    segments_same = segments_same && Same(a.Segments[s], b.Segments[s]);
  }
  if (!segments_same) d.Add(SlotField::Segments, SegmentsText(a), SegmentsText(b));
  return std::move(d).Take();
}

// The pointers are to string literals, so callers need not copy or free them. The switch has no
// default, which lets a compiler warn when a new SlotField has no case.
const char* FieldName(SlotField field) {
  switch (field) {
    case SlotField::Name: return "name";
    case SlotField::ScreenColor: return "screen-color";
    case SlotField::ScreenWidth: return "screen-width";
    case SlotField::PrintColor: return "print-color";
    case SlotField::PrintWidth: return "print-width";
    case SlotField::PrintPointRadius: return "print-point-radius";
    case SlotField::Pattern: return "pattern";
    case SlotField::DotsPerUnit: return "dots-per-unit";
    case SlotField::Pitch: return "pitch";
    case SlotField::PrintPitch: return "print-pitch";
    case SlotField::SegmentCount: return "segment-count";
    case SlotField::Segments: return "segments";
  }
  return "name";
}

}  // namespace tessaly
