// Code page 932 (Shift-JIS as Windows has it) to and from UTF-16LE bytes through the
// system's converter: iconv on POSIX (cp932_iconv.cpp), MultiByteToWideChar and
// WideCharToMultiByte on Windows (cp932_win.cpp).
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

enum class Cp932Result {
  Done,         // all of `in` converted
  Stopped,      // `in` starts at a character that cannot be converted
  Unavailable,  // the system has no such conversion; nothing was converted
};

// Converts from the front of `in`, appending to `out` and taking from `in` what was
// converted.
Cp932Result DecodeCp932(std::string_view& in, std::string& utf16le_out);
Cp932Result EncodeCp932(std::string_view& utf16le_in, std::string& out);

}  // namespace tessaly
