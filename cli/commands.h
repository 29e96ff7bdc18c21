// The commands of tessaly-cli, each in a file of its own; app.cpp reads the command
// line into these options and calls them. Each returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "cli/report.h"

namespace tessaly::cli {

struct InfoOptions {
  std::vector<std::string> files;
  bool json = false;
  unsigned jobs = 0;  // 0: one per core
};
int RunInfo(const InfoOptions& options, Console& console);

struct SlotsOptions {
  std::vector<std::string> files;
  bool json = false;
};
int RunSlots(const SlotsOptions& options, Console& console);

struct ResaveOptions {
  std::string in;
  std::string out;
  std::string version;  // empty: the drawing's own version
};
int RunResave(const ResaveOptions& options, Console& console);

struct CopyOptions {
  std::string source;
  std::vector<std::string> destinations;
  std::string colors = "none";
  std::string line_types = "none";
  bool no_backup = false;
  bool dry_run = false;
  bool recursive = false;
  unsigned jobs = 0;
};
int RunCopy(const CopyOptions& options, Console& console);

struct AuditOptions {
  std::string standard;
  std::vector<std::string> paths;
  bool recursive = false;
  std::string colors;      // empty: not given
  std::string line_types;  // empty: not given
  bool json = false;
  bool csv = false;
  unsigned jobs = 0;
};
int RunAudit(const AuditOptions& options, Console& console);

struct ExportSlotsOptions {
  std::string file;
  std::string output;  // empty: CSV on standard output
};
int RunExportSlots(const ExportSlotsOptions& options, Console& console);

// Reads the whole command line and runs the command.
int Run(int argc, const char* const* argv, Console& console);

}  // namespace tessaly::cli
