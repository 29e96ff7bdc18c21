// Progress of a run over several drawings: a bar on the error output, drawn only when
// a person watches it (a terminal) and cleared at the end.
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

TEST_F(Progress, ABarOnATerminalThatIsClearedAtTheEnd) {
  CliResult r = Cli({"copy", "source.jww", "dest.jww", "dest2.jww", "--colors", "17", "--dry-run",
                     "--jobs", "1"},
                    true);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("\r\x1b[K[0/2] dest.jww"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[2/2] "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\x1b[K");
  EXPECT_EQ(r.out.find("\x1b"), std::string::npos);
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
