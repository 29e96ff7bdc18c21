// Read cleaning, write cleaning and blank stripping, character by character in both
// string forms, and the quick answers that tell when a cleaning changes nothing.
#include <gtest/gtest.h>

#include "tests/text/textcases.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::S;
using test::U;
using namespace std::string_view_literals;

// One text and what the helper under test must turn it into. Either form can stand in a row, so
// one table covers Shift-JIS and Unicode.
struct Case {
  const char* name;
  JwwString in;
  JwwString out;
};

// Takes the helper as a plain function pointer, so the three text helpers with this signature
// share one loop. EXPECT rather than ASSERT lets the remaining rows run after one fails.
void ExpectAll(JwwString (*helper)(const JwwString&), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JwwString got = helper(c.in);
    // Dumped on both sides because many rows hold control characters or broken characters that
    // would not show in plain output.
    EXPECT_EQ(got, c.out) << "got " << test::Dump(got) << " expected " << test::Dump(c.out);
  }
}

// Controls go by character, not by byte. In 82 09 78 the 09 is the trail byte of 82 and stays,
// while the 09 in "a\tb" stands alone and goes. A lead byte with nothing after it is dropped, so
// 82 A0 82 becomes 82 A0. A high surrogate is dropped at the end but kept inside, and it does not
// shield what follows: D800 0009 0061 becomes D800 0061.
TEST(TextHelpers, ReadCleaning) {
  ExpectAll(ReadCleaning, {
      {"empty", S(""), S("")},
      {"tab between letters", S("a\tb"), S("ab")},
      {"zero byte and unit separator", S("a\0b\x1F"sv), S("ab")},
      {"blank and DEL stay", S(" \x7F"), S(" \x7F")},
      {"lead byte at the end", S("ab\x82"), S("ab")},
      {"lead byte after a whole character", S("\x82\xA0\x82"), S("\x82\xA0")},
      {"trail byte below 0x20 stays with its lead", S("\x82\x09x"), S("\x82\x09x")},
      {"only controls", S("\x01\x02"), S("")},
      {"unicode empty", U(u""), U(u"")},
      {"unicode tab", U(u"a\tb"), U(u"ab")},
      {"unicode zero unit", U(u"a\0b"sv), U(u"ab")},
      {"unicode units with control bytes", U(u"\u0920\u0A00\u1F1F"), U(u"\u0920\u0A00\u1F1F")},
      {"unicode high surrogate at the end", U(u"ab\xD83D"), U(u"ab")},
      {"unicode surrogate pair", U(u"\U0001F600\x01"), U(u"\U0001F600")},
      {"unicode lone high surrogate inside", U(u"\xD800\ta"), U(u"\xD800" u"a")},
      {"unicode only controls", U(u"\x01\x1F"), U(u"")},
  });
}

// Besides controls, the pair ^m goes, and a text emptied this way becomes one blank, while an
// empty text stays empty. In "^^m" the first caret is followed by a caret, so it stays. In 83 5E
// 6D the 5E is a trail byte and forms no pair. Unlike read cleaning, this one keeps a cut
// character at the end.
TEST(TextHelpers, WriteCleaning) {
  ExpectAll(WriteCleaning, {
      {"empty", S(""), S("")},
      {"^m between letters", S("ab^mcd"), S("abcd")},
      {"^m alone gives a blank", S("^m"), S(" ")},
      {"controls alone give a blank", S("\x01\t"), S(" ")},
      {"lone caret", S("^"), S("^")},
      {"caret before ^m", S("^^m"), S("^")},
      {"upper-case M is no pair", S("^M"), S("^M")},
      {"m before caret", S("m^"), S("m^")},
      {"tab removed", S("a\tb"), S("ab")},
      {"trail byte 0x5E is no caret", S("\x83^m"), S("\x83^m")},
      {"lead byte at the end kept", S("a\x82"), S("a\x82")},
      {"double-byte blank kept", S("\x81\x40"), S("\x81\x40")},
      {"unicode ^m", U(u"ab^mcd"), U(u"abcd")},
      {"unicode ^m alone", U(u"^m"), U(u" ")},
      {"unicode empty", U(u""), U(u"")},
      {"unicode unit 0x6D5E is no pair", U(u"\u6D5E"), U(u"\u6D5E")},
      {"unicode pair then ^m", U(u"\U0001F600^m"), U(u"\U0001F600")},
      {"unicode high surrogate at the end kept", U(u"a\xD83D"), U(u"a\xD83D")},
      {"unicode control removed", U(u"a\x1F" u"b\u0920"), U(u"ab\u0920")},
  });
}

// The result may be empty here; no blank is put in its place. Characters are found from the start:
// 82 81 40 is the character 82 81 followed by 40, so the 81 40 inside it is no double-byte blank.
// Unicode is compared by whole units, so U+2020 stays although both its bytes are 20.
TEST(TextHelpers, StripBlanks) {
  ExpectAll(StripBlanks, {
      {"empty", S(""), S("")},
      {"blank, double-byte blank, blank", S(" \x81\x40 "), S("")},
      {"blanks and controls between letters", S("a b\tc\x01"), S("abc")},
      {"double-byte blank between kanji", S("\x88\x9F\x81\x40\x88\x9F"), S("\x88\x9F\x88\x9F")},
      {"0x81 0x40 across two characters", S("\x82\x81\x40"), S("\x82\x81\x40")},
      {"trail byte 0x20 stays", S("\x82\x20"), S("\x82\x20")},
      {"lone lead byte kept", S("a\x82"), S("a\x82")},
      {"unicode blanks", U(u" \u3000 "), U(u"")},
      {"unicode between letters", U(u"a\u3000b\tc"), U(u"abc")},
      {"unicode other spaces kept", U(u"\u2000\u00A0"), U(u"\u2000\u00A0")},
      {"unicode units with blank bytes kept", U(u"\u2020\u3020\u0030"), U(u"\u2020\u3020\u0030")},
      {"unicode pair kept", U(u" \U0001F600 "), U(u"\U0001F600")},
  });
}

// The quick answer "the cleaning leaves this text as it is", which lets readers and
// writers skip the copy, against the cleanings themselves: both must agree on every
// text, the awkward ones above all.
struct KeepsCase {
  const char* name;
  JwwString text;
  // The two flags differ in both directions: a cut character at the end goes on reading but stays
  // on writing, and ^m stays on reading but goes on writing.
  bool read_keeps;
  bool write_keeps;
};

TEST(CleaningKeeps, AgreesWithTheCleanings) {
  // The byte is pushed by hand because a Unicode literal gives whole units only. The five bytes
  // look plain unit by unit, yet both answers must be false.
  JwwString odd = U(u"ab");
  odd.bytes.push_back('c');  // a stray byte after the last whole unit
  // The last byte alone does not decide: in 82 82 the second byte is a trail byte and the text is
  // kept, while in 82 82 82 the third is a lead byte left alone and is cut on reading.
  const KeepsCase cases[] = {
      {"empty", S(""), true, true},
      {"plain letters", S("TEXT 12"), true, true},
      {"tab", S("a\tb"), false, false},
      {"zero byte", S("a\0b"sv), false, false},
      {"lead byte at the end", S("ab\x82"), false, true},
      {"lead byte as a trail byte at the end", S("\x82\x82"), true, true},
      {"lead byte after a whole character at the end", S("\x82\x82\x82"), false, true},
      {"double-byte character with a control trail byte", S("\x82\x09x"), true, true},
      {"^m", S("ab^mcd"), true, false},
      {"caret as a trail byte before m", S("\x83^m"), true, true},
      {"caret at the end", S("a^"), true, true},
      {"^m after a double-byte character", S("\x82\xA0^m"), true, false},
      {"unicode caret before a wide m", U(u"^\uFF4D"), true, true},
      {"unicode plain", U(u"\u58C1 wall"), true, true},
      {"unicode control", U(u"a\x1F" u"b"), false, false},
      {"unicode high surrogate at the end", U(u"a\xD83D"), false, true},
      {"unicode lone high surrogate inside", U(u"\xD800" u"a"), true, true},
      {"unicode two high surrogates at the end", U(u"\xD800\xD800"), false, true},
      {"unicode surrogate pair", U(u"\U0001F600"), true, true},
      {"unicode ^m", U(u"^m"), true, false},
      {"unicode stray byte", odd, false, false},
  };
  for (const KeepsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadCleaningKeeps(c.text), c.read_keeps);
    EXPECT_EQ(WriteCleaningKeeps(c.text), c.write_keeps);
    // Holds the expected flag against the real cleaning as well, so the table cannot agree with a
    // wrong quick answer. A wrong true would let a text through uncleaned.
    EXPECT_EQ(ReadCleaning(c.text) == c.text, c.read_keeps);
    EXPECT_EQ(WriteCleaning(c.text) == c.text, c.write_keeps);
  }
}

}  // namespace
}  // namespace tessaly
