// On Windows, the command line's text reaches a console without the console's code
// pages being changed: a Shift-JIS program run in that console afterwards still
// prints its own text right.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "cli/commands.h"
#include "text/console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessaly::cli::test {
namespace {

#ifdef _WIN32
// A console of this process's own, with the standard output and error streams led to
// it, as when the program runs in a console window; given back at the end.
class OwnConsole {
 public:
  OwnConsole() {
    ::FreeConsole();
    if (!::AllocConsole()) return;
    screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    if (screen_ == INVALID_HANDLE_VALUE) return;
    out_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    err_ = ::GetStdHandle(STD_ERROR_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, screen_);
    ::SetStdHandle(STD_ERROR_HANDLE, screen_);
    ready_ = true;
  }
  ~OwnConsole() {
    if (ready_) {
      ::SetStdHandle(STD_OUTPUT_HANDLE, out_);
      ::SetStdHandle(STD_ERROR_HANDLE, err_);
    }
    if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
    ::FreeConsole();
  }
  bool Ready() const { return ready_; }
  // The characters of the screen's first `rows` rows.
  std::wstring Screen(int rows) const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(screen_, &info);
    std::wstring text(static_cast<size_t>(info.dwSize.X) * rows, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                  &read);
    text.resize(read);
    return text;
  }

 private:
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  HANDLE out_ = nullptr;
  HANDLE err_ = nullptr;
  bool ready_ = false;
};

TEST(ConsoleOutputTest, WritesJapaneseWithoutChangingTheCodePages) {
  OwnConsole console;
  if (!console.Ready()) GTEST_SKIP() << "no console can be made here";
  // A Japanese console: Shift-JIS (932) for input and output.
  ::SetConsoleOutputCP(932);
  ::SetConsoleCP(932);
  const UINT output_page = ::GetConsoleOutputCP();
  const UINT input_page = ::GetConsoleCP();
  {
    const ConsoleOutput output;
    std::cout << "図面ではない.jww: 外壁";
    std::cout << "\xE5\xA3";  // 「壁」 cut in two by the writes
    std::cout << "\x81\n" << std::flush;
    std::cerr << "tessaly-cli: 図面.jww: not a JWW drawing\n";
    Console streams{std::cout, std::cerr, output.ErrorIsTerminal()};
    EXPECT_EQ(Run(2, std::vector<const char*>{"tessaly-cli", "--help", nullptr}.data(), streams),
              kExitOk);
  }
  EXPECT_EQ(::GetConsoleOutputCP(), output_page);
  EXPECT_EQ(::GetConsoleCP(), input_page);
  const std::wstring screen = console.Screen(4);
  EXPECT_NE(screen.find(L"図面ではない.jww: 外壁壁"), std::wstring::npos);
  EXPECT_NE(screen.find(L"tessaly-cli: 図面.jww: not a JWW drawing"), std::wstring::npos);
}
#endif

// Output that goes to no console (a pipe, a file, the test's own streams) is left to
// the standard streams: what the program writes arrives as UTF-8 bytes.
TEST(ConsoleOutputTest, OutputToAFileStaysUtf8) {
#ifdef _WIN32
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    GTEST_SKIP() << "the tests' own output goes to a console here";
  }
#endif
  std::ostringstream captured;
  std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
  {
    const ConsoleOutput output;  // the test's own output goes to no console
    std::cout << "図面" << std::flush;
  }
  std::cout.rdbuf(previous);
  EXPECT_EQ(captured.str(), "図面");
}

}  // namespace
}  // namespace tessaly::cli::test
