// The screen colours, widths and dash patterns of a drawing's pens, from its header:
// the ten pen colours of the pen colour screen table, SXF colours from the SXF colour
// screen table, and the line types of the line-type tables.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "jww/jwwunit.h"

namespace tessaly {

struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour value of the file: red in the lowest byte.
Rgb RgbOf(int32_t color_value);

struct ScreenPen {
  Rgb Color;
  int Width = 1;  // screen dots, 1..16
};

// Alternating dash and gap lengths starting with a dash; empty for a solid line.
// Standard patterns are in screen dots; the user line types give paper millimetres.
struct DashPattern {
  std::vector<double> Lengths;
  bool PaperMm = false;
  bool Solid() const { return Lengths.empty(); }
};

class ScreenPalette {
 public:
  explicit ScreenPalette(const TJwwData& doc);

  // Pen colour numbers 1..9 and 101..356; any other number draws as pen colour 1.
  const ScreenPen& Pen(uint16_t pen_color) const;
  const DashPattern& Dash(uint8_t pen_style) const { return dashes_[pen_style]; }

 private:
  std::array<ScreenPen, 357> pens_{};
  std::array<DashPattern, 256> dashes_{};
};

// How an object is shown: as the drawing has it, lit (a selected slot: full colour,
// thick) or pale (while other objects are lit).
enum class Shade : uint8_t { Normal, Lit, Pale };

// The colour on the chosen background: a colour that would vanish into the background
// (white on white, black on black) takes the other one, as Jw_cad shows it; a pale
// colour is three quarters of the way to the background.
Rgb ShownColor(Rgb color, bool black_background, Shade shade);
// Screen dots: a lit object at least 3 and 2 more than its own width.
int ShownWidth(int width, Shade shade);

// The dash and gap runs of a bit pattern of `bits` bits (the highest first), each bit
// `pitch` dots long; empty (solid) when every bit is set or none is.
std::vector<double> BitPatternDashes(int32_t pattern, int32_t bits, int32_t pitch);

}  // namespace tessaly
