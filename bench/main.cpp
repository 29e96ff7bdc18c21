// tessaly-bench: how Load, the use counts and Save compare with merely reading and
// writing the bytes of a large drawing.
//
// Both sides of each ratio are measured alike. Reading the bytes and Load each start
// from memory handed back to the system, as opening a drawing in a new process does;
// writing the bytes and Save each end with the file on disk (fsync, rename, the
// folder's fsync), as a save must. Reading and loading into memory the process already
// holds are shown beside them, for comparison.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/batch.h"
#include "bench/renderfigures.h"
#include "bench/measure.h"
#include "bench/smallloads.h"
#include "bench/synthetic.h"
#include "jww/jwwunit.h"
#include "text/archive.h"
#include "text/platform.h"

namespace fs = std::filesystem;
using namespace tessaly;
using bench::MedianMs;
using bench::ReadWholeFile;

namespace {

// Hands the memory freed by earlier runs back to the system, so that every run starts
// as the first one in a fresh process does: each page it fills is a new page. Without
// this, a run that reuses pages faulted in by the run before looks faster than any
// opening of a drawing ever is (on virtual machines by several times).
void ReleaseFreedMemory() { malloc_trim(0); }

// The floor of writing: the bytes to a new file made durable as Save makes a drawing
// durable (a temporary file in the same folder, put on disk, renamed over the
// destination, the folder put on disk), so that both pay the same disk flush. As the
// save does, it starts each 8 MiB on its way to disk once written: the fastest way
// known here to make the bytes durable, so the save is held to that.
void WriteDurably(const fs::path& path, const uint8_t* bytes, size_t size) {
  const std::string temp = path.string() + ".new";
  OwnedDescriptor out(CreateForWriting(temp, 0644));
  if (!out.IsOpen()) throw IoError(errno, 0, "cannot create " + temp);
  constexpr size_t kPiece = size_t{8} << 20;
  for (size_t at = 0; at < size; at += kPiece) {
    const size_t n = std::min(kPiece, size - at);
    if (int err = WriteAll(out.Get(), bytes + at, n)) throw IoError(err, at, "cannot write " + temp);
    StartWriteback(out.Get(), at, at + n);
  }
  if (int err = SyncDescriptor(out.Get())) throw IoError(err, size, "cannot sync " + temp);
  if (int err = out.Close()) throw IoError(err, size, "cannot close " + temp);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    throw IoError(errno, 0, "cannot rename " + temp);
  }
  (void)SyncFolderEntries(path.parent_path().string());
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

// A new document whose images go to `dir`/TEMP, as the destination's go to the
// window's scratch folder.
std::unique_ptr<TJwwData> NewDocument(const fs::path& dir) {
  auto doc = std::make_unique<TJwwData>();
  doc->Context.TempFolder = (dir / "TEMP").string() + "/";
  doc->Context.BindImagesEnabled = true;
  return doc;
}

// The drawing as Load gives it back, so that the figures say what was measured.
struct DrawingShape {
  size_t objects = 0;                 // the drawing's own objects
  size_t definitions = 0;
  size_t placements_in_definitions = 0;
  size_t tree_nodes = 0;              // the block tree, every placement at every depth
  size_t images = 0;
};

DrawingShape ShapeOf(const TJwwData& doc) {
  DrawingShape s;
  s.objects = doc.EntityOrder().size();
  s.definitions = doc.BlockDefs.size();
  for (const TEntJwwBlockDef& def : doc.BlockDefs)
    s.placements_in_definitions += def.Lists().BlockInserts().size();
  s.tree_nodes = doc.BlockTree().size();
  s.images = doc.Context.BindImages.size();
  return s;
}

// Asks for every record of the drawing and of its definitions, which decodes them all.
void DecodeEveryRecord(const TJwwData& doc) {
  doc.DecodeAll();
  for (const TEntJwwBlockDef& def : doc.BlockDefs) def.Lists().DecodeAll();
}

struct Figures {
  DrawingShape shape;
  double file_bytes = 0;
  double read_ms = 0, write_ms = 0, read_warm_ms = 0;
  double load_ms = 0, load_warm_ms = 0, load_decoded_ms = 0;
  double counts_ms = 0, walks_ms = 0, save_ms = 0;
  double peak_memory_bytes = 0;
  double load_process_cpu_ms = 0, read_process_cpu_ms = 0;  // CPU of a new process
  bench::RenderFigures render;
};

// What a process that did one piece of work cost: its peak resident memory (the
// program itself included) and the CPU time of all its threads.
struct ProcessCost {
  double peak_bytes = 0;
  double cpu_ms = 0;
};

// Runs `work` in a new process (a fork of this one, so without the program's own
// start); throws when it fails.
ProcessCost CostInChild(const std::string& what, const std::function<bool()>& work) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start a process");
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  // This child's own figures: the children waited for before do not count.
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(what + " failed in a new process");
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {usage.ru_maxrss * 1024.0, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// Loads `path` in a new process; fails when the drawing does not come back whole.
ProcessCost CostOfLoadInChild(const std::string& path,
                              const std::function<bool(const TJwwData&)>& whole) {
  return CostInChild(path + ": the load", [&] {
    TJwwData doc;
    return doc.Load(path) && doc.UnreadBytes() == 0 && whole(doc);
  });
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every figure on one synthetic drawing in `dir`. Raises IoError or std::runtime_error.
Figures Measure(const fs::path& dir, const bench::SyntheticShape& shape, int runs) {
  const std::string drawing = (dir / "synthetic.jww").string();
  const fs::path copy = dir / "copy.bin";
  const std::string saved = (dir / "saved.jww").string();
  if (!GenerateInChild(drawing, shape)) throw std::runtime_error("cannot generate " + drawing);
  Figures f;
  f.file_bytes = static_cast<double>(fs::file_size(drawing));
  // First, while this process holds little that a child would share.
  const auto any = [](const TJwwData&) { return true; };
  f.peak_memory_bytes = CostOfLoadInChild(drawing, any).peak_bytes;
  // The CPU a process spends on a load, both threads, against one that only reads the
  // bytes into new memory.
  std::vector<double> load_cpu, read_cpu;
  for (int i = 0; i < runs; ++i) {
    load_cpu.push_back(CostOfLoadInChild(drawing, any).cpu_ms);
    read_cpu.push_back(CostInChild(drawing + ": the read", [&] {
                         size_t n = 0;
                         return ReadWholeFile(drawing, n) != nullptr;
                       }).cpu_ms);
  }
  f.load_process_cpu_ms = MedianOf(load_cpu);
  f.read_process_cpu_ms = MedianOf(read_cpu);

  // Reading and writing the bytes: the floor of Load and of Save.
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  f.read_ms = MedianMs(
      runs, [&] { bytes = ReadWholeFile(drawing, size); },
      [&] {
        bytes.reset();
        ReleaseFreedMemory();
      });
  f.write_ms = MedianMs(runs, [&] { WriteDurably(copy, bytes.get(), size); });
  // The same read into pages that the process already holds, for comparison.
  f.read_warm_ms = MedianMs(runs, [&] {
    ArchiveReader in = ArchiveReader::OpenFile(drawing);
    in.Read(bytes.get(), size, "the whole file");
  });
  bytes.reset();

  // Each Load into a new document, the previous one gone and its memory released.
  auto doc = NewDocument(dir);
  auto load = [&] {
    if (!doc->Load(drawing)) throw std::runtime_error("load failed: " + doc->LastError());
  };
  f.load_ms = MedianMs(runs, load, [&] {
    doc = NewDocument(dir);
    ReleaseFreedMemory();
  });
  // Load again into the same document: the pages of the previous drawing are reused.
  f.load_warm_ms = MedianMs(runs, load);
  // A load whose records are all asked for, as drawing the whole drawing asks for them.
  f.load_decoded_ms = MedianMs(
      runs,
      [&] {
        load();
        DecodeEveryRecord(*doc);
      },
      [&] {
        doc = NewDocument(dir);
        ReleaseFreedMemory();
      });
  doc = NewDocument(dir);
  load();
  f.shape = ShapeOf(*doc);

  SlotUsage usage;
  f.counts_ms = MedianMs(runs, [&] { usage = doc->AllSlotUsage(); });
  SlotUsage separate;
  f.walks_ms = MedianMs(std::max(1, runs / 2), [&] {
    for (uint32_t c = 117; c <= 356; ++c) separate.Colors[c - 117] = doc->ColorUsage(c);
    for (uint32_t t = 47; t <= 62; ++t) separate.LineTypes[t - 47] = doc->LineTypeUsage(t);
  });
  if (separate.Colors != usage.Colors || separate.LineTypes != usage.LineTypes) {
    throw std::runtime_error("the one walk and the separate walks disagree");
  }
  f.render = bench::MeasureRendering(
      *doc, [&](const std::function<void()>& work) { return MedianMs(runs, work); });
  f.save_ms = MedianMs(runs, [&] {
    if (!doc->Save(saved, doc->Header.Version))
      throw std::runtime_error("save failed: " + doc->LastError());
  });
  doc.reset();
  return f;
}

// ---- a drawing of nothing but empty block definitions ----

// Writes, byte by byte and without building it in memory, a version-7.00 drawing with
// no objects, `count` empty definitions numbered 0, 1, 2 ... (32 bytes each: class
// tag, attributes, number, flag, time, empty name, object count 0) and no images.
void WriteEmptyDefinitions(const std::string& path, uint32_t count) {
  TJwwData header;
  bench::SyntheticShape nothing{0, 0, 0};
  bench::MakeSyntheticDrawing(header, nothing);
  ArchiveWriter out = ArchiveWriter::CreateFile(path);
  WriteHeader(header, out, 700);
  out.U16(0, "the object count");
  if (count < 0xFFFF) {
    out.U16(static_cast<uint16_t>(count), "the definition count");
  } else {
    out.U16(0xFFFF, "the definition count");
    out.U32(count, "the definition count");
  }
  static constexpr char kClass[] = "CDataList";
  for (uint32_t d = 0; d < count; ++d) {
    if (d == 0) {
      out.U16(0xFFFF, "a class tag");
      out.U16(700, "the schema");
      out.U16(9, "the class name length");
      out.Write(kClass, 9, "the class name");
    } else {
      out.U16(0x8001, "a class reference");  // CDataList took archive index 1
    }
    out.U32(0, "group");
    out.U8(1, "pen style");
    out.U16(1, "pen colour");
    out.U16(0, "pen width");
    out.U16(0, "layer");
    out.U16(0, "layer group");
    out.U16(0, "flags");
    out.U32(d, "number");
    out.I32(0, "referenced");
    out.I32(0, "time");
    out.U8(0, "empty name");
    out.U16(0, "object count");
  }
  out.I32(0, "the image count");
  out.Close();
}

int RunEmptyDefinitions(const fs::path& dir, uint32_t count, bool json) {
  const std::string drawing = (dir / "empty-definitions.jww").string();
  WriteEmptyDefinitions(drawing, count);
  const double file_bytes = static_cast<double>(fs::file_size(drawing));
  const double peak =
      CostOfLoadInChild(drawing, [count](const TJwwData& doc) { return doc.BlockDefs.size() == count; })
          .peak_bytes;
  nlohmann::ordered_json out = {
      {"empty_definitions", count},
      {"file_bytes", file_bytes},
      {"peak_memory_bytes", peak},
      {"peak_memory_vs_file_size", peak / file_bytes},
  };
  if (json) {
    std::cout << out.dump(2) << "\n";
  } else {
    std::printf("%u empty block definitions, %.1f MB: load peak memory %.1f MB, %.2f x the file\n",
                count, file_bytes / 1e6, peak / 1e6, peak / file_bytes);
  }
  return 0;
}

void PrintTable(const Figures& f, const std::optional<bench::SmallLoads>& small,
                const nlohmann::ordered_json& ratios) {
  const DrawingShape& s = f.shape;
  std::printf("synthetic drawing, %.1f MB, as read back: %zu objects, %zu definitions, %zu "
              "placements inside definitions, %zu block-tree nodes, %zu images\n",
              f.file_bytes / 1e6, s.objects, s.definitions, s.placements_in_definitions,
              s.tree_nodes, s.images);
  std::printf("%-34s %10s\n", "figure (median)", "ms");
  const std::pair<const char*, double> rows[] = {
      {"read bytes + write bytes (floor)", f.read_ms + f.write_ms},
      {"read bytes (new memory)", f.read_ms},
      {"write bytes (fsync, rename)", f.write_ms},
      {"Load (new memory)", f.load_ms},
      {"counts, one walk (256 numbers)", f.counts_ms},
      {"counts, 256 separate walks", f.walks_ms},
      {"Save (fsync, rename)", f.save_ms},
      {"read bytes (memory reused)", f.read_warm_ms},
      {"Load (memory reused)", f.load_warm_ms},
      {"Load + decode every record", f.load_decoded_ms},
      {"read bytes, CPU of a new process", f.read_process_cpu_ms},
      {"Load, CPU of a new process", f.load_process_cpu_ms},
  };
  for (const auto& [name, ms] : rows) std::printf("%-34s %10.1f\n", name, ms);
  if (f.render.measured) {
    std::printf("%-34s %10zu\n", "objects drawn", f.render.objects_drawn);
    std::printf("%-34s %10.1f\n", "render PNG 1600x1200", f.render.png_ms);
    std::printf("%-34s %10.1f\n", "first picture 1200x800 (pane)", f.render.picture_ms);
    std::printf("%-34s %10.2f\n", "frame while moving (pane)", f.render.moving_frame_ms);
  }
  std::printf("%-34s %10.1f MB\n", "peak memory of a load (new process)",
              f.peak_memory_bytes / 1e6);
  if (small) {
    std::printf("%zu small drawings, one after another, per drawing:\n", small->drawings);
    std::printf("%-34s %10.1f us\n", "read bytes", small->read_us);
    std::printf("%-34s %10.1f us\n", "Load (a new document each)", small->load_us);
  }
  for (const auto& [key, value] : ratios.items()) {
    std::printf("%-34s %10.2f\n", key.c_str(), value.get<double>());
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tessaly-bench: load, count and save a synthetic drawing against the floor of "
               "reading and writing its bytes"};
  bench::SyntheticShape shape;
  int runs = 5;
  bool json = false;
  std::string samples = TESSALY_SAMPLES_DIR;
  int small_repeats = 200;
  app.add_option("--objects", shape.objects, "top-level objects of the synthetic drawing");
  app.add_option("--definitions", shape.block_definitions,
                 "block definitions of 50 objects each");
  app.add_option("--runs", runs, "runs per figure (the median is reported)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--json", json, "print one JSON object");
  app.add_option("--samples", samples,
                 "folder of small real drawings for small_load_vs_read (none: the figure "
                 "is left out)");
  app.add_option("--small-repeats", small_repeats, "loads of each small drawing per run")
      ->check(CLI::PositiveNumber);
  uint32_t empty_definitions = 0;
  app.add_option("--empty-definitions", empty_definitions,
                 "instead: write a drawing of N empty block definitions, load it in a new "
                 "process and report its peak memory against the file's size");
  int batch = 0;
  unsigned batch_jobs = 2;
  app.add_option("--batch", batch,
                 "instead: copy the shared samples N times (e.g. 2000) and time tessaly-cli's "
                 "info, audit and copy over them, wall against CPU time (medians of --runs)");
  app.add_option("--batch-jobs", batch_jobs, "threads for --batch (default 2)");
  std::string write_to;
  app.add_option("--write", write_to,
                 "instead: write the synthetic drawing to this file and stop (to time a "
                 "whole process, or another reader, on the same drawing)");
  CLI11_PARSE(app, argc, argv);
  if (!write_to.empty()) {
    if (GenerateInChild(write_to, shape)) return 0;
    std::cerr << "tessaly-bench: cannot write " << write_to << "\n";
    return 1;
  }

  std::error_code ec;
  const fs::path dir = fs::temp_directory_path() / ("tessaly-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "TEMP", ec);
  if (batch > 0) {
    int status = 1;
    try {
      status = bench::RunBatch(dir, batch, batch_jobs, runs, json);
    } catch (const std::exception& e) {
      std::cerr << "tessaly-bench: " << e.what() << "\n";
    }
    fs::remove_all(dir, ec);
    return status;
  }
  if (empty_definitions > 0) {
    int status = 1;
    try {
      status = RunEmptyDefinitions(dir, empty_definitions, json);
    } catch (const std::exception& e) {
      std::cerr << "tessaly-bench: " << e.what() << "\n";
    }
    fs::remove_all(dir, ec);
    return status;
  }
  Figures f;
  try {
    f = Measure(dir, shape, runs);
  } catch (const std::exception& e) {
    std::cerr << "tessaly-bench: " << e.what() << "\n";
    fs::remove_all(dir, ec);
    return 1;
  }
  fs::remove_all(dir, ec);
  std::optional<bench::SmallLoads> small;
  if (!samples.empty() && fs::is_directory(samples)) {
    try {
      small = bench::MeasureSmallLoads(samples, runs, small_repeats);
    } catch (const std::exception& e) {
      std::cerr << "tessaly-bench: " << e.what() << "\n";
      return 1;
    }
  }

  nlohmann::ordered_json ratios = {
      // Load against reading, both into new memory: mostly how much more fresh memory
      // Load fills (its page faults), as opening a drawing in a new process pays.
      {"load_vs_read", f.load_ms / f.read_ms},
      // Both into memory already held: the cost of parsing alone.
      {"load_warm_vs_read_warm", f.load_warm_ms / f.read_warm_ms},
      {"save_vs_write", f.save_ms / f.write_ms},
      {"counts_vs_load", f.counts_ms / f.load_ms},
      {"walks_vs_counts", f.walks_ms / f.counts_ms},
      {"peak_memory_vs_file_size", f.peak_memory_bytes / f.file_bytes},
      {"load_cpu_vs_read_cpu (new process)", f.load_process_cpu_ms / f.read_process_cpu_ms},
  };
  // Rendering the drawing to PNG as tessaly-cli render does, against a load that
  // decodes every record (what the render needs of a drawing).
  if (f.render.measured) ratios["render_vs_load"] = f.render.png_ms / f.load_decoded_ms;
  // Small real drawings loaded one after another: what a load costs beyond reading
  // its bytes when there are many.
  if (small) ratios["small_load_vs_read"] = small->load_us / small->read_us;
  if (!json) {
    PrintTable(f, small, ratios);
    return 0;
  }
  nlohmann::ordered_json out = {
      {"objects", shape.objects},
      {"block_definitions", shape.block_definitions},
      {"file_bytes", f.file_bytes},
      {"shape",
       {
           {"objects", f.shape.objects},
           {"definitions", f.shape.definitions},
           {"placements_in_definitions", f.shape.placements_in_definitions},
           {"tree_nodes", f.shape.tree_nodes},
           {"images", f.shape.images},
       }},
      {"runs", runs},
      {"floor_ms", f.read_ms + f.write_ms},
      {"read_ms", f.read_ms},
      {"write_ms", f.write_ms},
      {"load_ms", f.load_ms},
      {"counts_ms", f.counts_ms},
      {"walks_ms", f.walks_ms},
      {"save_ms", f.save_ms},
      {"read_warm_ms", f.read_warm_ms},
      {"load_warm_ms", f.load_warm_ms},
      {"load_decoded_ms", f.load_decoded_ms},
      {"peak_memory_bytes", f.peak_memory_bytes},
      {"load_process_cpu_ms", f.load_process_cpu_ms},
      {"read_process_cpu_ms", f.read_process_cpu_ms},
  };
  if (f.render.measured) {
    out["objects_drawn"] = f.render.objects_drawn;
    out["render_png_ms"] = f.render.png_ms;
    out["first_picture_ms"] = f.render.picture_ms;
    out["moving_frame_ms"] = f.render.moving_frame_ms;
  }
  if (small) {
    out["small_drawings"] = small->drawings;
    out["small_read_us"] = small->read_us;
    out["small_load_us"] = small->load_us;
  }
  out.update(ratios);
  std::cout << out.dump(2) << "\n";
  return 0;
}
