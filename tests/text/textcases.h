// Short spellings for texts of both forms in tables of cases, and a readable dump of
// them for failure messages.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/jwwstring.h"

namespace tessaly::test {

// A Shift-JIS text from its bytes ("..."sv keeps embedded zero bytes).
inline JwwString S(std::string_view bytes) { return JwwString::Sjis(bytes); }
// A Unicode text from its UTF-16 code units.
inline JwwString U(std::u16string_view units) { return JwwString::Utf16(units); }

inline std::string Dump(const JwwString& s) {
  std::string out = s.IsUnicode() ? "U[" : "S[";
  char hex[8];
  for (size_t i = 0; i < s.Units(); ++i) {
    std::snprintf(hex, sizeof hex, s.IsUnicode() ? "%04x" : "%02x", s.UnitAt(i));
    if (i) out += ' ';
    out += hex;
  }
  return out + "]";
}

inline std::string HexBytes(const std::vector<uint8_t>& bytes, size_t limit = 24) {
  std::string out;
  char hex[4];
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
    out += hex;
  }
  if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

}  // namespace tessaly::test

namespace tessaly {
// gtest prints JwwString values through this.
inline void PrintTo(const JwwString& s, std::ostream* os) { *os << test::Dump(s); }
}  // namespace tessaly
