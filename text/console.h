// The command line's arguments and standard output streams, as each system gives them.
//
// Windows hands a program its arguments in the ANSI code page and shows bytes written
// to a console in the console's code page: a program that switched the console to
// UTF-8 (65001) would leave it so for the next program, and Shift-JIS programs in that
// console would print garbage afterwards. So on Windows the arguments are taken as
// UTF-16 and text for a console is written with WriteConsoleW, code pages untouched;
// output redirected to a file or a pipe stays UTF-8 bytes. Elsewhere arguments and
// output are bytes as they are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The program's arguments in UTF-8, the program's name first.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// While it lives, std::cout and std::cerr write UTF-8 text to a console in the
// console's own terms (see above); its end flushes them and gives them back.
class ConsoleOutput {
 public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // True when the error stream goes to a terminal (a person may be watching).
  bool ErrorIsTerminal() const { return error_is_terminal_; }

  struct Redirection;  // the system's part

 private:
  bool error_is_terminal_ = false;
  std::unique_ptr<Redirection> redirection_;
};

// The length of the longest start of `bytes` that does not end inside a UTF-8
// character: what can be converted now, the rest waiting for its next bytes. Bytes
// that are no UTF-8 count as whole (the conversion replaces them).
size_t CompleteUtf8Prefix(std::string_view bytes);

}  // namespace tessaly
