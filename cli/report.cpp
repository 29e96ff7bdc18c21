#include "cli/report.h"

#include "cli/failuretext.h"
#include "text/controlchars.h"

namespace tessaly::cli {

std::string ShownText(const std::string& text) { return EscapedControls(text); }

void PrintError(Console& console, const std::string& message) {
  // One message, one line, whatever the file names in it hold.
  console.err << "tessaly-cli: " << EscapedControls(message) << '\n';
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
