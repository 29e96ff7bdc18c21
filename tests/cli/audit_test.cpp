// Sets of drawings: audit against a standard, slot sheets as standards, and runs on
// several threads that print what a serial run prints.
#include "runcli.h"

#include <algorithm>
#include <sstream>

#include "text/userpath.h"

namespace tessaly::cli::test {
namespace {

using Args = std::vector<std::string>;

const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

class SetCommands : public CliTest {
 protected:
  // The drawing that each line of standard output begins with, of the folder "many".
  static std::vector<std::string> PathsIn(const std::string& out) {
    std::vector<std::string> paths;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("many", 0) == 0) paths.push_back(line.substr(0, line.find(": ")));
    }
    return paths;
  }

  // A folder of many drawings: copies of the fixtures, of which some cannot be read.
  // None holds embedded images: until the image list belongs to each load, two
  // threads must not load images at once.
  void MakeSet(const std::string& folder, int copies) {
    std::filesystem::create_directories(folder + "/deeper");
    const char* kinds[] = {"dest.jww", "truncated.jww", "old.jww", "damaged.jww"};
    for (int i = 0; i < copies; ++i) {
      const std::string name = folder + (i % 5 == 0 ? "/deeper/" : "/") + "d" +
                               std::to_string(100 + i) + (i % 2 ? ".jww" : ".JWW");
      std::filesystem::copy_file(kinds[i % 4], name);
    }
    std::filesystem::copy_file("dest.jww", folder + "/plan.BAK");  // not a drawing
  }
};

TEST_F(SetCommands, AuditExitsAsDiff) {
  struct Case {
    Args args;
    int status;
    const char* summary;
  };
  const Case cases[] = {
      {{"source.jww", "source.jww"}, 0, "1 drawings: 1 match, 0 differ, 0 cannot be read\n"},
      {{"source.jww", "dest.jww", "source.jww"}, 1, "2 drawings: 1 match, 1 differ, 0 cannot be read\n"},
      {{"source.jww", "dest.jww", "old.jww"}, 2, "2 drawings: 0 match, 1 differ, 1 cannot be read\n"},
      {{"source.jww", "damaged.jww"}, 2, "(1 damaged)\n"},
      {{"source.jww", "missing.jww", "source.jww"}, 2, "1 drawings: 1 match"},
      {{"source.jww", "dest.jww", "--colors", "19", "--linetypes", "18"}, 0, "1 match"},
      {{"source.jww", "dest.jww", "--colors", "19-20"}, 1, "1 differ"},
      {{"source.jww", "dest.jww", "--json", "--csv"}, 2, nullptr},
      {{"old.jww", "dest.jww"}, 2, nullptr},
  };
  for (const Case& c : cases) {
    Args args = {"audit"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = Cli(args);
    SCOPED_TRACE(r.out + r.err);
    EXPECT_EQ(r.status, c.status);
    if (c.summary) {
      EXPECT_NE(r.out.find(c.summary), std::string::npos);
    }
  }
}

TEST_F(SetCommands, AuditNamesTheFieldsThatDifferAndTheUses) {
  const CliResult text = Cli({"audit", "source.jww", "dest.jww", "--colors", "17"});
  EXPECT_EQ(text.out,
            "dest.jww: version 4.20 (shift-jis): differs in colors 17, line types none\n"
            "  color 17 (N=1 M=0): name old -> 赤; screen-color RGB(86, 52, 18) -> RGB(255, 0, 0); "
            "print-color RGB(86, 52, 18) -> RGB(255, 0, 0)\n"
            "1 drawings: 0 match, 1 differ, 0 cannot be read\n");
  const CliResult csv = Cli({"audit", "source.jww", "dest.jww", "source.jww", "--csv"});
  EXPECT_EQ(csv.out.substr(0, 3), "\xEF\xBB\xBF");
  const std::string row17 = "dest.jww,differ,4.20,shift-jis,no,color,17,1,0,"
                            "name; screen-color; print-color,\"old; RGB(86, 52, 18); RGB(86, 52, 18)\","
                            "\"赤; RGB(255, 0, 0); RGB(255, 0, 0)\"\r\n";
  EXPECT_NE(csv.out.find(row17), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\r\nsource.jww,match,7.00,unicode,no,,,,,,,\r\n"), std::string::npos);
  const CliResult json = Cli({"audit", "source.jww", "dest.jww", "--json", "--colors", "17"});
  EXPECT_NE(json.out.find("\"field\": \"screen-color\",\n"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"summary\": {\n    \"drawings\": 1,"), std::string::npos);
}

TEST_F(SetCommands, ASheetExportedCopiedAndExportedAgainIsTheSame) {
  for (const char* sheet : {"standard.csv", "standard.json"}) {
    SCOPED_TRACE(sheet);
    tessaly::test::WriteFile("target.jww", Fixture("dest.jww"));
    ASSERT_EQ(Cli({"export-slots", "source.jww", "-o", sheet}).status, 0);
    const CliResult copy = Cli({"copy", sheet, "target.jww", "--colors", "all", "--linetypes", "all"});
    EXPECT_EQ(copy.status, 0) << copy.err;
    const std::string again = std::string("again") + std::filesystem::path(sheet).extension().string();
    ASSERT_EQ(Cli({"export-slots", "target.jww", "-o", again}).status, 0);
    EXPECT_EQ(tessaly::test::ReadFile(again), tessaly::test::ReadFile(sheet));
    EXPECT_EQ(Cli({"audit", sheet, "target.jww"}).status, 0);
  }
}

TEST_F(SetCommands, ABadSheetWritesNothing) {
  ASSERT_EQ(Cli({"export-slots", "source.jww", "-o", "bad.csv"}).status, 0);
  std::string text;
  for (uint8_t b : tessaly::test::ReadFile("bad.csv")) text += static_cast<char>(b);
  text.replace(text.find("\r\ncolor,18,"), 11, "\r\ncolor,17,");
  tessaly::test::WriteFile("bad.csv", std::vector<uint8_t>(text.begin(), text.end()));
  const CliResult r = Cli({"copy", "bad.csv", "dest.jww", "--colors", "all"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tessaly-cli: bad.csv: line 3, column 2 (slot): slot 17 is listed twice "
                   "(first on line 2)\n");
  EXPECT_EQ(tessaly::test::ReadFile("dest.jww"), Fixture("dest.jww"));
  EXPECT_FALSE(std::filesystem::exists("dest.BAK"));
}

// A path from the root of the drive is a path on Windows too, not an option; typed
// with '/' there, it is named with '\', as the drawings found under it are.
TEST_F(SetCommands, PathsFromTheRootAreNamedWithTheSystemsSeparator) {
  std::filesystem::create_directories("set/deeper");
  tessaly::test::WriteFile("set/deeper/a.jww", Fixture("dest.jww"));
  const std::u8string scratch = scratch_.path().relative_path().generic_u8string();
  const std::string root = "/" + std::string(scratch.begin(), scratch.end());  // no drive
  const CliResult r = Cli({"audit", root + "/source.jww", root + "/set", "-r"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find(':')), NativeSeparators(root + "/set/deeper/a.jww"));
}

// Whatever the threads do, the output is the serial run's.
TEST_F(SetCommands, SeveralJobsPrintWhatOneJobPrints) {
  // Enough drawings for copy to commit them in more than one batch, with drawings that
  // fail or already match between those that wait for their batch.
  MakeSet("one", 600);
  MakeSet("many", 600);
  for (const char* folder : {"one", "many"}) {
    for (int i = 0; i < 600; i += 7) {  // drawings that match already, among the others
      std::filesystem::copy_file("source.jww", std::string(folder) + "/d" + std::to_string(100 + i) + "a.jww");
    }
  }
  // Every path is printed with the system's own separator, typed or found in a folder.
  const std::string many = "many" + kSeparator, one = "one" + kSeparator;
  const auto same_names = [&](std::string text) {
    for (size_t at = text.find(many); at != std::string::npos; at = text.find(many, at)) {
      text.replace(at, many.size(), one);
    }
    return text;
  };
  std::vector<std::string> audited;  // the drawings of "many", as the audit printed them
  for (Args command : {Args{"audit", "source.jww"}, Args{"info"},
                       Args{"copy", "source.jww", "--colors", "all", "--linetypes", "all"}}) {
    SCOPED_TRACE(command[0]);
    Args serial = command, parallel = command;
    if (command[0] == "info") {
      for (const auto& e : std::filesystem::directory_iterator("one")) {
        if (e.is_regular_file() && e.path().extension() != ".BAK") {
          serial.push_back(Utf8OfPath(e.path()));
          parallel.push_back("many/" + e.path().filename().string());
        }
      }
    } else {
      serial.insert(serial.end(), {"one", "-r"});
      parallel.insert(parallel.end(), {"many", "-r"});
    }
    serial.insert(serial.end(), {"--jobs", "1"});
    parallel.insert(parallel.end(), {"--jobs", "4"});
    const CliResult a = Cli(serial);
    const CliResult b = Cli(parallel);
    if (command[0] == "audit") audited = PathsIn(b.out);
    if (command[0] == "copy") {
      // The drawings waiting for their batch held back those after them: the copy
      // printed its drawings in the order the audit printed them.
      const std::vector<std::string> copied = PathsIn(b.out);
      std::vector<std::string> audited_and_copied;
      for (const std::string& path : audited) {
        if (std::find(copied.begin(), copied.end(), path) != copied.end()) {
          audited_and_copied.push_back(path);
        }
      }
      ASSERT_GT(copied.size(), 200u);  // of them 150 changed
      EXPECT_EQ(copied, audited_and_copied);
    }
    EXPECT_NE(a.status, 0);  // the set holds drawings that cannot be read
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.out, same_names(b.out));
    EXPECT_EQ(a.err, same_names(b.err));
  }
  // The copy changed what differed, backed it up, and leaves it alone the next time.
  EXPECT_EQ(tessaly::test::ReadFile("many/d108.JWW"), tessaly::test::ReadFile("one/d108.JWW"));
  EXPECT_EQ(tessaly::test::ReadFile("many/d108.BAK"), Fixture("dest.jww"));
  const CliResult again =
      Cli({"copy", "source.jww", "many", "-r", "--colors", "all", "--linetypes", "all"});
  EXPECT_NE(again.out.find(many + "d108.JWW: already matches; left untouched, no backup\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(tessaly::test::ReadFile("many/d108.BAK"), Fixture("dest.jww"));
}

}  // namespace
}  // namespace tessaly::cli::test
