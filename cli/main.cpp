// tessaly-cli: inspect drawings, list their slots, rewrite them and copy slots
// between them without the window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "text/platform.h"
#include "text/userpath.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The program writes UTF-8; the console shows it as such.
bool PrepareConsole() {
  ::SetConsoleOutputCP(CP_UTF8);
  return ::_isatty(::_fileno(stderr)) != 0;
}
#else
bool PrepareConsole() { return ::isatty(STDERR_FILENO) == 1; }
#endif

}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C or a kill during a save or a backup removes the half-written file.
  tessaly::InstallTemporaryFileCleanup();
  const std::vector<std::string> arguments = tessaly::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  tessaly::cli::Console console{std::cout, std::cerr, PrepareConsole()};
  return tessaly::cli::Run(static_cast<int>(arguments.size()), pointers.data(), console);
}
