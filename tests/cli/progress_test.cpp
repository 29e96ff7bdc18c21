// Progress of the copy command: shown on the error output for several destinations,
// and only when a person watches it (a terminal).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "support/testfiles.h"

namespace tessaly::cli {
namespace {

namespace fs = std::filesystem;

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path fixtures = fs::path(TESSALY_SOURCE_DIR) / "tests" / "fixtures" / "cli";
    for (const char* name : {"source.jww", "dest.jww"}) {
      fs::copy_file(fixtures / name, scratch_.path() / name);
    }
    fs::copy_file(fixtures / "dest.jww", scratch_.path() / "dest2.jww");
  }

  int Copy(bool terminal, std::vector<std::string> destinations) {
    std::vector<std::string> args = {"tessaly-cli", "copy", scratch_.file("source.jww")};
    for (const std::string& d : destinations) args.push_back(scratch_.file(d));
    args.insert(args.end(), {"--colors", "17", "--dry-run"});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    Console console{out_, err_, terminal};
    return cli::Run(static_cast<int>(argv.size()), argv.data(), console);
  }

  test::ScratchDir scratch_;
  std::ostringstream out_, err_;
};

TEST_F(Progress, OneLinePerDestinationOnATerminal) {
  EXPECT_EQ(Copy(true, {"dest.jww", "dest2.jww"}), 0);
  EXPECT_EQ(err_.str(), "tessaly-cli: [1/2] " + scratch_.file("dest.jww") + "\n" +
                            "tessaly-cli: [2/2] " + scratch_.file("dest2.jww") + "\n");
  EXPECT_EQ(out_.str(), scratch_.file("dest.jww") + ": would change colors 17, line types none\n" +
                            scratch_.file("dest2.jww") + ": would change colors 17, line types none\n");
}

TEST_F(Progress, NoneWhenRedirectedOrForOneDestination) {
  EXPECT_EQ(Copy(false, {"dest.jww", "dest2.jww"}), 0);
  EXPECT_EQ(Copy(true, {"dest.jww"}), 0);
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace tessaly::cli
