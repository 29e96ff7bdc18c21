// Scratch folders and files for tests, and the shared sample drawings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

// ../shared/samples beside the project; empty when that folder is absent.
std::filesystem::path SamplesDir();
// Every *.jww file of the samples folder, sorted by name; empty when absent.
std::vector<std::filesystem::path> SampleDrawings();

}  // namespace tessaly::test
