// Test-side drawings for the copy of user slots: every SXF slot filled with values
// that the header writer keeps as they are (non-blank names, user colours printed in
// their screen colour, user line types with 2 or 4 segments, no pattern 0), a few
// lines and texts, and embedded images from version 7.00 on. Built byte by byte with
// DrawingBytes, independent of the production writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/drawingbytes.h"

namespace tessaly::test {

// Slot n is named prefix + "c" + n (colours) or prefix + "l" + n (line types); its
// numbers are derived from `seed` and n, so that two seeds give different slots.
TJwwData SlotHeaderValues(std::string_view prefix, int32_t seed, StringForm form);

struct SlotDrawing {
  int32_t version = 700;
  StringForm form = StringForm::ShiftJis;
  TJwwData values = BlankHeaderValues();
  std::vector<Attr> lines;
  std::vector<std::string> texts;  // ASCII contents
  std::vector<std::pair<std::string, std::string>> images;  // name, data (version >= 700)
};

std::vector<uint8_t> SlotDrawingBytes(const SlotDrawing& drawing);

}  // namespace tessaly::test
