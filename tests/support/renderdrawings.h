// Test-side drawings whose geometry is known, for the pictures of a drawing: built
// byte by byte with DrawingBytes, every layer shown.
#pragma once

#include <cstdint>
#include <vector>

#include "support/drawingbytes.h"

namespace tessaly::test {

// Every layer group and layer shown, each group at 1/1; SXF colour 27 red, 30 green,
// 31 blue and 50 blue on screen, one dot wide.
TJwwData ShownHeaderValues();

// A line of SXF colour 27 from (0, 0) to (100, 0).
std::vector<uint8_t> RedLineDrawing();
// A definition of two arcs placed at the origin, turned a quarter and scaled 2: the
// upper half of a circle of radius 10 in colour 30 (which lands as the left half of
// radius 20) and a whole circle of radius 5 in colour 31 (radius 10).
std::vector<uint8_t> PlacedArcsDrawing();
// "HHHH" in colour 50 from (0, 0) to (40, 0), characters 4 wide and 10 high.
std::vector<uint8_t> TextDrawing();
// One object of every kind at the top level (line, arc, point, text, solid, a
// dimension with its SXF parts, a picture) and a definition of a line (line type
// slot 17) and an arc placed twice: 18 drawn objects, 6 of them in colour 27 (the
// definition's line among them, which also lights with line type 17).
std::vector<uint8_t> EveryKindDrawing();

// Objects a tenth of a millimetre across, for pictures in which each is a speck.
enum class TinyKind { Line, Arc, Solid, OwnSolid };
struct TinyObject {
  TinyKind Kind = TinyKind::Line;
  double X = 0, Y = 0;  // its middle
  // Its SXF colour slot; an own-coloured solid's colour value (red lowest) instead.
  uint32_t Color = 27;
};
struct BlockPlace {
  double X = 0, Y = 0, Scale = 1, Angle = 0;  // the angle in radians
};
// Lines of colour 31 from (0, 0) to (1000, 0) and to (0, 500), which make the
// drawing's extent, the `own` objects, and a definition of the `in_block` objects
// placed at each of `places`.
std::vector<uint8_t> TinyObjectsDrawing(const std::vector<TinyObject>& own,
                                        const std::vector<TinyObject>& in_block,
                                        const std::vector<BlockPlace>& places);

// A definition of `lines` lines of colour `color` from (0, 0) to (100, 0) placed
// `placements` times at the origin: lines * placements objects that all fall on one.
std::vector<uint8_t> StackedLinesDrawing(uint16_t color, uint32_t lines, uint32_t placements);

}  // namespace tessaly::test
