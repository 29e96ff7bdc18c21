// POSIX side of ProgramArguments: a name is bytes, and argv holds them as typed.
#include "text/userpath.h"

namespace tessaly {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tessaly
