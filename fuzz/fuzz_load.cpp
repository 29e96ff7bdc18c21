// libFuzzer target: arbitrary bytes loaded as a drawing; when the load succeeds, the
// counts are taken, the drawing is saved to a scratch file and that file loaded again,
// which must give back as many objects and used block definitions: a save that drops
// or invents objects is a finding, as a crash is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "jww/jwwunit.h"

namespace {

std::string& ScratchPath() {
  static std::string path;
  return path;
}

// Left behind only when the run ends by a crash (whose input is kept anyway).
void RemoveScratchFolder() {
  std::error_code ec;
  if (!ScratchPath().empty()) std::filesystem::remove_all(ScratchPath(), ec);
}

std::string ScratchFolder() {
  static const std::string folder = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string dir = base + "/tessaly-fuzz-" + std::to_string(getpid()) + "/";
    ScratchPath() = dir;
    std::filesystem::create_directories(dir + "TEMP");
    std::atexit(RemoveScratchFolder);
    return dir;
  }();
  return folder;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaly;
  const std::string dir = ScratchFolder();
  const std::string input = dir + "input.jww";
  const std::string output = dir + "output.jww";
  WriteInput(input, data, size);

  TJwwData doc;
  doc.Context.TempFolder = dir + "TEMP/";
  doc.Context.BindImagesEnabled = true;
  TJwwData again;
  again.Context = doc.Context;  // its images land on the same scratch files
  if (doc.Load(input)) {
    SlotUsage usage = doc.AllSlotUsage();
    (void)usage;
    if (doc.Save(output, doc.Header.Version)) {
      if (!again.Load(output)) __builtin_trap();
      if (again.EntityOrder().size() != doc.EntityOrder().size()) __builtin_trap();
      if (again.UsedBlockDefCount != doc.UsedBlockDefCount) __builtin_trap();
    }
  }
  ReleaseBindImages(again.Context);
  ReleaseBindImages(doc.Context);
  return 0;
}
