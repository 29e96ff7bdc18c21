// Output for a console is handed on in whole UTF-8 characters only.
#include "text/console.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(CompleteUtf8PrefixTest, StopsBeforeACharacterCutShort) {
  const std::string zu = "図";      // 3 bytes
  const std::string face = "\xF0\x9F\x98\x80";  // 4 bytes
  struct Case {
    std::string bytes;
    size_t complete;
  } const cases[] = {
      {"", 0},
      {"abc", 3},
      {"a" + zu, 4},
      {"a" + zu.substr(0, 1), 1},
      {"a" + zu.substr(0, 2), 1},
      {zu + face.substr(0, 3), 3},
      {zu + face, 7},
      {"\xC3", 0},             // é begun
      {"\xC3\xA9", 2},         // é whole
      {"a\x80\x80", 3},        // stray continuation bytes: nothing to wait for
      {"a\xFF", 2},            // no UTF-8 at all: passed on to be replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(CompleteUtf8Prefix(c.bytes), c.complete);
  }
}

}  // namespace
}  // namespace tessaly
