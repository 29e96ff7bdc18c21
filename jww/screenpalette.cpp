/*
 * Turns the pen and line-type tables of a loaded drawing into lookup arrays, filled once by the
 * ScreenPalette constructor and only read afterwards. Widths are clamped and bit patterns become
 * dash and gap runs on the way in, so lookups do no further checking of them. ShownColor and
 * ShownWidth keep no state and adjust a single colour or width for the background and shade.
 */
#include "jww/screenpalette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "jww/vocabulary.h"

namespace tessaly {
namespace {

constexpr int kPenColors = 10;
constexpr int kFirstSxfPenColor = 100;
constexpr int kMaxScreenWidth = 16;

ScreenPen PenFrom(int32_t color_value, int32_t width) {
  // A width of 0 becomes 1 and 40 becomes 16.
  return {RgbOf(color_value), std::clamp(width, 1, kMaxScreenWidth)};
}

// A user line type's segments in paper millimetres; an unusable count or length gives
// the slot's bit pattern instead (what the header writer stores for it).
DashPattern UserDashes(const TEntJwwLineTypeExNo& t) {
  DashPattern d;
  const int n = t.SegmentCount;
  if (n == 2 || n == 4 || n == 6 || n == 8) {
    double sum = 0;
    bool usable = true;
    for (int i = 0; i < n; ++i) {
      usable = usable && std::isfinite(t.Segments[i]) && t.Segments[i] >= 0;
      sum += t.Segments[i];
    }
    // Single zero lengths pass, but all zeros would make a pattern that never advances, so they
    // fall through to the bit pattern.
    if (usable && sum > 0) {
      d.Lengths.assign(t.Segments.begin(), t.Segments.begin() + n);
      d.PaperMm = true;
      return d;
    }
  }
  d.Lengths = BitPatternDashes(t.Pattern, t.DotsPerUnit, t.Pitch);
  return d;
}

DashPattern BitDashes(const TEntJwwLineType& t) {
  return {BitPatternDashes(t.Pattern, t.DotsPerUnit, t.Pitch), false};
}

}  // namespace

Rgb RgbOf(int32_t color_value) {
  // Unsigned, so that a negative value shifts in zeros; the top byte is dropped. 0x00FF8000 gives
  // R 0, G 128, B 255.
  const auto v = static_cast<uint32_t>(color_value);
  return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
          static_cast<uint8_t>((v >> 16) & 0xFF)};
}

Rgb ShownColor(Rgb color, bool black_background, Shade shade) {
  const Rgb background = black_background ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  const int distance = std::abs(color.R - background.R) + std::abs(color.G - background.G) +
                       std::abs(color.B - background.B);
  // The distance sums the three channels: on white, grey 240 is 45 away and turns black, while
  // grey 239 is 48 away and stays. This comes before paling, so white on white becomes black first
  // and then grey 191.
  if (distance < 48) color = black_background ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  if (shade != Shade::Pale) return color;
  auto toward = [](uint8_t c, uint8_t b) { return static_cast<uint8_t>((c + 3 * b) / 4); };
  return {toward(color.R, background.R), toward(color.G, background.G),
          toward(color.B, background.B)};
}

int ShownWidth(int width, Shade shade) {
  return shade == Shade::Lit ? std::max(3, width + 2) : width;
}

std::vector<double> BitPatternDashes(int32_t pattern, int32_t bits, int32_t pitch) {
  const int n = std::clamp(bits, 1, 32);
  const double dot = std::clamp(pitch, 1, 64);
  std::vector<bool> on(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    on[static_cast<size_t>(i)] = (static_cast<uint32_t>(pattern) >> (n - 1 - i)) & 1u;
  // The search for a start below relies on this test: only a mixed pattern is sure to have a set
  // bit after a clear one, counting round the end.
  if (std::find(on.begin(), on.end(), true) == on.end() ||
      std::find(on.begin(), on.end(), false) == on.end()) {
    return {};
  }
  // Start with a dash that follows a gap, so that the pattern ends with a gap.
  size_t start = 0;
  while (!(on[start] && !on[(start + on.size() - 1) % on.size()])) ++start;
  // Joins a dash split across the ends: 10011001 has start 3 and becomes 11001100, which at pitch
  // 3 gives runs 6, 6, 6, 6.
  std::rotate(on.begin(), on.begin() + static_cast<std::ptrdiff_t>(start), on.end());
  std::vector<double> runs;
  bool state = true;
  double run = 0;
  for (bool bit : on) {
    if (bit != state) {
      runs.push_back(run);
      run = 0;
      state = bit;
    }
    run += dot;
  }
  // Runs are stored only when the bit changes, so the closing gap is still pending here; with it
  // the count is even.
  runs.push_back(run);
  return runs;
}

// Numbers whose table entry is absent keep the defaults: a black pen one dot wide, or a solid
// line.
ScreenPalette::ScreenPalette(const TJwwData& doc) {
  for (int n = 1; n < kPenColors && static_cast<size_t>(n) < doc.PenColors.size(); ++n) {
    pens_[n] = PenFrom(doc.PenColors[n].ScreenColor, doc.PenColors[n].ScreenWidth);
  }
  for (int s = 1; s < kColorSlotCount && static_cast<size_t>(s) < doc.SxfColors.size(); ++s) {
    pens_[kFirstSxfPenColor + s] =
        PenFrom(doc.SxfColors[s].ScreenColor, doc.SxfColors[s].ScreenWidth);
  }
  // Line types 2..9 and the double-pitch types 16..19; 1 and the random lines 11..15
  // draw solid.
  for (int n = 2; n <= 9 && static_cast<size_t>(n - 2) < doc.LineTypes.size(); ++n) {
    dashes_[n] = BitDashes(doc.LineTypes[n - 2]);
  }
  for (int n = 16; n <= 19 && static_cast<size_t>(n - 16) < doc.DoubleLineTypes.size(); ++n) {
    dashes_[n] = BitDashes(doc.DoubleLineTypes[n - 16]);
  }
  for (int s = 1; s < kLineTypeSlotCount && static_cast<size_t>(s) < doc.SxfLineTypes.size(); ++s) {
    const TEntJwwLineTypeExNo& t = doc.SxfLineTypes[s];
    dashes_[LineTypeOfSlot(s)] =
        s >= kFirstUserSlot
            ? UserDashes(t)
            : DashPattern{BitPatternDashes(t.Pattern, t.DotsPerUnit, t.Pitch), false};
  }
}

const ScreenPen& ScreenPalette::Pen(uint16_t pen_color) const {
  const bool known = (pen_color >= 1 && pen_color < kPenColors) ||
                     (pen_color > kFirstSxfPenColor && pen_color < pens_.size());
  return pens_[known ? pen_color : 1];
}

}  // namespace tessaly
