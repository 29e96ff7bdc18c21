// resave over a damaged drawing: written over itself it would lose for good what was
// not read, so the resave refuses however the output names the same file.
#include "runcli.h"

namespace tessaly::cli::test {
namespace {

class Resave : public CliTest {};

TEST_F(Resave, ADamagedDrawingIsNeverWrittenOverItself) {
  // On Windows a name outside the ANSI code page must reach the system unchanged.
  tessaly::test::WriteFile("図面.jww", Fixture("damaged.jww"));
  std::filesystem::create_hard_link(PathOfUtf8("図面.jww"), "second-name.jww");
  for (const char* out : {"図面.jww", "./図面.jww", "second-name.jww"}) {
    SCOPED_TRACE(out);
    const CliResult r = Cli({"resave", "図面.jww", out});
    EXPECT_EQ(r.status, kExitFileFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("tessaly-cli: 図面.jww: reading stopped at offset 0x", 0), 0u) << r.err;
    EXPECT_EQ(tessaly::test::ReadFile("図面.jww"), Fixture("damaged.jww"));
  }
}

}  // namespace
}  // namespace tessaly::cli::test
