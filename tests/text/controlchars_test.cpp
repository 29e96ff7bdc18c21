#include "text/controlchars.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(EscapedControlsTest, WritesOutControlCharactersAndKeepsEverythingElse) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plan.jww", "plan.jww"},
      {"a\nb.jww", "a\\nb.jww"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[2Jx", "\\x1b[2Jx"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b" "31m", "csi\\u009b31m"},           // U+009B, a C1 control
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},          // U+00A0 and U+00E9 stay
      {"C:\\\xe5\x9b\xb3\xe9\x9d\xa2\\new.jww", "C:\\\xe5\x9b\xb3\xe9\x9d\xa2\\new.jww"},
      {"\x82\xa0\x5c", "\x82\xa0\x5c"},                  // Shift-JIS bytes of a POSIX name
      {"end\xc2", "end\xc2"},                            // cut short: not a control
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(EscapedControls(text), shown) << text;
}

}  // namespace
}  // namespace tessaly
