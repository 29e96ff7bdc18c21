/*
 * File-system helpers for tests: a scratch folder that lives as long as its object, whole-file
 * reading and writing, a file size limit, links, and the folder of sample drawings. Paths passed
 * as strings are UTF-8 and go through PathOfUtf8 before a file is opened.
 */
#include "support/testfiles.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tessaly::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("tessaly-test-" + std::to_string(rd()));
    std::error_code ec;
    // Returns false when the name is already taken, so a folder that belongs to someone else is
    // never adopted; the loop then tries another number.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder");
}

ScratchDir::~ScratchDir() {
  // The error code overload keeps the destructor from throwing when something cannot be removed.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(PathOfUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(PathOfUtf8(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

#ifndef _WIN32
void WithFileSizeLimit(uint64_t bytes, const std::function<void()>& run) {
  rlimit old_limit {};
  if (::getrlimit(RLIMIT_FSIZE, &old_limit) != 0) throw std::runtime_error("getrlimit failed");
  rlimit limit = old_limit;
  // Only the soft limit is lowered. The hard one stays, because an ordinary process could not
  // raise it again afterwards.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  // Ignored before the limit takes effect: by default this signal ends the process, whereas now a
  // write past the limit fails with an error that the code under test can handle.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  run();
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
}
#endif

bool MakeLink(const fs::path& target, const fs::path& link) {
  // Windows has separate kinds of link for files and folders, so the target decides which call is
  // made.
  const bool folder = fs::is_directory(target);
#ifdef _WIN32
  std::error_code ec;
  folder ? fs::create_directory_symlink(target, link, ec) : fs::create_symlink(target, link, ec);
  // On Windows a refused link is reported as false, so a test can skip; elsewhere the throwing
  // overloads are used.
  return !ec;
#else
  folder ? fs::create_directory_symlink(target, link) : fs::create_symlink(target, link);
  return true;
#endif
}

namespace {

// Made absolute when the program starts, before a test moves into a scratch folder. A
// cross build writes in the path from the root ("/work/shared/samples"), which on
// Windows names a folder of the current drive: the drive the tests start on, not the
// drive of the system's temporary folder, where the scratch folders are.
const fs::path kSamplesDir = [] {
  const fs::path given = PathOfUtf8(TESSALY_SAMPLES_DIR);
  std::error_code ec;
  const fs::path absolute = fs::absolute(given, ec);
  return ec ? given : absolute;
}();

}  // namespace

fs::path SamplesDir() {
  std::error_code ec;
  // An empty path means there is no samples folder, and SampleDrawings then returns an empty list.
  return fs::is_directory(kSamplesDir, ec) ? kSamplesDir : fs::path();
}

TJwwData DocumentWithImagesIn(const std::string& folder) {
  TJwwData doc;
  doc.Context.TempFolder = folder;
  doc.Context.BindImagesEnabled = true;
  return doc;
}

std::vector<fs::path> SampleDrawings() {
  std::vector<fs::path> out;
  fs::path dir = SamplesDir();
  if (dir.empty()) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".jww") out.push_back(e.path());
  }
  // A directory iterator gives entries in no specified order; sorting makes runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tessaly::test
