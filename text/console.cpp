// The POSIX side of console.h: arguments and output are bytes as they are.
#include "text/console.h"

#include <unistd.h>

namespace tessaly {

struct ConsoleOutput::Redirection {};

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

ConsoleOutput::ConsoleOutput() : error_is_terminal_(::isatty(STDERR_FILENO) == 1) {}

ConsoleOutput::~ConsoleOutput() = default;

}  // namespace tessaly
