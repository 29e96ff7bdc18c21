// The pieces of the render command: the picture's settings, the SVG writer and the
// PNG and PDF writer (the latter only in builds with the painting library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jww/screenpalette.h"
#include "jww/shapelist.h"
#include "jww/slotlight.h"
#include "jww/slotrows.h"

namespace tessaly::cli {

struct Picture {
  const DrawingShapes& shapes;
  const ScreenPalette& palette;
  int width = 0, height = 0;  // pixels (points for a PDF page)
  bool black_background = false;
  SlotHighlight lit;
  // Where the drawing's embedded images were extracted ("" for none).
  std::string pictures_folder;
};

// An SVG document: one element per drawn object, texts as <text>.
std::string SvgOf(const Picture& picture);

// PNG or PDF bytes. Raises UsageError in a build without the painting library.
std::vector<uint8_t> RasterOf(const Picture& picture, bool pdf);

// "color:27,linetype:20-22": colour and line-type slots to light. After "color:" or
// "linetype:" come slot numbers and ranges, "all" or "used", up to the next prefix.
// Raises UsageError for anything else.
SlotHighlight ParseHighlight(const std::string& text, const std::vector<SlotRow>& color_rows,
                             const std::vector<SlotRow>& line_type_rows);

}  // namespace tessaly::cli
