// The figures of drawing a drawing: what the command line's render and the window's
// pane pay on the drawing the benchmark loaded.
#pragma once

#include <cstddef>
#include <functional>

#include "jww/jwwunit.h"

namespace tessaly::bench {

struct RenderFigures {
  bool measured = false;       // false in a build without the painting library
  size_t objects_drawn = 0;    // what the walk hands to the painter
  double png_ms = 0;           // collect, paint 1600 x 1200 and encode a PNG, as render does
  double picture_ms = 0;       // collect and paint 1200 x 800: the pane's first picture
  double moving_frame_ms = 0;  // the pane's frame while moving: its picture moved and scaled
};

// `median` runs the work it is given several times and returns the median in ms.
RenderFigures MeasureRendering(const TJwwData& doc,
                               const std::function<double(const std::function<void()>&)>& median);

}  // namespace tessaly::bench
