// The command line words each kind of failure itself, in English, after the file's
// name; the message is the same on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/failuretext.h"
#include "runcli.h"
#include "text/pathtext.h"

namespace tessaly::cli::test {
namespace {

class Failures : public CliTest {};

TEST_F(Failures, EachKindHasItsLine) {
  const std::string text = "図面ではない\r\nplain text that is long enough to hold a version\r\n";
  tessaly::test::WriteFile("図面ではない.jww", std::vector<uint8_t>(text.begin(), text.end()));
  tessaly::test::WriteFile("empty.jww", {});
  std::filesystem::create_directory("folder.jww");
  struct Case {
    const char* file;
    const char* line;  // after "tessaly-cli: FILE: "
  } const cases[] = {
      {"図面ではない.jww", "not a JWW drawing (it does not start with \"JwwData.\")"},
      {"empty.jww", "not a JWW drawing (it does not start with \"JwwData.\")"},
      {"v219.jww", "version 2.19 is below 2.20"},
      {"missing.jww", "cannot open: No such file or directory"},
      {"folder.jww", "cannot open: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliResult r = Cli({"info", c.file});
    EXPECT_EQ(r.status, kExitFileFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessaly-cli: " + std::string(c.file) + ": " + c.line + "\n");
  }
}

// The kinds the command line words without the core's description.
TEST(FailureTextTest, OwnWordsWhereTheUserCanAct) {
  Failure f;
  f.Detail = "core text that must not be shown";
  f.Kind = FailureKind::NotADrawing;
  EXPECT_EQ(FailureText(f), "not a JWW drawing (it does not start with \"JwwData.\")");
  f.Kind = FailureKind::ChangedOnDisk;
  EXPECT_EQ(FailureText(f), "another program changed the file after it was read");
  f.Kind = FailureKind::VersionTooOld;
  f.Version = 410;
  f.OldestVersion = 420;
  EXPECT_EQ(FailureText(f), "version 4.10 is below 4.20");
  // Where reading stopped is the message for a damaged file.
  f.Kind = FailureKind::CutShort;
  f.Detail = "unexpected end of file at offset 0x10 while reading the memo";
  EXPECT_EQ(FailureText(f), f.Detail);
}

}  // namespace
}  // namespace tessaly::cli::test
