// Runs the command line in this process, in a scratch folder that holds copies of the
// fixture drawings, and captures what it prints.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "cli/commands.h"
#include "support/testfiles.h"

namespace tessaly::cli::test {

struct CliResult {
  int status = -1;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path fixtures =
        std::filesystem::path(TESSALY_SOURCE_DIR) / "tests" / "fixtures" / "cli";
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
      std::filesystem::copy_file(entry.path(), scratch_.path() / entry.path().filename());
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());  // file names as a user types them
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  CliResult Cli(std::vector<std::string> args, bool terminal = false) {
    args.insert(args.begin(), "tessaly-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Console console{out, err, terminal};
    CliResult r;
    r.status = cli::Run(static_cast<int>(argv.size()), argv.data(), console);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  std::vector<uint8_t> Fixture(const std::string& name) const {
    return tessaly::test::ReadFile(std::string(TESSALY_SOURCE_DIR) + "/tests/fixtures/cli/" + name);
  }

  tessaly::test::ScratchDir scratch_;
  std::filesystem::path previous_;
};

}  // namespace tessaly::cli::test
