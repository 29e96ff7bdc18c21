// Progress of the copy command: shown on the error output for several destinations,
// and only when a person watches it (a terminal).
#include "runcli.h"

namespace tessaly::cli::test {
namespace {

class Progress : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::filesystem::copy_file("dest.jww", "dest2.jww");
  }
};

TEST_F(Progress, OneLinePerDestinationOnATerminal) {
  CliResult r = Cli({"copy", "source.jww", "dest.jww", "dest2.jww", "--colors", "17", "--dry-run"},
                    true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "tessaly-cli: [1/2] dest.jww\ntessaly-cli: [2/2] dest2.jww\n");
  EXPECT_EQ(r.out, "dest.jww: would change colors 17, line types none\n"
                   "dest2.jww: would change colors 17, line types none\n");
}

TEST_F(Progress, NoneWhenRedirectedOrForOneDestination) {
  CliResult redirected =
      Cli({"copy", "source.jww", "dest.jww", "dest2.jww", "--colors", "17", "--dry-run"});
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.err, "");
  CliResult one = Cli({"copy", "source.jww", "dest.jww", "--colors", "17", "--dry-run"}, true);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.err, "");
}

}  // namespace
}  // namespace tessaly::cli::test
