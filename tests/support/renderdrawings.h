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

}  // namespace tessaly::test
