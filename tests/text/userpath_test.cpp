// Paths between the user and the core: the system's own separators for what the user
// sees and for what the core takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "text/userpath.h"

namespace tessaly {
namespace {

constexpr bool kBackslashSystem = std::filesystem::path::preferred_separator == '\\';

TEST(UserPathTest, SeparatorsAreTheSystemsOwn) {
  struct Case {
    const char* given;
    const char* posix;
    const char* windows;
  };
  const Case cases[] = {
      // A dialog's path on Windows, and the same typed with backslashes.
      {"C:/Users/図面 テスト/plan.jww", "C:/Users/図面 テスト/plan.jww", "C:\\Users\\図面 テスト\\plan.jww"},
      {"C:\\Users\\表\\plan.jww", "C:\\Users\\表\\plan.jww", "C:\\Users\\表\\plan.jww"},
      // A share, a mix, and a name without a folder.
      {"//server/share/a.jww", "//server/share/a.jww", "\\\\server\\share\\a.jww"},
      {"D:\\a/b\\c.jww", "D:\\a/b\\c.jww", "D:\\a\\b\\c.jww"},
      {"plan.jww", "plan.jww", "plan.jww"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const char* expected = kBackslashSystem ? c.windows : c.posix;
    EXPECT_EQ(NativeSeparators(c.given), expected);
    EXPECT_EQ(CorePathOfUserPath(c.given), expected);
  }
}

}  // namespace
}  // namespace tessaly
