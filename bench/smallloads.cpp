/*
 * Compares loading with plain reading over the same sorted list of drawings. Both go through
 * MicrosecondsEach, so the two figures share one clock and one divisor. A drawing that fails to
 * load ends the whole measurement.
 */
#include "bench/smallloads.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "bench/measure.h"
#include "jww/jwwunit.h"

namespace tessaly::bench {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> DrawingsIn(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list, which then raises the error
  // below.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".jww") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) throw std::runtime_error("no drawings in " + folder);
  return paths;
}

// Processor microseconds per drawing of `pass`, which goes through all of them
// `repeats` times.
double MicrosecondsEach(size_t drawings, int runs, int repeats, const std::function<void()>& pass) {
  pass();  // the files in the system's cache, the code in the processor's
  const double ms = MedianCpuMs(runs, pass);
  // A median of 12 ms for 3 drawings and 200 repeats is 12000 us over 600 loads: 20 us each.
  return ms * 1000.0 / (static_cast<double>(drawings) * repeats);
}

}  // namespace

SmallLoads MeasureSmallLoads(const std::string& folder, int runs, int repeats) {
  const std::vector<std::string> paths = DrawingsIn(folder);
  SmallLoads s;
  s.drawings = paths.size();
  s.read_us = MicrosecondsEach(paths.size(), runs, repeats, [&] {
    for (int r = 0; r < repeats; ++r) {
      for (const std::string& path : paths) {
        size_t size = 0;
        ReadWholeFile(path, size);
      }
    }
  });
  s.load_us = MicrosecondsEach(paths.size(), runs, repeats, [&] {
    for (int r = 0; r < repeats; ++r) {
      for (const std::string& path : paths) {
        // Building and destroying the document falls inside the timed pass, as allocating and
        // freeing the buffer does in the reading pass.
        TJwwData doc;
        if (!doc.Load(path)) throw std::runtime_error(path + ": " + doc.LastError());
      }
    }
  });
  return s;
}

}  // namespace tessaly::bench
