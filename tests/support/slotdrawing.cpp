/*
 * Fills every SXF slot with values computed from a seed and the slot number, and writes a drawing
 * around such values. SlotDrawingBytes keeps the file order: header, object count, lines, texts,
 * an empty definition list, then images.
 */
#include "support/slotdrawing.h"

#include <string>

namespace tessaly::test {

TJwwData SlotHeaderValues(std::string_view prefix, int32_t seed, StringForm form) {
  TJwwData v = BlankHeaderValues(form);
  for (int n = 0; n < static_cast<int>(v.SxfColors.size()); ++n) {
    TEntJwwColorExNo& c = v.SxfColors[n];
    // Slot numbers stay below 1000, so seeds never overlap: slot 17 gives 1017 for seed 1 and 2017
    // for seed 2.
    c.ScreenColor = seed * 1000 + n;
    c.ScreenWidth = n % 7 + seed;
    c.Name = AsciiText(std::string(prefix) + "c" + std::to_string(n), form);
    c.PrintColor = c.ScreenColor;
    c.PrintWidth = n % 5 + 1;
    c.PrintPointRadius = n * 0.25 + seed;
  }
  for (int n = 0; n < static_cast<int>(v.SxfLineTypes.size()); ++n) {
    TEntJwwLineTypeExNo& l = v.SxfLineTypes[n];
    // The added 1 keeps slot 0 from getting pattern 0 when the seed is 0.
    l.Pattern = seed * 100 + n + 1;
    l.DotsPerUnit = n % 3 + 1;
    l.Pitch = seed + n;
    l.PrintPitch = n % 4 + 2;
    l.Name = AsciiText(std::string(prefix) + "l" + std::to_string(n), form);
    l.SegmentCount = n % 2 == 0 ? 2 : 4;
    for (int i = 0; i < 10; ++i) l.Segments[i] = seed + n * 0.5 + i * 0.125;
  }
  return v;
}

std::vector<uint8_t> SlotDrawingBytes(const SlotDrawing& drawing) {
  DrawingBytes d(drawing.version, drawing.form);
  d.Header(drawing.values);
  d.Count(static_cast<uint32_t>(drawing.lines.size() + drawing.texts.size()));
  for (const Attr& a : drawing.lines) d.Line(a);
  for (const std::string& content : drawing.texts) d.Text(Attr{}, 0, content);
  d.Count(0);  // no block definitions
  // Below version 700 any images given are left out without an error.
  if (drawing.version >= 700) d.Images(drawing.images);
  return d.Data();
}

}  // namespace tessaly::test
