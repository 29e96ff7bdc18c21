// The copy command's slot choices, seen through --dry-run, and its refusals.
#include "runcli.h"

namespace tessaly::cli::test {
namespace {

using Args = std::vector<std::string>;

class Copy : public CliTest {};

// The source differs from dest.jww in colour slots 17, 18 and 20 (20 is used but its
// name reads N=0(0), so "used" leaves it out) and in line-type slot 17 (slot 18 holds
// the same line type, its name stored in the other string form).
TEST_F(Copy, SlotChoicesAsTheDryRunListsThem) {
  struct Case {
    Args options;
    const char* changes;
  };
  const Case cases[] = {
      {{"--colors", "all"}, "colors 17-18,20, line types none"},
      {{"--colors", "used"}, "colors 17-18, line types none"},
      {{"--colors", "19-21"}, "colors 20, line types none"},
      {{"--colors", "17,256"}, "colors 17, line types none"},
      {{"--colors", "none", "--linetypes", "all"}, "colors none, line types 17"},
      {{"--linetypes", "used"}, "colors none, line types 17"},
      {{"--linetypes", "18"}, "colors none, line types none"},
      {{"--colors", "18", "--linetypes", "17-18"}, "colors 18, line types 17"},
  };
  for (const Case& c : cases) {
    Args args = {"copy", "source.jww", "dest.jww", "--dry-run"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult r = Cli(args);
    EXPECT_EQ(r.status, 0) << c.changes;
    EXPECT_EQ(r.out, std::string("dest.jww: would change ") + c.changes + "\n");
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(tessaly::test::ReadFile("dest.jww"), Fixture("dest.jww"));
  EXPECT_FALSE(std::filesystem::exists("dest.BAK"));
}

TEST_F(Copy, RefusalsWriteNothing) {
  std::filesystem::create_hard_link("source.jww", "hard.jww");
  std::filesystem::create_symlink("source.jww", "soft.jww");
  struct Case {
    Args args;
    const char* message;
  };
  const Case cases[] = {
      {{"dest.jww"}, "no slot chosen: give --colors or --linetypes (all, used or numbers)"},
      {{"dest.jww", "--colors", "none", "--linetypes", "none"},
       "no slot chosen: give --colors or --linetypes (all, used or numbers)"},
      {{"dest.jww", "--colors", "16"}, "--colors: slot 16 is out of range (17 to 256)"},
      {{"dest.jww", "--colors", "17,257"}, "--colors: slot 257 is out of range (17 to 256)"},
      {{"dest.jww", "--linetypes", "17-33"}, "--linetypes: slot 33 is out of range (17 to 32)"},
      {{"dest.jww", "--colors", "20-17"}, "--colors: the range \"20-17\" runs backwards"},
      {{"dest.jww", "source.jww", "--colors", "all"},
       "source.jww: is the same file as the source source.jww"},
      {{"dest.jww", "./source.jww", "--colors", "all"},
       "./source.jww: is the same file as the source source.jww"},
      {{"dest.jww", "hard.jww", "--colors", "all"},
       "hard.jww: is the same file as the source source.jww"},
      {{"soft.jww", "--colors", "all"}, "soft.jww: is the same file as the source source.jww"},
  };
  for (const Case& c : cases) {
    Args args = {"copy", "source.jww"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliResult r = Cli(args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, std::string("tessaly-cli: ") + c.message + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(tessaly::test::ReadFile("dest.jww"), Fixture("dest.jww"));
  EXPECT_EQ(tessaly::test::ReadFile("source.jww"), Fixture("source.jww"));
  EXPECT_FALSE(std::filesystem::exists("dest.BAK"));
  EXPECT_FALSE(std::filesystem::exists("source.BAK"));
}

// "used" with a source that uses none of the slots asked for chooses nothing.
TEST_F(Copy, UsedSlotsOfASourceThatUsesNone) {
  CliResult r = Cli({"copy", "dest.jww", "source.jww", "--linetypes", "used"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tessaly-cli: no slot chosen: the source uses none of the slots asked for\n");
  EXPECT_EQ(tessaly::test::ReadFile("source.jww"), Fixture("source.jww"));
}

TEST_F(Copy, SourceBelow420IsRefusedWithTheWindowsNotice) {
  CliResult r = Cli({"copy", "old.jww", "dest.jww", "--colors", "all"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tessaly-cli: old.jww: "
                   "このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません\n");
  EXPECT_EQ(tessaly::test::ReadFile("dest.jww"), Fixture("dest.jww"));
}

}  // namespace
}  // namespace tessaly::cli::test
