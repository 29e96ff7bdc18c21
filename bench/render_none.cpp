// A build without the painting library measures no rendering.
#include "bench/renderfigures.h"

namespace tessaly::bench {

RenderFigures MeasureRendering(const TJwwData&,
                               const std::function<double(const std::function<void()>&)>&) {
  return {};
}

}  // namespace tessaly::bench
