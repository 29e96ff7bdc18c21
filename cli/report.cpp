/*
 * Writes error lines to the console's error stream, flushing after each, and remembers in the
 * outcome that a file failed, so that the exit status shows it.
 */
#include "cli/report.h"

#include "cli/failuretext.h"

namespace tessaly::cli {

void PrintError(Console& console, const std::string& message) {
  console.err << "tessaly-cli: " << message << '\n';
  console.err.flush();
}

void Outcome::FileFailed(const std::string& file, const std::string& message) {
  PrintError(console_, file + ": " + message);
  failed_ = true;
}

void Outcome::FileFailed(const std::string& file, const Failure& failure) {
  FileFailed(file, FailureText(failure));
}

}  // namespace tessaly::cli
