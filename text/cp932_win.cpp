// Code page 932 through MultiByteToWideChar and WideCharToMultiByte. Neither says
// where an unconvertible character is: a text that fails as a whole is converted
// again character by character (lead bytes and surrogate pairs kept together) up to
// the first character that fails.
#include "text/cp932.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

constexpr UINT kCp932 = 932;

bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Appends the UTF-16LE bytes of `in`; false when any byte of it is invalid.
bool DecodeWhole(std::string_view in, std::string& out) {
  if (in.empty()) return true;
  const int n = ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, in.data(),
                                      static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()),
                        wide.data(), n);
  for (wchar_t unit : wide) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return true;
}

// Appends the code page 932 bytes of `units`; false when any of them has none.
bool EncodeWhole(std::wstring_view units, std::string& out) {
  if (units.empty()) return true;
  BOOL defaulted = FALSE;
  const int n = ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, units.data(),
                                      static_cast<int>(units.size()), nullptr, 0, nullptr,
                                      &defaulted);
  if (n <= 0 || defaulted) return false;
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, units.data(),
                        static_cast<int>(units.size()), bytes.data(), n, nullptr, &defaulted);
  if (defaulted) return false;
  out += bytes;
  return true;
}

// Code page 932 has no yen sign nor overline of its own: Japanese fonts draw 0x5C and
// 0x7E as them, and iconv's CP932 folds both onto those bytes. Windows' table has no
// such mapping, so they are folded here before it is asked.
wchar_t FoldedForShiftJis(wchar_t unit) {
  if (unit == 0x00A5) return L'\\';
  if (unit == 0x203E) return L'~';
  return unit;
}

std::wstring UnitsOf(std::string_view le_bytes) {
  std::wstring units;
  units.reserve(le_bytes.size() / 2);
  for (size_t i = 0; i + 1 < le_bytes.size(); i += 2) {
    units.push_back(FoldedForShiftJis(static_cast<wchar_t>(
        static_cast<uint8_t>(le_bytes[i]) | (static_cast<uint8_t>(le_bytes[i + 1]) << 8))));
  }
  return units;
}

// Windows' table maps the single bytes 0x80, 0xA0 and 0xFD to 0xFF to U+0080 and to
// private-use characters U+F8F0 to U+F8F3 (and back). They are no Shift-JIS
// characters, and iconv's CP932 refuses them: so does this side, both ways.
bool IsUnassignedByte(uint8_t b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }
bool IsUnassignedUnit(wchar_t u) { return u == 0x80 || (u >= 0xF8F0 && u <= 0xF8F3); }

// The length of the front of `in` before the first unassigned single byte.
size_t AssignedPrefix(std::string_view in) {
  size_t i = 0;
  while (i < in.size()) {
    const uint8_t b = static_cast<uint8_t>(in[i]);
    if (IsUnassignedByte(b)) break;
    i += IsLead(b) && i + 1 < in.size() ? 2 : 1;
  }
  return i;
}

bool IsHighSurrogate(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

Cp932Result DecodeCp932(std::string_view& in, std::string& utf16le_out) {
  std::string_view assigned = in.substr(0, AssignedPrefix(in));
  in.remove_prefix(assigned.size());
  if (DecodeWhole(assigned, utf16le_out)) {
    return in.empty() ? Cp932Result::Done : Cp932Result::Stopped;
  }
  while (!assigned.empty()) {
    const size_t length = IsLead(static_cast<uint8_t>(assigned[0])) && assigned.size() >= 2 ? 2 : 1;
    if (!DecodeWhole(assigned.substr(0, length), utf16le_out)) {
      in = std::string_view(assigned.data(), assigned.size() + in.size());
      return Cp932Result::Stopped;
    }
    assigned.remove_prefix(length);
  }
  return in.empty() ? Cp932Result::Done : Cp932Result::Stopped;
}

Cp932Result EncodeCp932(std::string_view& utf16le_in, std::string& out) {
  const std::wstring units = UnitsOf(utf16le_in);
  const bool unassigned = std::any_of(units.begin(), units.end(), IsUnassignedUnit);
  if (!unassigned && EncodeWhole(units, out)) {
    utf16le_in.remove_prefix(units.size() * 2);
    return Cp932Result::Done;
  }
  size_t i = 0;
  while (i < units.size()) {
    // An unpaired surrogate stands alone and fails on its own.
    const size_t length =
        IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]) ? 2 : 1;
    if ((length == 1 && (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i]) ||
                         IsUnassignedUnit(units[i]))) ||
        !EncodeWhole(std::wstring_view(units).substr(i, length), out)) {
      utf16le_in.remove_prefix(i * 2);
      return Cp932Result::Stopped;
    }
    i += length;
  }
  utf16le_in.remove_prefix(units.size() * 2);
  return Cp932Result::Done;
}

}  // namespace tessaly
