// tessaly-cli: inspect drawings, list their slots, rewrite them and copy slots
// between them without the window.
#include <iostream>
#include <unistd.h>

#include "cli/commands.h"
#include "text/platform.h"

int main(int argc, char** argv) {
  // Ctrl-C or a kill during a save or a backup removes the half-written file.
  tessaly::InstallTemporaryFileCleanup();
  tessaly::cli::Console console{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
  return tessaly::cli::Run(argc, argv, console);
}
