// tessaly-cli: inspect drawings, list their slots, rewrite them and copy slots
// between them without the window.
#include <iostream>
#include <unistd.h>

#include "cli/commands.h"

int main(int argc, char** argv) {
  tessaly::cli::Console console{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
  return tessaly::cli::Run(argc, argv, console);
}
