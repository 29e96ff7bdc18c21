/*
 * Measures batch work by calling the command line's entry point inside this process and timing
 * each call. RunBatch prepares a folder of drawings and a sheet, then sends four commands through
 * RunCli, which returns wall time, CPU time and exit status together. The order of the commands
 * matters: the first audit must find differences, copy applies the standard to the same folder,
 * and the second audit must find none.
 */
#include "bench/batch.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "jww/globals.h"
#include "jww/slotsheet.h"
#include "text/archive.h"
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

}  // namespace

int RunBatch(const fs::path& dir, int copies, unsigned jobs, bool json) {
  const std::vector<fs::path> samples = Samples();
  if (samples.empty()) {
    std::cerr << "tessaly-bench: no samples in " << TESSALY_SAMPLES_DIR << "\n";
    return 1;
  }
  const fs::path set = dir / "set";
  fs::create_directories(set);
  std::vector<std::string> files;
  for (int i = 0; i < copies; ++i) {
    // Starting at 10000 keeps the names equally long for up to 90000 copies, so they sort in copy
    // order. With 3 samples, i = 4 makes d10004.jww from sample 1. An existing target makes
    // copy_file throw, so the folder must be new.
    const fs::path to = set / ("d" + std::to_string(10000 + i) + ".jww");
    fs::copy_file(samples[i % samples.size()], to);
    files.push_back(to.string());
  }
  const fs::path standard = dir / "standard.csv";
  Globals().BindImagesEnabled = false;
  WriteStandard(samples.front(), standard);
  const std::string j = std::to_string(jobs);

  std::vector<std::string> info = {"info"};
  info.insert(info.end(), files.begin(), files.end());
  info.insert(info.end(), {"--jobs", j});
  const Cost info_cost = RunCli(info);
  const Cost audit = RunCli({"audit", standard.string(), set.string(), "--jobs", j});
  const Cost apply = RunCli({"copy", standard.string(), set.string(), "--colors", "all",
                             "--linetypes", "all", "--jobs", j});
  // Only the status of this run is used; its times are not reported.
  const Cost audit_after = RunCli({"audit", standard.string(), set.string(), "--jobs", j});
  // Statuses: info 0, audit 1 (every drawing differs), copy 0, then audit 0.
  if (info_cost.status != 0 || audit.status != 1 || apply.status != 0 || audit_after.status != 0) {
    std::cerr << "tessaly-bench: a batch command failed (" << info_cost.status << ", "
              << audit.status << ", " << apply.status << ", " << audit_after.status << ")\n";
    return 1;
  }
  // An audit of 3 s wall time and 6 s CPU time gives 0.5: two threads busy on average.
  nlohmann::ordered_json out = {
      {"drawings", copies},
      {"jobs", jobs},
      {"info_wall_s", info_cost.wall_s},
      {"info_cpu_s", info_cost.cpu_s},
      {"audit_wall_s", audit.wall_s},
      {"audit_cpu_s", audit.cpu_s},
      {"apply_wall_s", apply.wall_s},
      {"apply_cpu_s", apply.cpu_s},
      {"audit_wall_vs_cpu", audit.wall_s / audit.cpu_s},              // <= 0.6 on two cores
      {"audit_cpu_vs_info_cpu", audit.cpu_s / info_cost.cpu_s},       // <= 1.5
      {"apply_wall_vs_audit_wall", apply.wall_s / audit.wall_s},      // <= 3
  };
  if (json) {
    std::cout << out.dump(2) << "\n";
  } else {
    for (const auto& [key, value] : out.items()) std::cout << key << "\t" << value << "\n";
  }
  return 0;
}

}  // namespace tessaly::bench
