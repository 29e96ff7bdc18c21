// The Windows side of console.h: arguments as UTF-16, and text for a console written
// as UTF-16 with WriteConsoleW, so that the console's code pages stay as they were.
#include "text/console.h"

#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "text/widepath.h"

namespace tessaly {
namespace {

// Collects UTF-8 bytes and hands every complete character to the console as UTF-16.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + kSize); }
  ~ConsoleBuffer() override {
    Drain();
    // A last character that never got its end: written as what it is, replaced.
    if (!pending_.empty()) WriteWide(std::wstring(1, L'\uFFFD'));
  }

 protected:
  int_type overflow(int_type c) override {
    if (Drain() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain(); }

 private:
  static constexpr size_t kSize = 4096;

  int Drain() {
    pending_.append(pbase(), pptr());
    setp(buffer_, buffer_ + kSize);
    const size_t complete = CompleteUtf8Prefix(pending_);
    if (complete == 0) return 0;
    const std::wstring wide = WidePath(pending_.substr(0, complete));
    pending_.erase(0, complete);
    return WriteWide(wide) ? 0 : -1;
  }

  bool WriteWide(const std::wstring& wide) {
    const wchar_t* next = wide.data();
    size_t left = wide.size();
    while (left > 0) {
      DWORD chunk = left > 8192 ? 8192 : static_cast<DWORD>(left);
      // Never split a surrogate pair between two writes.
      if (chunk < left && IS_HIGH_SURROGATE(next[chunk - 1])) --chunk;
      DWORD written = 0;
      if (!::WriteConsoleW(console_, next, chunk, &written, nullptr) || written == 0) return false;
      next += written;
      left -= written;
    }
    return true;
  }

  HANDLE console_;
  char buffer_[kSize];
  std::string pending_;  // the start of a character whose other bytes are to come
};

// The console behind a standard handle; null when it goes to a file or a pipe.
HANDLE ConsoleOf(DWORD which) {
  const HANDLE h = ::GetStdHandle(which);
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || h == nullptr || !::GetConsoleMode(h, &mode)) return nullptr;
  return h;
}

// One stream taken over while a console is behind it.
class Takeover {
 public:
  Takeover(std::ostream& stream, DWORD which) : stream_(stream) {
    if (const HANDLE console = ConsoleOf(which)) {
      stream_.flush();
      buffer_ = std::make_unique<ConsoleBuffer>(console);
      previous_ = stream_.rdbuf(buffer_.get());
    }
  }
  ~Takeover() {
    if (!buffer_) return;
    stream_.flush();
    stream_.rdbuf(previous_);
  }

 private:
  std::ostream& stream_;
  std::unique_ptr<ConsoleBuffer> buffer_;
  std::streambuf* previous_ = nullptr;
};

}  // namespace

struct ConsoleOutput::Redirection {
  Takeover out{std::cout, STD_OUTPUT_HANDLE};
  Takeover err{std::cerr, STD_ERROR_HANDLE};
};

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // The narrow argv went through the ANSI code page and lost every character outside
  // it (図面.jww).
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8Path(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

ConsoleOutput::ConsoleOutput()
    : error_is_terminal_(::_isatty(::_fileno(stderr)) != 0),
      redirection_(std::make_unique<Redirection>()) {}

ConsoleOutput::~ConsoleOutput() = default;

}  // namespace tessaly
