// Which user slots are lit, and how many drawn objects that lights.
#pragma once

#include <bitset>
#include <cstddef>

#include "jww/shapelist.h"
#include "jww/vocabulary.h"

namespace tessaly {

struct SlotHighlight {
  std::bitset<kColorSlotCount> Colors;        // by slot number 17..256
  std::bitset<kLineTypeSlotCount> LineTypes;  // by slot number 17..32

  bool Any() const { return Colors.any() || LineTypes.any(); }
  // An object is lit when its colour slot or its line-type slot is.
  bool Lights(const ShapePen& pen) const {
    return (pen.ColorSlot != 0 && Colors.test(pen.ColorSlot)) ||
           (pen.LineTypeSlot != 0 && LineTypes.test(pen.LineTypeSlot));
  }
  bool Lights(const Speck& speck) const {
    const uint16_t color_slot = UserColorSlot(speck.PenColor);
    return (color_slot != 0 && Colors.test(color_slot)) ||
           (speck.LineTypeSlot != 0 && LineTypes.test(speck.LineTypeSlot));
  }
};

size_t CountLit(const ShapeList& shapes, const SlotHighlight& lit);
size_t CountLit(const DrawingShapes& shapes, const SlotHighlight& lit);

}  // namespace tessaly
