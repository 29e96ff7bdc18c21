// What a copy of user slots from a source drawing would change in a destination
// drawing: which slots differ at all (for marking the rows of both sides), and for the
// ticked slots how many change, which of the destination's named or used slots are
// overwritten, and which names lose characters in the destination's string form.
// Computed before anything is copied; both drawings are only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jww/convert.h"  // SlotSelection
#include "jww/jwwunit.h"
#include "jww/slotfields.h"

namespace tessaly {

enum class SlotKind { Color, LineType };

// The names the header writer gives a slot whose name is blank: prefix + slot number.
inline constexpr const char* kColorNamePrefix = "Color_";
inline constexpr const char* kLineTypeNamePrefix = "LType_";

// The name a slot gets in a file of string form `form`: converted, cleaned, and the
// generated name when it is blank (a line type that cannot be drawn, whose segment
// count is not 2, 4, 6 or 8, is always written under the generated name).
JwwString WrittenName(const TEntJwwColorExNo& slot, int number, StringForm form);
JwwString WrittenName(const TEntJwwLineTypeExNo& slot, int number, StringForm form);

// True when writing the text in `form` changes it: a character that code page 932
// cannot hold (it becomes "?"), or Shift-JIS bytes that are no character.
bool LosesCharacters(const JwwString& text, StringForm form);

// Per user slot, whether copying the source's slot would change what the
// destination's file holds for it (both compared as the destination's save writes
// them). Row r stands for slot r + 17; both lists are empty when either drawing has
// no slot tables.
struct SlotDifferences {
  std::vector<bool> Colors;     // 240
  std::vector<bool> LineTypes;  // 16
};
SlotDifferences DifferingSlots(const TJwwData& source, const TJwwData& destination);

// The fields of user slot `slot` that copying the source's slot would change in the
// destination (a marked row's tooltip); empty for a slot outside 17..256 (colours) or
// 17..32 (line types), or when either drawing has no slot tables.
std::vector<FieldDifference> ChangedFields(const TJwwData& source, const TJwwData& destination,
                                           SlotKind kind, int slot);

// A destination slot that the copy changes and that its drawing named (a name other
// than the generated one) or uses.
struct OverwrittenSlot {
  SlotKind Kind = SlotKind::Color;
  int Slot = 0;
  std::string OldName;  // UTF-8, as the destination's file holds it
  std::string NewName;  // UTF-8, as it will be written
  int64_t Uses = 0;     // in the drawing and inside placed block definitions
  std::vector<FieldDifference> Changes = {};  // every field that changes, the name included
};

// A ticked source slot whose name loses characters in the destination's string form.
struct LossyName {
  SlotKind Kind = SlotKind::Color;
  int Slot = 0;
  std::string Name;     // UTF-8, as the source holds it
  std::string Written;  // UTF-8, as the destination will hold it
};

struct CopyPreview {
  int ColorSlots = 0;     // ticked
  int LineTypeSlots = 0;  // ticked
  int ChangedColorSlots = 0;     // ticked and different
  int ChangedLineTypeSlots = 0;  // ticked and different
  int BlankNames = 0;  // ticked slots written under the generated name
  StringForm DestinationForm = StringForm::ShiftJis;
  std::vector<OverwrittenSlot> Overwritten;  // colours then line types, by slot
  std::vector<LossyName> LossyNames;         // colours then line types, by slot
};

// `destination_usage` is the destination's AllSlotUsage. Slots outside 17..256 and
// 17..32 in the selection are ignored.
CopyPreview PreviewCopy(const TJwwData& source, const TJwwData& destination,
                        const SlotUsage& destination_usage, const SlotSelection& selection);

}  // namespace tessaly
