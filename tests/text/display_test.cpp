// The texts of a drawing as UTF-8 for display, and back; conversion between forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/textcases.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::S;
using test::U;
using namespace std::string_view_literals;

// What cannot be decoded becomes U+FFFD, and the byte after a lead byte decides how much is taken.
// In 81 20 78 the blank is no trail byte, so 81 alone is replaced and the blank survives. In 81 FF
// 78 both bytes go into one U+FFFD and only the x is left.
TEST(DisplayText, ShiftJisToUtf8) {
  struct Case {
    const char* name;
    // A view, so that a row written with the sv suffix keeps its zero byte; a plain literal would
    // end there.
    std::string_view sjis;
    std::string_view utf8;
  } cases[] = {
      {"ascii", "ABC", "ABC"},
      {"kanji", "\x88\x9F\x92\xCA", "亜通"},
      {"hiragana and ideographic space", "\x82\xA0\x81\x40", "あ\u3000"},
      {"half-width katakana", "\xB1\xB2\xDF", "ｱｲﾟ"},
      {"backslash byte and tilde", "\x5C\x7E", "\\~"},
      {"circled one, wave dash", "\x87\x40\x81\x60", "①～"},
      {"zero byte passes", "a\0b"sv, "a\0b"sv},
      {"invalid single byte", "\x82\xA0\x80", "あ\uFFFD"},
      {"0xA0, 0xFD, 0xFF", "\xA0\xFD\xFF", "\uFFFD\uFFFD\uFFFD"},
      {"lead byte at the end", "a\x82", "a\uFFFD"},
      {"lead byte before a blank keeps the blank", "\x81\x20x", "\uFFFD x"},
      {"lead byte before an unusable byte takes it along", "\x81\xFFx", "\uFFFDx"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(S(c.sjis)), c.utf8) << c.name;
  }
}

// A high surrogate followed by a low one makes one four-byte character. Any other surrogate is
// replaced on its own, so DE00 D83D, the wrong way round, gives two U+FFFD.
TEST(DisplayText, UnicodeToUtf8) {
  struct Case {
    const char* name;
    std::u16string_view units;
    std::string_view utf8;
  } cases[] = {
      {"layer name", u"\u901A\u308A\u82AF", "通り芯"},
      {"ascii and latin", u"A\u00E9", "A\xC3\xA9"},
      {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high surrogate at the end", u"a\xD83D", "a\uFFFD"},
      {"lone low surrogate", u"\xDE00" u"b", "\uFFFD" "b"},
      {"pair in the wrong order", u"\xDE00\xD83D", "\uFFFD\uFFFD"},
      {"zero unit", u"\0"sv, "\0"sv},
      {"empty", u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(U(c.units)), c.utf8) << c.name;
  }
}

// In Shift-JIS one "?" stands for a whole character, not for each byte: the four-byte emoji gives
// one, and so does the cut sequence E2 82, after which the z is still read. In Unicode the
// overlong C0 80 gives two U+FFFD and the encoded surrogate ED A0 80 three, one for each byte.
TEST(DisplayText, Utf8ToEitherForm) {
  struct Case {
    const char* name;
    std::string_view utf8;
    JwwString text;
  } cases[] = {
      {"kanji, kana, half-width, ascii", "亜あｱA", S("\x88\x9F\x82\xA0\xB1" "A")},
      {"yen sign and overline fold to ascii", "\u00A5\u203E", S("\x5C\x7E")},
      {"fullwidth tilde", "～", S("\x81\x60")},
      {"accent becomes ?", "caf\u00E9", S("caf?")},
      {"emoji becomes one ?", "\U0001F600!", S("?!")},
      {"malformed utf-8 becomes ?", "a\xC3", S("a?")},
      {"cut three-byte sequence is one ?", "\xE2\x82z", S("?z")},
      {"unicode kanji and emoji", "通\U0001F600", U(u"\u901A\U0001F600")},
      {"unicode keeps what CP932 lacks", "\u00E9\u20AC", U(u"\u00E9\u20AC")},
      {"unicode malformed byte", "\xFF" "a", U(u"\uFFFD" u"a")},
      {"unicode overlong zero", "\xC0\x80", U(u"\uFFFD\uFFFD")},
      {"unicode encoded surrogate", "\xED\xA0\x80", U(u"\uFFFD\uFFFD\uFFFD")},
      {"unicode empty", "", U(u"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The form to convert into comes from the expected text, so one table serves both forms.
    EXPECT_EQ(FromUtf8(c.utf8, c.text.form), c.text);
  }
}

// Holds for texts that are valid in their own form. A broken byte would show as U+FFFD, which code
// page 932 lacks, and come back as "?".
TEST(DisplayText, RoundTripsThroughUtf8) {
  const std::string_view sjis_texts[] = {
      "Layer 1",          "\x88\x9F\x92\xCA\x82\xE8\x90\x63", "\xB1\xB2\xB3",
      "\x87\x40\x87\x41", "\x81\x40x\x81\x60",
  };
  for (std::string_view t : sjis_texts) {
    EXPECT_EQ(FromUtf8(ToUtf8(S(t)), StringForm::ShiftJis), S(t)) << ToUtf8(S(t));
  }
  // The accent and the euro sign belong in this list only, since Shift-JIS would turn the accent
  // into "?".
  const std::u16string_view unicode_texts[] = {u"\u901A\u308A\u82AF", u"A\u00E9\u20AC",
                                               u"\U0001F600x", u"\u3000 "};
  for (std::u16string_view t : unicode_texts) {
    EXPECT_EQ(FromUtf8(ToUtf8(U(t)), StringForm::Unicode), U(t)) << ToUtf8(U(t));
  }
}

// A text already in the wanted form comes back untouched, broken bytes included. Otherwise each
// character is converted and nothing is cleaned, so the control 01 passes. The four units 00E9,
// D83D, DE00 and DC00 give three "?", because the middle two are one character. U+0141 has the low
// byte 41, the letter A, so an ASCII check must look at the whole unit.
TEST(DisplayText, ToFormConvertsBetweenForms) {
  struct Case {
    const char* name;
    JwwString from;
    JwwString to;
  } cases[] = {
      {"same form unchanged, even when invalid", S("\x80\x82"), S("\x80\x82")},
      {"same unicode unchanged", U(u"\xD800"), U(u"\xD800")},
      {"shift-jis to unicode", S("A\x88\x9F\xB1"), U(u"A\u4E9C\uFF71")},
      {"invalid byte to U+FFFD", S("\x80" "a"), U(u"\uFFFD" u"a")},
      {"unicode to shift-jis", U(u"\u901A\u308A"), S("\x92\xCA\x82\xE8")},
      {"what CP932 lacks to ?", U(u"\u00E9\U0001F600\xDC00"), S("???")},
      {"ascii to unicode, backslash and tilde kept", S("C:\\~\x01"), U(u"C:\\~\x01")},
      {"ascii to shift-jis, backslash and tilde kept", U(u"C:\\~\x01"), S("C:\\~\x01")},
      {"ascii beside a wide unit is not ascii", U(u"a\u0141"), S("a?")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToForm(c.from, c.to.form), c.to);
  }
}

}  // namespace
}  // namespace tessaly
