// tessaly-bench: how Load, the use counts and Save compare with merely reading and
// writing the bytes of a large drawing.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/synthetic.h"
#include "jww/globals.h"
#include "jww/jwwunit.h"
#include "text/archive.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The floor: the file's bytes into memory and out to a new file, through the same
// buffered primitives the format code uses.
void CopyBytes(const std::string& from, const std::string& to) {
  ArchiveReader in = ArchiveReader::OpenFile(from);
  std::vector<uint8_t> bytes(in.Size());
  in.Read(bytes.data(), bytes.size(), "the whole file");
  ArchiveWriter out = ArchiveWriter::CreateFile(to);
  out.Write(bytes.data(), bytes.size(), "the whole file");
  out.Close();
}

// Made in a child process, so that the drawing built in memory does not count
// towards the peak memory measured here.
bool GenerateInChild(const std::string& path, const bench::SyntheticShape& shape) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    TJwwData doc;
    bench::MakeSyntheticDrawing(doc, shape);
    _exit(doc.Save(path, doc.Header.Version) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tessaly-bench: load, count and save a synthetic drawing against the floor of "
               "reading and writing its bytes"};
  uint32_t objects = 1000000;
  uint32_t definitions = 2000;
  int runs = 5;
  bool json = false;
  app.add_option("--objects", objects, "top-level objects of the synthetic drawing");
  app.add_option("--definitions", definitions, "block definitions of 50 objects each");
  app.add_option("--runs", runs, "runs per figure (the median is reported)")->check(CLI::PositiveNumber);
  app.add_flag("--json", json, "print one JSON object");
  CLI11_PARSE(app, argc, argv);

  std::error_code ec;
  fs::path dir = fs::temp_directory_path() / ("tessaly-bench-" + std::to_string(getpid()));
  fs::create_directories(dir, ec);
  const std::string drawing = (dir / "synthetic.jww").string();
  const std::string copy = (dir / "copy.bin").string();
  const std::string saved = (dir / "saved.jww").string();
  Globals().TempFolder = (dir / "TEMP").string() + "/";
  fs::create_directories(Globals().TempFolder, ec);
  Globals().BindImagesEnabled = true;

  bench::SyntheticShape shape;
  shape.objects = objects;
  shape.block_definitions = definitions;
  if (!GenerateInChild(drawing, shape)) {
    std::cerr << "tessaly-bench: cannot generate " << drawing << "\n";
    fs::remove_all(dir, ec);
    return 1;
  }
  const double file_size = static_cast<double>(fs::file_size(drawing));

  double floor_ms = MedianMs(runs, [&] { CopyBytes(drawing, copy); });
  // Reading alone and writing alone, so that each ratio has its own floor.
  std::vector<uint8_t> bytes;
  double read_ms = MedianMs(runs, [&] {
    ArchiveReader in = ArchiveReader::OpenFile(drawing);
    bytes.assign(in.Size(), 0);
    in.Read(bytes.data(), bytes.size(), "the whole file");
  });
  double write_ms = MedianMs(runs, [&] {
    ArchiveWriter out = ArchiveWriter::CreateFile(copy);
    out.Write(bytes.data(), bytes.size(), "the whole file");
    out.Close();
  });
  bytes = {};
  bytes.shrink_to_fit();

  TJwwData doc;
  bool loaded = true;
  double load_ms = MedianMs(runs, [&] { loaded = doc.Load(drawing) && loaded; });
  SlotUsage usage;
  double counts_ms = MedianMs(runs, [&] { usage = doc.AllSlotUsage(); });
  long checksum = 0;
  double walks_ms = MedianMs(std::max(1, runs / 2), [&] {
    for (uint32_t c = 117; c <= 356; ++c) checksum += doc.ColorUsage(c)[0];
    for (uint32_t t = 47; t <= 62; ++t) checksum += doc.LineTypeUsage(t)[0];
  });
  bool saved_ok = true;
  double save_ms =
      MedianMs(runs, [&] { saved_ok = doc.Save(saved, doc.Header.Version) && saved_ok; });
  long peak_kib = PeakRssKiB();
  fs::remove_all(dir, ec);

  if (!loaded || !saved_ok) {
    std::cerr << "tessaly-bench: " << (loaded ? "save" : "load") << " failed: " << doc.LastError()
              << "\n";
    return 1;
  }
  const double peak_bytes = peak_kib * 1024.0;
  nlohmann::json out = {
      {"objects", objects},
      {"block_definitions", definitions},
      {"file_bytes", file_size},
      {"runs", runs},
      {"floor_copy_ms", floor_ms},
      {"read_ms", read_ms},
      {"write_ms", write_ms},
      {"load_ms", load_ms},
      {"counts_ms", counts_ms},
      {"walks_ms", walks_ms},
      {"save_ms", save_ms},
      {"peak_memory_bytes", peak_bytes},
      {"load_vs_read", load_ms / read_ms},
      {"save_vs_write", save_ms / write_ms},
      {"counts_vs_load", counts_ms / load_ms},
      {"walks_vs_counts", walks_ms / counts_ms},
      {"peak_memory_vs_file_size", peak_bytes / file_size},
  };
  if (json) {
    std::cout << out.dump(2) << "\n";
    return 0;
  }
  std::printf("synthetic drawing: %u objects, %u definitions, %.1f MB\n", objects, definitions,
              file_size / 1e6);
  std::printf("%-34s %10s\n", "figure (median)", "ms");
  std::printf("%-34s %10.1f\n", "read bytes + write bytes (floor)", floor_ms);
  std::printf("%-34s %10.1f\n", "read bytes", read_ms);
  std::printf("%-34s %10.1f\n", "write bytes", write_ms);
  std::printf("%-34s %10.1f\n", "Load", load_ms);
  std::printf("%-34s %10.1f\n", "counts, one walk (256 numbers)", counts_ms);
  std::printf("%-34s %10.1f\n", "counts, 256 separate walks", walks_ms);
  std::printf("%-34s %10.1f\n", "Save", save_ms);
  std::printf("%-34s %10.1f MB\n", "peak memory", peak_bytes / 1e6);
  for (const char* key :
       {"load_vs_read", "save_vs_write", "counts_vs_load", "walks_vs_counts",
        "peak_memory_vs_file_size"}) {
    std::printf("%-34s %10.2f\n", key, out[key].get<double>());
  }
  return checksum < 0 ? 1 : 0;
}
