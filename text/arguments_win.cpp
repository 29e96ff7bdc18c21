// Windows side of ProgramArguments: the wide command line, turned into UTF-8.
#include <windows.h>
#include <shellapi.h>

#include "text/userpath.h"
#include "text/widepath.h"

namespace tessaly {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8Path(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace tessaly
