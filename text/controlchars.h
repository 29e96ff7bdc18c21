// Texts put in a message: a file name may hold a line break or an escape sequence,
// which would split the message over lines or drive the terminal that shows it.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// The UTF-8 text with every control character written out: "\n", "\r", "\t", "\x1b"
// for the C0 controls and DEL, "\u009b" for the C1 controls (U+0080 to U+009F).
// Everything else stays as it is, backslashes too (they separate folders on
// Windows, whose file names hold no control characters).
std::string EscapedControls(std::string_view text);

}  // namespace tessaly
