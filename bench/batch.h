// The batch figure: tessaly-cli's info, audit and copy over a set of small real
// drawings (copies of the shared samples), wall time against CPU time.
#pragma once

#include <filesystem>

namespace tessaly::bench {

// Copies the samples `copies` times into `dir`, then runs info, audit and copy (a
// standard that differs from every drawing) with `jobs` threads, each `runs` times
// (the copy on a fresh set each time); prints the medians. 1 when the samples are
// absent or a command fails.
int RunBatch(const std::filesystem::path& dir, int copies, unsigned jobs, int runs, bool json);

}  // namespace tessaly::bench
