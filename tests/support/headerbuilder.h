// Test-side header fixtures: a drawing's header (signature up to the last text
// setting) written byte by byte from the header table, for any version, from the
// values held in a document. Independent of the production header writer.
//
// Layout decisions shared with the reader: fields 39 to 49 take 44, 104, 136 or 144
// bytes by version; mark jumps are 4 x 24 bytes up to version 2.30 and 8 x 28 bytes
// followed by two extra records above it; the sky-map pair is present above 2.30;
// the SXF tables from 4.20 on.
#pragma once

#include <cstdint>
#include <optional>

#include "jww/jwwunit.h"
#include "support/bytebuilder.h"

namespace tessaly::test {

struct HeaderFixture {
  // Every text of the header is written in this form. A non-empty text held in the
  // other form is a fixture mistake (std::logic_error); empty texts take this form.
  StringForm form = StringForm::ShiftJis;
  // The print option word as the file stores it; by default
  // PrintOptionUnits + 10 * PrintOptionTens (which gives back the word that was read).
  std::optional<int32_t> print_option_word;
};

// Initial header values, tables sized and zeroed, signature "JwwData.", empty memo
// in the given form: what a minimal header carries.
TJwwData BlankHeaderValues(StringForm form = StringForm::ShiftJis);

// Every header field, reserved word and table entry holds a distinct non-zero value
// and every name is non-blank text in the given form, chosen so that no write rule
// alters them except the print option word: PrintOptionUnits 3 and PrintOptionTens 2
// (stored word 23), MaxDrawWidth positive, names clean, user colours (slots 17 and
// up) printed in their screen colour, user line types with 2, 4, 6 or 8 segments,
// standard line types (slots up to 16) with odd segment counts, no pattern 0.
TJwwData DistinctHeaderValues(StringForm form = StringForm::ShiftJis);

// Fields 1 to 60 for the version from the values (Header.Version is ignored: the
// version written is `version`). Below 2.20 only the signature and the version.
Bytes HeaderBytes(const TJwwData& values, int32_t version, const HeaderFixture& fixture = {});

// A valid header for any version from 2.20 on: BlankHeaderValues in the chosen form.
// The entity part follows it directly.
Bytes MinimalHeader(int32_t version, bool unicode = false);

// A name such as "Color_17" held in the given form.
JwwString AsciiText(std::string_view ascii, StringForm form);

}  // namespace tessaly::test
