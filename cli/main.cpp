// tessaly-cli: inspect drawings, list their slots, rewrite them and copy slots
// between them without the window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "text/console.h"
#include "text/platform.h"

int main(int argc, char** argv) {
  // Ctrl-C or a kill during a save or a backup removes the half-written file.
  tessaly::InstallTemporaryFileCleanup();
  const std::vector<std::string> arguments = tessaly::CommandLineArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  // Text for a console goes out in the console's own terms; its code pages are never
  // changed, so nothing is left to restore however the program ends.
  const tessaly::ConsoleOutput output;
  tessaly::cli::Console console{std::cout, std::cerr, output.ErrorIsTerminal()};
  return tessaly::cli::Run(static_cast<int>(arguments.size()), pointers.data(), console);
}
