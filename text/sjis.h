// Text helpers on the strings of a drawing, in both string forms, and the conversion
// to and from UTF-8 for display.
//
// Shift-JIS form: a byte 0x80..0x9F or 0xE0..0xFD is a lead byte and forms one
// character with the byte after it, whatever that byte is; every helper walks texts
// this way from the first byte. Unicode form: the helpers walk UTF-16 code units; a
// unit below 0x20 is a control character, U+3000 is the double-byte blank, and a lone
// high surrogate at the end plays the role of a lone lead byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/jwwstring.h"

namespace tessaly {

inline bool IsSjisLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD); }

// Control characters removed; double-byte characters kept whole; a lead byte (high
// surrogate) that ends the text removed.
JwwString ReadCleaning(const JwwString& text);
// "^m" pairs at single-byte positions and control characters removed; a non-empty text
// from which everything was removed becomes a single blank " ".
JwwString WriteCleaning(const JwwString& text);
// True when ReadCleaning (WriteCleaning) would give the text back unchanged, as it
// does for nearly every text: the caller can then use the text itself, without a copy.
bool ReadCleaningKeeps(const JwwString& text);
bool WriteCleaningKeeps(const JwwString& text);
// The same for the bytes of a text of the given form.
bool ReadCleaningKeeps(std::string_view text, StringForm form);
bool WriteCleaningKeeps(std::string_view text, StringForm form);
// Removes blanks, control characters and the double-byte blank; used to decide whether
// a name is blank.
JwwString StripBlanks(const JwwString& text);
// True when StripBlanks would leave something, found without building it.
bool HasNonBlank(const JwwString& text);

// Copies the first min(|n|, size) bytes of text into area; the rest of area is untouched.
void CopyToArea(uint8_t* area, std::string_view text, int32_t n);
// Sets the first n bytes of area to value; n <= 0 changes nothing.
void FillArea(uint8_t* area, uint8_t value, int32_t n);
// Decimal with optional blanks and sign, or hexadecimal behind "$", "x", "X", "0x",
// "0X" (at most eight significant digits, the sign has no effect); anything else is 0.
int32_t TextToInteger(std::string_view text);
// printf "%.<n>f" with the decimal separator of the user's locale.
std::string FixedDecimals(int n, double value);

// The text as UTF-8 for display: code page 932 through iconv for the Shift-JIS form;
// an invalid byte or unit shows as U+FFFD. Never raises.
std::string ToUtf8(const JwwString& text);
// UTF-8 to a drawing's text of the given form; a character that code page 932 cannot
// hold becomes "?".
JwwString FromUtf8(std::string_view utf8, StringForm form);
// The text converted to the other form when needed ("?" for what CP932 cannot hold).
JwwString ToForm(const JwwString& text, StringForm form);

}  // namespace tessaly
