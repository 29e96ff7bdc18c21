#include "bench/batch.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "jww/slotsheet.h"
#include "text/archive.h"
#include "text/platform.h"
#include "text/sjis.h"

namespace fs = std::filesystem;

namespace tessaly::bench {
namespace {

struct Cost {
  double wall_s = 0;
  double cpu_s = 0;  // user and system time of every thread
  int status = 0;
};

// A running total for the process, so only the difference between two calls is a cost.
// Microseconds become a fraction: 2 s and 500000 us give 2.5.
double CpuSeconds() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

Cost RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "tessaly-cli");
  std::vector<const char*> argv;
  // The pointers refer to the strings in args, so args must not change from here until Run
  // returns.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  cli::Console console{out, err, false};
  Cost c;
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  c.status = cli::Run(static_cast<int>(argv.size()), argv.data(), console);
  c.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.cpu_s = CpuSeconds() - cpu;
  return c;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median wall time and the median CPU time, each on its own.
Cost MedianCost(const std::vector<Cost>& costs) {
  std::vector<double> wall, cpu;
  for (const Cost& c : costs) {
    wall.push_back(c.wall_s);
    cpu.push_back(c.cpu_s);
  }
  return {Median(wall), Median(cpu), 0};
}

std::vector<fs::path> Samples() {
  std::vector<fs::path> samples;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception, and
  // RunBatch reports that.
  for (const auto& e : fs::directory_iterator(TESSALY_SAMPLES_DIR, ec)) {
    if (e.path().extension() == ".jww") samples.push_back(e.path());
  }
  // Directory order is unspecified; sorting fixes which sample each copy comes from and which one
  // the standard is made of.
  std::sort(samples.begin(), samples.end());
  return samples;
}

// A standard that differs from every sample in one colour slot.
void WriteStandard(const fs::path& sample, const fs::path& sheet) {
  TJwwData doc;
  if (!doc.Load(sample.string())) throw std::runtime_error(doc.LastError());
  doc.SxfColors[20].Name = FromUtf8("基準色", doc.Form);
  doc.SxfColors[20].ScreenColor = 0x336699;
  const std::string text = WriteSlotSheet(doc, SheetFormat::Csv);
  ArchiveWriter out = ArchiveWriter::CreateFile(sheet.string());
  out.Write(text.data(), text.size(), "writing the sheet");
  out.Close();
}

// The file-system work alone of applying a standard to `files`, as tessaly-cli copy
// does it with `jobs` threads and nothing read or checked: on the threads, a new file
// of each drawing's size written beside it; then, for each batch of 128, one sync of
// the file system, every backup named, the folder synced, every drawing replaced, the
// folder synced. Names made in one folder wait for each other in the kernel, so this
// is what an apply costs at least, whatever it does besides. Its wall time in seconds.
double ApplyFileSystemFloor(const std::vector<std::string>& files, unsigned jobs) {
  constexpr size_t kBatch = 128;  // as tessaly-cli copy
  std::vector<std::unique_ptr<AtomicFile>> fresh(files.size());
  std::vector<std::atomic<bool>> written(files.size());
  std::atomic<size_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::jthread> writers;
  for (unsigned w = 0; w < std::max(jobs, 1u); ++w) {
    writers.emplace_back([&] {
      for (size_t i; (i = next++) < files.size();) {
        const std::vector<uint8_t> bytes(static_cast<size_t>(StampOfPath(files[i])->Size), 0x4a);
        auto file = std::make_unique<AtomicFile>();
        if (file->Create(FolderOf(files[i]), 0600) != 0) throw std::runtime_error("cannot create");
        ArchiveWriter out = ArchiveWriter::AdoptDescriptor(file->Release());
        out.Write(bytes.data(), bytes.size(), "writing the floor's file");
        out.Close();
        fresh[i] = std::move(file);
        written[i] = true;
      }
    });
  }
  FileSystemSync sync;
  (void)sync.Watch(FolderOf(files.front()));
  for (size_t first = 0; first < files.size(); first += kBatch) {
    const size_t end = std::min(files.size(), first + kBatch);
    for (size_t i = first; i < end; ++i) {
      while (!written[i]) std::this_thread::yield();
    }
    if (sync.Sync() != 0) throw std::runtime_error("cannot sync");
    for (size_t i = first; i < end; ++i) {
      const std::string backup = files[i].substr(0, files[i].size() - 4) + ".BAK";
      if (AddNameDurably(files[i], backup, Durability::Batched) != 0) {
        throw std::runtime_error("cannot name the backup");
      }
    }
    (void)SyncFolderEntries(FolderOf(files.front()));
    for (size_t i = first; i < end; ++i) {
      if (fresh[i]->Commit(files[i], nullptr, Durability::Batched) != 0) {
        throw std::runtime_error("cannot replace");
      }
    }
    (void)SyncFolderEntries(FolderOf(files.front()));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunBatch(const fs::path& dir, int copies, unsigned jobs, int runs, bool json) {
  const std::vector<fs::path> samples = Samples();
  if (samples.empty()) {
    std::cerr << "tessaly-bench: no samples in " << TESSALY_SAMPLES_DIR << "\n";
    return 1;
  }
  const auto copy_set = [&](const fs::path& set) {
    fs::create_directories(set);
    std::vector<std::string> files;
    for (int i = 0; i < copies; ++i) {
      const fs::path to = set / ("d" + std::to_string(10000 + i) + ".jww");
      fs::copy_file(samples[i % samples.size()], to);
      files.push_back(to.string());
    }
    return files;
  };
  const fs::path set = dir / "set";
  const std::vector<std::string> files = copy_set(set);
  const fs::path standard = dir / "standard.csv";
  WriteStandard(samples.front(), standard);
  const std::string j = std::to_string(jobs);

  std::vector<std::string> info = {"info"};
  info.insert(info.end(), files.begin(), files.end());
  info.insert(info.end(), {"--jobs", j});
  std::vector<Cost> infos, audits, applies;
  std::vector<double> floors;
  for (int run = 0; run < std::max(runs, 1); ++run) {
    infos.push_back(RunCli(info));
    audits.push_back(RunCli({"audit", standard.string(), set.string(), "--jobs", j}));
    // Each copy on a set of its own, as it was before any copy.
    const fs::path applied = dir / ("applied-" + std::to_string(run));
    copy_set(applied);
    applies.push_back(RunCli({"copy", standard.string(), applied.string(), "--colors", "all",
                              "--linetypes", "all", "--jobs", j}));
    const Cost audit_after = RunCli({"audit", standard.string(), applied.string(), "--jobs", j});
    const fs::path floor = dir / ("floor-" + std::to_string(run));
    floors.push_back(ApplyFileSystemFloor(copy_set(floor), jobs));
    fs::remove_all(applied);
    fs::remove_all(floor);
    // Statuses: info 0, audit 1 (every drawing differs), copy 0, then audit 0.
    if (infos.back().status != 0 || audits.back().status != 1 || applies.back().status != 0 ||
        audit_after.status != 0) {
      std::cerr << "tessaly-bench: a batch command failed (" << infos.back().status << ", "
                << audits.back().status << ", " << applies.back().status << ", "
                << audit_after.status << ")\n";
      return 1;
    }
  }
  const Cost info_cost = MedianCost(infos);
  const Cost audit = MedianCost(audits);
  const Cost apply = MedianCost(applies);
  const double floor_s = Median(floors);
  // Ratios of medians: one run of a command that takes milliseconds is at the mercy of
  // whatever else the machine does meanwhile.
  nlohmann::ordered_json out = {
      {"drawings", copies},
      {"jobs", jobs},
      {"runs", std::max(runs, 1)},
      {"info_wall_s", info_cost.wall_s},
      {"info_cpu_s", info_cost.cpu_s},
      {"audit_wall_s", audit.wall_s},
      {"audit_cpu_s", audit.cpu_s},
      {"apply_wall_s", apply.wall_s},
      {"apply_cpu_s", apply.cpu_s},
      {"audit_wall_vs_cpu", audit.wall_s / audit.cpu_s},              // <= 0.6 on two cores
      {"audit_cpu_vs_info_cpu", audit.cpu_s / info_cost.cpu_s},       // <= 1.5
      {"apply_wall_vs_audit_wall", apply.wall_s / audit.wall_s},      // <= 3
      // What the file system alone costs for the apply, against the same audit.
      {"apply_fs_floor_s", floor_s},
      {"apply_fs_floor_vs_audit_wall", floor_s / audit.wall_s},
      {"apply_wall_vs_fs_floor", apply.wall_s / floor_s},
  };
  if (json) {
    std::cout << out.dump(2) << "\n";
  } else {
    for (const auto& [key, value] : out.items()) std::cout << key << "\t" << value << "\n";
  }
  return 0;
}

}  // namespace tessaly::bench
