// How the command line reports: where its text goes, the one-line error messages and
// the exit status.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "text/failure.h"

namespace tessaly::cli {

// Exit statuses: everything done, a file failed (the others were still processed),
// the command line itself was wrong.
constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

struct Console {
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // progress lines only for a person watching
};

// A command that cannot run as given; reported as "tessaly-cli: <message>", status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Collects the outcome of a command that works through files one by one.
class Outcome {
 public:
  explicit Outcome(Console& console) : console_(console) {}
  // Prints "tessaly-cli: FILE: message" and marks the run as failed.
  void FileFailed(const std::string& file, const std::string& message);
  // The same with the failure worded by FailureText.
  void FileFailed(const std::string& file, const Failure& failure);
  int ExitStatus() const { return failed_ ? kExitFileFailed : kExitOk; }

 private:
  Console& console_;
  bool failed_ = false;
};

// "tessaly-cli: <message>" on the error stream.
void PrintError(Console& console, const std::string& message);

}  // namespace tessaly::cli
