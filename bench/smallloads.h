// Small real drawings loaded one after another in one process, as a command over a
// folder of drawings loads them: the marginal cost of a load against reading the
// same bytes, in processor time (user and system).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaly::bench {

struct SmallLoads {
  size_t drawings = 0;
  double load_us = 0;  // per load, a new document each time
  double read_us = 0;  // per read of the same file's bytes
};

// Every *.jww of `folder`, each loaded and read `repeats` times per run; the median
// of `runs`. Raises std::runtime_error when a drawing does not load or the folder
// holds none.
SmallLoads MeasureSmallLoads(const std::string& folder, int runs, int repeats = 200);

}  // namespace tessaly::bench
