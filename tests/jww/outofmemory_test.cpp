// Running out of memory while loading says so in words, not as "std::bad_alloc": a
// child process whose address space is capped just above what it already uses loads
// a drawing that needs more, and reports the message it got.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(OutOfMemoryTest, NeedsPosix) {
  GTEST_SKIP() << "it caps the address space of a forked child with RLIMIT_AS; Windows has neither";
}
#else
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "jww/jwwunit.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The process's virtual size in bytes, from /proc/self/status (0 when unknown).
unsigned long long VirtualSize() {
  std::ifstream status("/proc/self/status");
  std::string key;
  unsigned long long kib = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

// A drawing of 300,000 lines: about 18 MB of file and more of records.
std::string WriteManyLines(const ScratchDir& dir) {
  constexpr uint32_t kLines = 300000;
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  d.Count(kLines);
  for (uint32_t i = 0; i < kLines; ++i) d.Line({}, i, 0, i, 1);
  d.Count(0);  // no block definitions
  const std::string path = dir.file("lines.jww");
  WriteFile(path, d.Data());
  return path;
}

// In a process of its own, started afresh (the death test's "threadsafe" style runs
// the test program again): loads `path` with its address space capped at its current
// size plus `headroom`, prints the load's message and ends. A child forked from this
// process would inherit the arenas that earlier tests' threads reserved and left
// free: a load's threads then grow into them, and the cap never bites.
[[noreturn]] void LoadWithinAndSay(const std::string& path, unsigned long long headroom) {
#ifdef __GLIBC__
  // Large blocks from new mappings, not from what the allocator kept.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  malloc_trim(0);
#endif
  TJwwData doc;
  const unsigned long long cap = VirtualSize() + headroom;
  const rlimit limit{cap, cap};
  std::string message = "cannot cap the address space";
  if (::setrlimit(RLIMIT_AS, &limit) == 0) {
    message = doc.Load(path) ? std::string("loaded") : doc.LastError();
  }
  std::fprintf(stderr, "[%s]\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(0);
}

// What LoadWithinAndSay printed, in brackets, as a pattern for EXPECT_EXIT.
std::string Said(const std::string& message) {
  std::string pattern = "\\[";
  for (char c : message) {
    if (c != '\0' && std::strchr(".[]()*+?{}|^$\\", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern + "\\]";
}

TEST(OutOfMemoryTest, LoadSaysWhatItWasDoing) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves far more address space";
  ScratchDir dir;
  const std::string path = WriteManyLines(dir);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Enough to open the file, far too little for 300,000 line records.
  EXPECT_EXIT(LoadWithinAndSay(path, 4u << 20), ::testing::ExitedWithCode(0),
              Said("out of memory while reading the drawing"));
  // The same load with room to spare succeeds: the cap, not the drawing, failed it.
  EXPECT_EXIT(LoadWithinAndSay(path, 1ull << 30), ::testing::ExitedWithCode(0), Said("loaded"));
}

// A large file that is no drawing is refused from its first bytes, not read whole
// first: in room far smaller than the file, the load says what the file is.
TEST(OutOfMemoryTest, AFileThatIsNoDrawingIsNotReadWhole) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves far more address space";
  ScratchDir dir;
  const std::string path = dir.file("video.jww");
  WriteFile(path, std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0});
  std::filesystem::resize_file(path, 1ull << 30);  // sparse: no disk is used
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoadWithinAndSay(path, 16u << 20), ::testing::ExitedWithCode(0),
              Said("not a JWW drawing: the file does not start with \"JwwData.\""));
}

}  // namespace
}  // namespace tessaly::test
#endif  // _WIN32
