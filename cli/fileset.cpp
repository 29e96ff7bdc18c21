/*
 * Turns the paths of a command into a list of drawings and runs work over them on several threads,
 * with a progress line on the error stream. RunOverFiles hands the caller's work and deliver to
 * RunSet, which polls for an interrupt through the control. The progress line is erased when
 * RunOverFiles returns, so a later ReportInterrupted message starts on a clean line.
 */
#include "cli/fileset.h"

#include <chrono>
#include <cstdio>

#include "jww/drawingfiles.h"
#include "jww/setrun.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds to the nearest second; minutes are not split into hours, so 3725.6 gives "62:06".
std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

// The last characters of a path that fit: the file name matters most.
std::string Tail(const std::string& path, size_t room) {
  if (path.size() <= room) return path;
  // The 3 makes room for the dots: 100 bytes into a room of 50 start at 53, keeping 47. UTF-8
  // continuation bytes are then skipped so that no character is cut in half.
  size_t start = path.size() - room + 3;
  while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) ++start;
  return "..." + path.substr(start);
}

class ProgressBar {
 public:
  ProgressBar(Console& console, const std::vector<std::string>& files)
      : console_(console), files_(files), start_(Clock::now()) {}
  ~ProgressBar() {
    if (drawn_) console_.err << "\r\x1b[K" << std::flush;
  }

  void Show(const SetProgress& p) {
    const Clock::time_point now = Clock::now();
    // The first and the final state are drawn however soon they come.
    if (drawn_ && p.Done != p.Total && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    std::string left = "";
    // Mean time per finished file times the files left: 10 of 40 done in 30 s gives "1:30 left".
    if (p.Done > 0) left = Duration(elapsed / p.Done * (p.Total - p.Done)) + " left  ";
    const std::string head = "[" + std::to_string(p.Done) + "/" + std::to_string(p.Total) + "] " +
                             left;
    // Capping the head at 60 keeps the unsigned subtraction from wrapping and leaves the path at
    // least 18 bytes.
    console_.err << "\r\x1b[K" << head << Tail(files_[p.Current], 78 - std::min<size_t>(head.size(), 60))
                 << std::flush;
    drawn_ = true;
  }

 private:
  Console& console_;
  const std::vector<std::string>& files_;
  Clock::time_point start_;
  Clock::time_point last_{};
  bool drawn_ = false;
};

}  // namespace

std::vector<std::string> DrawingsNamed(const std::vector<std::string>& paths, bool recursive,
                                       Outcome& outcome) {
  DrawingFiles found = FindDrawings(paths, recursive);
  for (const PathProblem& problem : found.Problems) outcome.FileFailed(problem.Path, problem.Message);
  return std::move(found.Drawings);
}

unsigned JobsToUse(unsigned asked) { return asked == 0 ? AvailableCores() : asked; }

SetRunResult RunOverFiles(Console& console, const std::vector<std::string>& files, unsigned jobs,
                          const std::function<void(size_t, unsigned)>& work,
                          const std::function<void(size_t)>& deliver, size_t max_ahead) {
  InstallInterruptRequest();
  ProgressBar bar(console, files);
  SetRunControl control;
  control.Jobs = jobs;
  control.MaxAhead = max_ahead;
  control.Cancelled = [] { return InterruptRequested(); };
  if (console.err_is_terminal && files.size() > 1) {
    control.OnProgress = [&bar](const SetProgress& p) { bar.Show(p); };
  }
  SetRunResult result;
  result.Delivered = RunSet(files.size(), control, work, [&](size_t i) {
    deliver(i);
    console.out.flush();  // each file's lines as soon as they are known
  });
  // An interrupt that comes after the last delivery does not count.
  result.Interrupted = result.Delivered < files.size();
  return result;
}

int ReportInterrupted(Console& console, const SetRunResult& run, size_t total) {
  PrintError(console, "interrupted: " + std::to_string(run.Delivered) + " of " +
                          std::to_string(total) + " drawings done, the others untouched");
  return kExitInterrupted;
}

}  // namespace tessaly::cli
