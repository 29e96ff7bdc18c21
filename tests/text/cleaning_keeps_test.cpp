// The quick answer "the cleaning leaves this text as it is", which lets readers and
// writers skip the copy, against the cleanings themselves: both must agree on every
// text, the awkward ones above all.
#include <gtest/gtest.h>

#include "tests/text/textcases.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::S;
using test::U;
using namespace std::string_view_literals;

struct Case {
  const char* name;
  JwwString text;
  bool read_keeps;
  bool write_keeps;
};

TEST(CleaningKeeps, AgreesWithTheCleanings) {
  JwwString odd = U(u"ab");
  odd.bytes.push_back('c');  // a stray byte after the last whole unit
  const Case cases[] = {
      {"empty", S(""), true, true},
      {"plain letters", S("TEXT 12"), true, true},
      {"tab", S("a\tb"), false, false},
      {"zero byte", S("a\0b"sv), false, false},
      {"lead byte at the end", S("ab\x82"), false, true},
      {"double-byte character with a control trail byte", S("\x82\x09x"), true, true},
      {"^m", S("ab^mcd"), true, false},
      {"caret as a trail byte before m", S("\x83^m"), true, true},
      {"caret at the end", S("a^"), true, true},
      {"unicode plain", U(u"\u58C1 wall"), true, true},
      {"unicode control", U(u"a\x1F" u"b"), false, false},
      {"unicode high surrogate at the end", U(u"a\xD83D"), false, true},
      {"unicode lone high surrogate inside", U(u"\xD800" u"a"), true, true},
      {"unicode surrogate pair", U(u"\U0001F600"), true, true},
      {"unicode ^m", U(u"^m"), true, false},
      {"unicode stray byte", odd, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadCleaningKeeps(c.text), c.read_keeps);
    EXPECT_EQ(WriteCleaningKeeps(c.text), c.write_keeps);
    EXPECT_EQ(ReadCleaning(c.text) == c.text, c.read_keeps);
    EXPECT_EQ(WriteCleaning(c.text) == c.text, c.write_keeps);
  }
}

}  // namespace
}  // namespace tessaly
