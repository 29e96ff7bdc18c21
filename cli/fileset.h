// Commands over sets of drawings: the drawings that paths and folders name, and the
// run over them on several threads with the results printed in the order given, a
// progress bar on a terminal, and Ctrl-C taken as "stop between files".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/report.h"

namespace tessaly::cli {

// The drawings named by files and folders (-r: subfolders too); a path that names
// nothing is reported as a failed file.
std::vector<std::string> DrawingsNamed(const std::vector<std::string>& paths, bool recursive,
                                       Outcome& outcome);

// --jobs: 0 means one thread per core.
unsigned JobsToUse(unsigned asked);

struct SetRunResult {
  size_t Delivered = 0;
  bool Interrupted = false;
};

// Runs work(i, worker) on `jobs` threads and deliver(i) in order on this thread. With
// a terminal on stderr, a progress bar (files done of total, the current file, time
// left) is drawn there and cleared at the end. After Ctrl-C no further file starts;
// the ones under way are finished. `max_ahead`: SetRunControl::MaxAhead.
SetRunResult RunOverFiles(Console& console, const std::vector<std::string>& files, unsigned jobs,
                          const std::function<void(size_t index, unsigned worker)>& work,
                          const std::function<void(size_t index)>& deliver,
                          size_t max_ahead = 0);

// "tessaly-cli: interrupted: 12 of 40 drawings done, the others untouched" on stderr.
int ReportInterrupted(Console& console, const SetRunResult& run, size_t total);

// The exit status of a run stopped by Ctrl-C, as a shell expects it (128 + SIGINT).
constexpr int kExitInterrupted = 130;

}  // namespace tessaly::cli
