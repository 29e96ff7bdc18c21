// The measuring tools every figure of tessaly-bench uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessaly::bench {

// The median time in milliseconds of `runs` runs of `work`, each after `prepare`
// (which is not timed).
double MedianMs(int runs, const std::function<void()>& work,
                const std::function<void()>& prepare = [] {});
// The same in processor time of the whole process (user and system), which other
// programs running at the same time do not lengthen.
double MedianCpuMs(int runs, const std::function<void()>& work);

// The floor of reading: the file's bytes into a new buffer, through the same buffered
// reader the format code uses.
std::unique_ptr<uint8_t[]> ReadWholeFile(const std::string& path, size_t& size);

}  // namespace tessaly::bench
