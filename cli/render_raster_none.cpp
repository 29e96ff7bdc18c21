// PNG and PDF in a build without the painting library (the Windows core build).
#include "cli/render.h"
#include "cli/report.h"

namespace tessaly::cli {

std::vector<uint8_t> RasterOf(const Picture&, bool pdf) {
  throw UsageError(std::string("render: ") + (pdf ? "PDF" : "PNG") +
                   " output is not available in this build (SVG is)");
}

}  // namespace tessaly::cli
