// Comparing the user slots of two drawings before a copy.
#include "jww/slotdiff.h"

#include <utility>

#include "jww/slotbytes.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

// Built as Shift-JIS and then converted, so it can be compared directly with a written name of the
// same form. Colour slot 17 gives "Color_17".
JwwString GeneratedName(const char* prefix, int number, StringForm form) {
  return ToForm(JwwString::Sjis(std::string(prefix) + std::to_string(number)), form);
}

// The header writer's rule for a name: cleaned in the form it is written in (a
// conversion may bring control characters), the generated name when nothing is left.
// Blank is what Jw_cad cannot show: blanks and control characters only.
bool IsBlankWhenWritten(const JwwString& name, StringForm form) {
  return StripBlanks(WriteCleaning(ToForm(name, form))).empty();
}

JwwString NameAsWritten(const JwwString& name, const char* prefix, int number,
                        StringForm form) {
  if (IsBlankWhenWritten(name, form)) return GeneratedName(prefix, number, form);
  // StripBlanks serves only the blank test above; the name itself is converted and cleaned, not
  // stripped here.
  return WriteCleaning(ToForm(name, form));
}

// An exact list rather than a range: 0, negative and odd counts fail, and so does 10, although a
// slot stores ten segments.
bool IsDrawable(const TEntJwwLineTypeExNo& slot) {
  const int32_t c = slot.SegmentCount;
  return c == 2 || c == 4 || c == 6 || c == 8;
}

const char* PrefixOf(SlotKind kind) {
  return kind == SlotKind::Color ? kColorNamePrefix : kLineTypeNamePrefix;
}

// Whether a slot is written under the generated name although the user did not
// write that name: a blank name, or a line type that cannot be drawn.
bool GetsGeneratedName(const TEntJwwColorExNo& slot, StringForm form) {
  return IsBlankWhenWritten(slot.Name, form);
}
// Takes no slot number because PreviewBuilder asks only about user slots; WrittenName has to check
// the number itself before it applies the same rule.
bool GetsGeneratedName(const TEntJwwLineTypeExNo& slot, StringForm form) {
  return !IsDrawable(slot) || IsBlankWhenWritten(slot.Name, form);
}

// Compares in the destination's form and version, so a difference that writing evens out is none:
// a blank name in colour slot 17 equals a typed "Color_17".
template <typename Slot>
bool Differs(const Slot& from, const Slot& to, int number, const TJwwData& destination) {
  const int32_t version = destination.Header.Version;
  return WrittenSlotBytes(from, number, destination.Form, version) !=
         WrittenSlotBytes(to, number, destination.Form, version);
}

// Row 0 is slot 17, so last slot 256 gives 240 rows and 32 gives 16. The indexing is unchecked:
// both tables must reach `last_slot`, which is why DifferingSlots tests HasTables first.
template <typename Slot>
std::vector<bool> DifferingRows(const std::vector<Slot>& from, const std::vector<Slot>& to,
                                int last_slot, const TJwwData& destination) {
  std::vector<bool> rows;
  for (int s = kFirstUserSlot; s <= last_slot; ++s) {
    rows.push_back(Differs(from[s], to[s], s, destination));
  }
  return rows;
}

// The first counter is widened before the addition, so the sum of two large 32-bit counters cannot
// overflow.
int64_t Uses(const UsageCounters& c) { return int64_t{UsageN(c)} + UsageM(c); }

// Gathers one CopyPreview over several Add calls. It keeps references to the destination and its
// usage, so both must outlive it. Entries are listed in the order of the calls, hence colours
// before line types, and Result moves the preview out, so it is taken once at the end.
class PreviewBuilder {
 public:
  PreviewBuilder(const TJwwData& destination, const SlotUsage& usage)
      : destination_(destination), usage_(usage) {
    preview_.DestinationForm = destination.Form;
  }

  // `from` is the source's table and `to` the destination's. Both must reach `last_slot`, since
  // only the selected numbers are checked.
  template <typename Slot>
  void Add(SlotKind kind, const std::vector<Slot>& from, const std::vector<Slot>& to,
           const std::vector<int>& slots, int last_slot) {
    const bool color = kind == SlotKind::Color;
    for (int s : slots) {
      // Skipped before anything is counted, so an ignored slot appears in no total.
      if (s < kFirstUserSlot || s > last_slot) continue;
      ++(color ? preview_.ColorSlots : preview_.LineTypeSlots);
      const Slot& incoming = from[s];
      const Slot& present = to[s];
      const StringForm form = destination_.Form;
      // Blank and lossy names are recorded before the difference test, so they include ticked
      // slots that the copy leaves unchanged.
      if (GetsGeneratedName(incoming, form)) ++preview_.BlankNames;
      if (LosesCharacters(incoming.Name, form)) {
        preview_.LossyNames.push_back(
            {kind, s, ToUtf8(incoming.Name), ToUtf8(ToForm(incoming.Name, form))});
      }
      if (!Differs(incoming, present, s, destination_)) continue;
      ++(color ? preview_.ChangedColorSlots : preview_.ChangedLineTypeSlots);
      const JwwString old_name = WrittenName(present, s, form);
      const int64_t uses =
          Uses(color ? usage_.Colors[RowOfSlot(s)] : usage_.LineTypes[RowOfSlot(s)]);
      // Compares written names, so a blank name and a typed one equal to the generated name both
      // count as unnamed. An unused colour slot 20 written as "Color_20" adds to the changed count
      // but is not listed as overwritten.
      const bool named = !(old_name == GeneratedName(PrefixOf(kind), s, form));
      if (named || uses > 0) {
        preview_.Overwritten.push_back({kind, s, ToUtf8(old_name),
                                        ToUtf8(WrittenName(incoming, s, form)), uses,
                                        DifferingFields(present, incoming, s, form)});
      }
    }
  }

  CopyPreview Result() && { return std::move(preview_); }

 private:
  const TJwwData& destination_;
  const SlotUsage& usage_;
  CopyPreview preview_;
};

}  // namespace

JwwString WrittenName(const TEntJwwColorExNo& slot, int number, StringForm form) {
  return NameAsWritten(slot.Name, kColorNamePrefix, number, form);
}

JwwString WrittenName(const TEntJwwLineTypeExNo& slot, int number, StringForm form) {
  // The rule holds for user slots only; below 17 an undrawable line type keeps its own name unless
  // that is blank.
  if (number >= kFirstUserSlot && !IsDrawable(slot)) {
    return GeneratedName(kLineTypeNamePrefix, number, form);
  }
  return NameAsWritten(slot.Name, kLineTypeNamePrefix, number, form);
}

bool LosesCharacters(const JwwString& text, StringForm form) {
  // Nothing is converted when the forms agree, so nothing can be lost, even if the text holds
  // bytes that are no character.
  if (text.form == form) return false;
  const JwwString converted = ToForm(text, form);
  if (form == StringForm::Unicode) {
    // Shift-JIS bytes that are no character arrive as U+FFFD.
    for (char16_t unit : converted.ToU16()) {
      if (unit == kReplacementCharacter) return true;
    }
    return false;
  }
  // What code page 932 cannot hold comes back as "?" (or as another character).
  return !(ToForm(converted, text.form) == text);
}

// The source is passed as `from`, but the test is symmetric; only the destination's form and
// version matter to the result.
SlotDifferences DifferingSlots(const TJwwData& source, const TJwwData& destination) {
  SlotDifferences d;
  if (!source.HasTables() || !destination.HasTables()) return d;
  d.Colors = DifferingRows(source.SxfColors, destination.SxfColors, kLastColorSlot, destination);
  d.LineTypes =
      DifferingRows(source.SxfLineTypes, destination.SxfLineTypes, kLastLineTypeSlot, destination);
  return d;
}

std::vector<FieldDifference> ChangedFields(const TJwwData& source, const TJwwData& destination,
                                           SlotKind kind, int slot) {
  if (!source.HasTables() || !destination.HasTables() || slot < kFirstUserSlot) return {};
  if (kind == SlotKind::Color) {
    if (slot > kLastColorSlot) return {};
    // The destination goes first because DifferingFields takes its Before texts from the first
    // slot and its After texts from the second.
    return DifferingFields(destination.SxfColors[slot], source.SxfColors[slot], slot,
                           destination.Form);
  }
  if (slot > kLastLineTypeSlot) return {};
  return DifferingFields(destination.SxfLineTypes[slot], source.SxfLineTypes[slot], slot,
                         destination.Form);
}

CopyPreview PreviewCopy(const TJwwData& source, const TJwwData& destination,
                        const SlotUsage& destination_usage, const SlotSelection& selection) {
  // Without slot tables on both sides nothing is added, and the result holds just the
  // destination's form with zero counts and empty lists.
  PreviewBuilder builder(destination, destination_usage);
  if (source.HasTables() && destination.HasTables()) {
    builder.Add(SlotKind::Color, source.SxfColors, destination.SxfColors, selection.ColorSlots,
                kLastColorSlot);
    builder.Add(SlotKind::LineType, source.SxfLineTypes, destination.SxfLineTypes,
                selection.LineTypeSlots, kLastLineTypeSlot);
  }
  return std::move(builder).Result();
}

}  // namespace tessaly
