// Which fields of one user slot a copy would change, with the value before and after:
// what a marked row's tooltip, the copy's confirmation and the command line's audit
// show ("外壁 RGB(0, 0, 255) → RGB(255, 0, 0)"). Both slots are taken as the
// destination's save writes them, so that a field is listed exactly when the slot's
// bytes in the file would change.
#pragma once

#include <string>
#include <vector>

#include "jww/jwwtype.h"

namespace tessaly {

enum class SlotField {
  Name,
  ScreenColor,       // colour slots
  ScreenWidth,
  PrintColor,
  PrintWidth,
  PrintPointRadius,
  Pattern,           // line-type slots
  DotsPerUnit,
  Pitch,
  PrintPitch,
  SegmentCount,
  Segments,
};

// A field whose value differs, both values in a form no language needs to change:
// names in UTF-8, colours "RGB(255, 0, 0)", patterns "0xC3C3C3C3", numbers in their
// shortest exact decimal form ("0.18", "18"), segments separated by spaces.
struct FieldDifference {
  SlotField Field = SlotField::Name;
  std::string Before;  // the destination's slot
  std::string After;   // the source's slot, as the copy writes it
};

// The fields in which slot `number` of the destination (`present`) and the source
// (`incoming`) differ once both are written in string form `form`; empty when the
// copy leaves the slot's bytes as they are. In the order of SlotField.
std::vector<FieldDifference> DifferingFields(const TEntJwwColorExNo& present,
                                             const TEntJwwColorExNo& incoming, int number,
                                             StringForm form);
std::vector<FieldDifference> DifferingFields(const TEntJwwLineTypeExNo& present,
                                             const TEntJwwLineTypeExNo& incoming, int number,
                                             StringForm form);

// A stable English identifier of a field ("print-point-radius"), for machine-readable
// output and tests; front ends word fields themselves.
const char* FieldName(SlotField field);

// "RGB(255, 0, 0)" for an int32 colour with red in its lowest byte.
std::string RgbText(int32_t color);

}  // namespace tessaly
