// A run over a set of files on several threads: each file is worked on by one
// thread, and the results are handed on in the order the files were given, whatever
// the threads did, so that a front end prints or shows them as a serial run would.
#pragma once

#include <cstddef>
#include <functional>

namespace tessaly {

struct SetProgress {
  size_t Done = 0;     // files finished
  size_t Total = 0;
  size_t Current = 0;  // index of the file started last
};

struct SetRunControl {
  unsigned Jobs = 1;  // threads; 0 counts as 1
  // Asked before each file is started; once true, no further file is started, and
  // those already started are finished and delivered.
  std::function<bool()> Cancelled;
  // Called on the calling thread when a file starts or finishes (with one job), or
  // when one finishes (with several).
  std::function<void(const SetProgress&)> OnProgress;
  // With several threads: at most this many files started and not yet delivered (0:
  // no bound), so that what each holds until its delivery stays bounded when the
  // delivery is slow.
  size_t MaxAhead = 0;
};

// Runs work(index, worker) for the files 0..count-1, each once, on up to Jobs threads;
// `worker` (0..Jobs-1) names the thread, so that the caller may keep one context per
// thread. deliver(index) runs on the calling thread, in index order, for each file as
// soon as it and all before it are done. The files started always form a prefix, so
// the delivered ones do too; returns how many were delivered (count unless
// cancelled). An exception from `work` stops the run: nothing more is started, the
// threads are joined, and it is raised here once the files before it are delivered.
size_t RunSet(size_t count, const SetRunControl& control,
              const std::function<void(size_t index, unsigned worker)>& work,
              const std::function<void(size_t index)>& deliver);

// The number of threads the machine runs at once (at least 1).
unsigned AvailableCores();

}  // namespace tessaly
