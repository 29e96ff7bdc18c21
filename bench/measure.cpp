/*
 * Times repeated runs of a piece of work and returns the median, so that one disturbed run does
 * not shift the figure. MedianMs and MedianCpuMs share Median and differ in the clock they pass to
 * it.
 */
#include "bench/measure.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "text/archive.h"

namespace tessaly::bench {

namespace {

double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Here runs must be at least 1. An even count gives the upper of the two middle times: of 4 runs,
// index 2, the third shortest.
double Median(int runs, const std::function<void()>& work, const std::function<void()>& prepare,
              double (*now_ms)()) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    prepare();
    const double start = now_ms();
    work();
    ms.push_back(now_ms() - start);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

double MedianMs(int runs, const std::function<void()>& work,
                const std::function<void()>& prepare) {
  return Median(runs, work, prepare, WallMs);
}

double MedianCpuMs(int runs, const std::function<void()>& work) {
  return Median(runs, work, [] {}, ProcessCpuMs);
}

std::unique_ptr<uint8_t[]> ReadWholeFile(const std::string& path, size_t& size) {
  ArchiveReader in = ArchiveReader::OpenFile(path);
  size = static_cast<size_t>(in.Size());
  // Left uninitialised, so no zeroing pass is added to the time of the read.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  in.Read(bytes.get(), size, "the whole file");
  return bytes;
}

}  // namespace tessaly::bench
