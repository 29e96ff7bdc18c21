// Scratch folders and files for tests, and the shared sample drawings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jww/jwwunit.h"
#include "text/pathtext.h"

namespace tessaly::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The path of `name` (UTF-8) inside the folder, as UTF-8.
  std::string file(const std::string& name) const { return Utf8OfPath(path_ / PathOfUtf8(name)); }

 private:
  std::filesystem::path path_;
};

// Paths are UTF-8, as the core takes them.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

// Makes `link` a symbolic link to `target` (a folder link when `target` is a folder).
// False where this system lets no link be made: Windows grants that right only to
// administrators and to developer mode. Elsewhere a failure throws.
bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link);
// For a test that is about links: skips it where no link can be made.
#define TESSALY_LINK_OR_SKIP(target, link) \
  if (!::tessaly::test::MakeLink(target, link)) GTEST_SKIP() << "this system makes no symbolic links here"

#ifndef _WIN32
// Runs `run` with a file size limit of `bytes` for this process (SIGXFSZ ignored), as
// a full disk would stop a write: the write that crosses it fails with EFBIG.
void WithFileSizeLimit(uint64_t bytes, const std::function<void()>& run);
#endif

// A new document that extracts its embedded images into `folder` (ending with '/')
// when it loads, as the window's destination does.
TJwwData DocumentWithImagesIn(const std::string& folder);

// ../shared/samples beside the project; empty when that folder is absent.
std::filesystem::path SamplesDir();
// Every *.jww file of the samples folder, sorted by name; empty when absent.
std::vector<std::filesystem::path> SampleDrawings();

}  // namespace tessaly::test
