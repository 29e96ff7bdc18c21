// The copy command's slot choices, seen through --dry-run, and its refusals.
#include "runcli.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <functional>
#include <streambuf>

#include "support/slotdrawing.h"
#include "text/sjis.h"
#include "text/userpath.h"

namespace tessaly::cli::test {
namespace {

using Args = std::vector<std::string>;

class Copy : public CliTest {
 protected:
  // A source drawing at version 6.00 whose every slot is filled.
  static tessaly::test::SlotDrawing SlotSource() {
    tessaly::test::SlotDrawing source;
    source.version = 600;
    source.values = tessaly::test::SlotHeaderValues("s", 1, StringForm::ShiftJis);
    return source;
  }
};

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
    const std::string first_line = r.out.substr(0, r.out.find('\n') + 1);
    if (std::string(c.changes) == "colors none, line types none") {
      EXPECT_EQ(first_line, "dest.jww: already matches\n");
    } else {
      EXPECT_EQ(first_line, std::string("dest.jww: would change ") + c.changes + "\n");
    }
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(tessaly::test::ReadFile("dest.jww"), Fixture("dest.jww"));
  EXPECT_FALSE(std::filesystem::exists("dest.BAK"));
}

TEST_F(Copy, RefusalsWriteNothing) {
  std::filesystem::create_hard_link("source.jww", "hard.jww");
  const bool links = tessaly::test::MakeLink("source.jww", "soft.jww");
  struct Case {
    Args args;
    const char* message;
  };
  std::vector<Case> cases = {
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
#ifdef _WIN32  // both separators, in either place
      {{"dest.jww", ".\\source.jww", "--colors", "all"},
       ".\\source.jww: is the same file as the source source.jww"},
#endif
  };
  if (links) {
    cases.push_back({{"soft.jww", "--colors", "all"}, "soft.jww: is the same file as the source source.jww"});
  }
  for (const Case& c : cases) {
    Args args = {"copy", "source.jww"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliResult r = Cli(args);
    EXPECT_EQ(r.status, 2) << c.message;
    // The paths as typed, with the system's own separators.
    EXPECT_EQ(r.err, "tessaly-cli: " + NativeSeparators(c.message) + "\n");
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

// However a destination is spelled, it is processed once: a second pass would back
// up the result of the first instead of the drawing as it was.
TEST_F(Copy, ADestinationNamedTwiceIsProcessedOnce) {
  std::filesystem::create_hard_link("dest.jww", "second-name.jww");
  CliResult r = Cli({"copy", "source.jww", "dest.jww", "./dest.jww", "second-name.jww",
                     "--colors", "all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "dest.jww: copied colors 17-18,20, line types none; backup dest.BAK\n"
                   "1 drawing: 1 changed, 0 already matched (untouched), 0 failed\n");
  EXPECT_EQ(tessaly::test::ReadFile("dest.BAK"), Fixture("dest.jww"));
  EXPECT_FALSE(std::filesystem::exists("second-name.BAK"));
}

// Restoring slots from a backup: the destination's backup would be written over the
// source while it is the older drawing. Refused before anything is written.
TEST_F(Copy, ABackupThatWouldReplaceTheSourceIsRefused) {
  std::filesystem::copy_file("dest.jww", "a.BAK");
  std::filesystem::copy_file("source.jww", "a.jww");
  for (const char* source : {"a.BAK", "./a.BAK"}) {
    CliResult r = Cli({"copy", source, "a.jww", "--colors", "all"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tessaly-cli: a.jww: its backup a.BAK would replace the source " +
                         NativeSeparators(source) + " (copy it under another name first)\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(tessaly::test::ReadFile("a.BAK"), Fixture("dest.jww"));
  EXPECT_EQ(tessaly::test::ReadFile("a.jww"), Fixture("source.jww"));
  // Without a backup nothing is replaced but the destination.
  CliResult r = Cli({"copy", "a.BAK", "a.jww", "--colors", "all", "--no-backup"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tessaly::test::ReadFile("a.BAK"), Fixture("dest.jww"));
}

// Sets of destinations in which one backup would replace another backup, another
// destination or (through a second name) a drawing of the run: refused with status 2
// before anything is written, naming the files, so that every drawing stays whole.
TEST_F(Copy, DestinationsWhoseBackupsCollideAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // made as copies of dest.jww
    Args destinations;
    std::string message;
  };
  const auto both = [](const std::string& a, const std::string& b, const std::string& backup) {
    return a + " and " + b + ": both would be backed up to " + backup +
           ", the second backup replacing the first (copy them one at a time)";
  };
  const auto replaces = [](const std::string& dst, const std::string& backup, const std::string& other) {
    return dst + ": its backup " + backup + " would replace the destination " + other +
           " (copy them one at a time)";
  };
  std::vector<Case> cases = {
      {"no extension and .jww", {"a", "a.jww"}, {"a", "a.jww"}, both("a", "a.jww", "a.BAK")},
      {"two extensions", {"a.jww", "a.jws"}, {"a.jww", "a.jws"}, both("a.jww", "a.jws", "a.BAK")},
      {"dots before the extension", {"a.jww.x", "a.jww.y"}, {"a.jww.x", "a.jww.y"},
       both("a.jww.x", "a.jww.y", "a.jww.BAK")},
      {"a backup that is another destination", {"a", "a.BAK"}, {"a", "a.BAK"},
       replaces("a", "a.BAK", "a.BAK")},
      {"the same, named the other way round", {"a", "a.BAK"}, {"a.BAK", "a"},
       replaces("a", "a.BAK", "a.BAK")},
#ifdef _WIN32  // one file under both names: processed once; the backup names collide
      {"backups that differ in case only", {"a.jww", "A.jws"}, {"a.jww", "A.jws"},
       both("a.jww", "A.jws", "A.BAK")},
      {"a backup named in other capitals", {"a.jww", "a.bak"}, {"a.jww", "a.bak"},
       replaces("a.jww", "a.BAK", "a.bak")},
#else  // different files, one backup
      {"destinations that differ in case", {"a.jww", "a.JWW"}, {"a.jww", "a.JWW"},
       both("a.jww", "a.JWW", "a.BAK")},
      {"an extension in other capitals", {"a.jww", "a.Jww"}, {"a.jww", "a.Jww"},
       both("a.jww", "a.Jww", "a.BAK")},
      {"a .bak destination", {"a.jww", "a.bak"}, {"a.jww", "a.bak"},
       both("a.jww", "a.bak", "a.BAK")},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tessaly::test::ScratchDir dir;
    for (const std::string& file : c.files) {
      std::filesystem::copy_file("dest.jww", dir.path() / file);
    }
    std::filesystem::current_path(dir.path());
    Args args = {"copy", scratch_.file("source.jww")};
    args.insert(args.end(), c.destinations.begin(), c.destinations.end());
    args.insert(args.end(), {"--colors", "all"});
    for (bool dry_run : {false, true}) {
      if (dry_run) args.push_back("--dry-run");
      CliResult r = Cli(args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, std::string("tessaly-cli: ") + c.message + "\n");
      EXPECT_EQ(r.out, "");
    }
    std::filesystem::current_path(scratch_.path());
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      ++entries;
      EXPECT_EQ(tessaly::test::ReadFile(Utf8OfPath(entry.path())), Fixture("dest.jww"))
          << entry.path();
    }
    EXPECT_EQ(entries, c.files.size()) << "a backup was made";
  }
}

// Backups compared as the file system sees them: an existing backup by the file it
// is, a missing one by the folder it would be made in.
TEST_F(Copy, BackupsThatCollideThroughSecondNamesAreRefused) {
  std::filesystem::create_directory("sub");
  std::filesystem::copy_file("dest.jww", "sub/a.jww");
  std::filesystem::copy_file("dest.jww", "sub/a.jws");
  std::filesystem::copy_file("dest.jww", "b.jww");
  std::filesystem::create_hard_link("b.jww", "a.BAK");  // a.jww's backup is b.jww
  std::filesystem::copy_file("dest.jww", "a.jww");
  struct Case {
    Args destinations;
    const char* message;
  };
  std::vector<Case> cases = {
      {{"a.jww", "b.jww"},
       "a.jww: its backup a.BAK would replace the destination b.jww (copy them one at a time)"},
      {{"sub/a.jww", "sub/../sub/a.jws"},
       "sub/a.jww and sub/../sub/a.jws: both would be backed up to sub/../sub/a.BAK, the second "
       "backup replacing the first (copy them one at a time)"},
  };
  if (tessaly::test::MakeLink(scratch_.path() / "sub", scratch_.path() / "link")) {
    cases.push_back({{"sub/a.jww", "link/a.jws"},
                     "sub/a.jww and link/a.jws: both would be backed up to link/a.BAK, the "
                     "second backup replacing the first (copy them one at a time)"});
  }
  for (const Case& c : cases) {
    Args args = {"copy", "source.jww"};
    args.insert(args.end(), c.destinations.begin(), c.destinations.end());
    args.insert(args.end(), {"--colors", "all"});
    CliResult r = Cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tessaly-cli: " + NativeSeparators(c.message) + "\n");
  }
  for (const char* file : {"a.jww", "b.jww", "sub/a.jww", "sub/a.jws"}) {
    EXPECT_EQ(tessaly::test::ReadFile(file), Fixture("dest.jww")) << file;
  }
  EXPECT_FALSE(std::filesystem::exists("sub/a.BAK"));
}

// A destination whose backup cannot be made is not touched and fails the command.
TEST_F(Copy, ADestinationWithoutItsBackupIsLeftUnchanged) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* destination;
    const char* backup;
    const char* why;
  };
  const std::string is_a_folder = std::string("dest.BAK: ") + std::strerror(EISDIR);
  const Case cases[] = {
      {"backup is a folder", [] { std::filesystem::create_directory("dest.BAK"); }, "dest.jww",
       "dest.BAK", is_a_folder.c_str()},
#ifndef _WIN32  // Windows has no FIFOs in the file system
      {"backup is a FIFO", [] { ASSERT_EQ(::mkfifo("dest.BAK", 0600), 0); }, "dest.jww",
       "dest.BAK", "dest.BAK: not a regular file"},
#endif
      {"backup is a second name of the destination",
       [] { std::filesystem::create_hard_link("dest.jww", "dest.BAK"); }, "dest.jww", "dest.BAK",
       "dest.BAK is the same file as dest.jww"},
      {"destination named .BAK is its own backup",
       [] { std::filesystem::copy_file("dest.jww", "d.BAK"); }, "d.BAK", "d.BAK",
       "d.BAK is the same file as d.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    CliResult r = Cli({"copy", "source.jww", c.destination, "--colors", "all"});
    EXPECT_EQ(r.status, 1);
    const std::string why = std::string(c.destination) + ": cannot back up to " + c.backup +
                            ": " + c.why + "; the drawing was not changed";
    EXPECT_EQ(r.err, "tessaly-cli: " + why + "\n");
    EXPECT_EQ(r.out, "1 drawing: 0 changed, 0 already matched (untouched), 1 failed\n"
                     "  failed: " + why + "\n");
    EXPECT_EQ(tessaly::test::ReadFile(c.destination), Fixture("dest.jww"));
    std::filesystem::remove(c.backup);
    if (std::string(c.destination) == "dest.jww") continue;
    std::filesystem::remove(c.destination);
  }
  // Without a backup, one that could not be made does not matter.
#ifdef _WIN32
  std::filesystem::create_directory("dest.BAK");
#else
  ASSERT_EQ(::mkfifo("dest.BAK", 0600), 0);
#endif
  CliResult r = Cli({"copy", "source.jww", "dest.jww", "--colors", "all", "--no-backup"});
  EXPECT_EQ(r.status, 0) << r.err;
}

#ifndef _WIN32  // fork; Windows keeps a second writer out with its sharing modes
// Two copies into one destination at once, one of the colours and one of the line
// types: the second waits for the first and loads what it saved, so that both
// updates reach the file.
TEST_F(Copy, TwoCopiesIntoOneDestinationAtOnceKeepBothUpdates) {
  const Args choices[] = {{"--colors", "all"}, {"--linetypes", "all"}};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove("d.jww");
    std::filesystem::copy_file("dest.jww", "d.jww");
    std::vector<pid_t> children;
    for (const Args& choice : choices) {
      const pid_t child = ::fork();
      if (child == 0) {
        Args args = {"copy", "source.jww", "d.jww"};
        args.insert(args.end(), choice.begin(), choice.end());
        ::_exit(Cli(args).status);
      }
      children.push_back(child);
    }
    for (pid_t child : children) {
      int status = -1;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    CliResult r = Cli({"copy", "source.jww", "d.jww", "--colors", "all", "--linetypes", "all",
                       "--dry-run"});
    EXPECT_EQ(r.out.rfind("d.jww: already matches\n", 0), 0u) << "an update was lost: " << r.out;
  }
}

// A file name with a line break or an escape sequence keeps each message on its line.
TEST_F(Copy, ControlCharactersInNamesAreWrittenOut) {
  std::filesystem::copy_file("dest.jww", "a\nb.jww");
  CliResult r = Cli({"copy", "source.jww", "a\nb.jww", "gone\x1b[2J.jww", "--colors", "17"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("a\\nb.jww: copied colors 17, line types none; backup a\\nb.BAK\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "tessaly-cli: gone\\x1b[2J.jww: no such file or folder\n");
  EXPECT_EQ(tessaly::test::ReadFile("a\nb.BAK"), Fixture("dest.jww"));
}
#endif

// The dry run compares what the save writes for a slot with and without the copy: a
// blank name is written as "Color_n", so a slot named "Color_20" receives nothing new
// from a blank one, and a blank slot that stays blank is given its name by any save,
// not by the copy (which the dry run mentions apart).
TEST_F(Copy, TheDryRunListsTheSlotsWhoseBytesWouldChange) {
  tessaly::test::SlotDrawing source = SlotSource();
  tessaly::test::SlotDrawing dest = source;
  source.values.SxfColors[20].Name = JwwString();
  dest.values.SxfColors[20].Name = FromUtf8("Color_20", StringForm::ShiftJis);
  source.values.SxfColors[21].Name = JwwString();
  dest.values.SxfColors[21].Name = JwwString();
  source.values.SxfLineTypes[17].Name = JwwString();
  dest.values.SxfLineTypes[17].Name = FromUtf8("LType_17", StringForm::ShiftJis);
  tessaly::test::WriteFile("s.jww", tessaly::test::SlotDrawingBytes(source));
  tessaly::test::WriteFile("d.jww", tessaly::test::SlotDrawingBytes(dest));

  CliResult r = Cli({"copy", "s.jww", "d.jww", "--colors", "19-21", "--linetypes", "17",
                     "--dry-run"});

  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "d.jww: already matches\n"
                   "1 drawing: 0 would change, 1 already match, 0 failed\n");
  dest.values.SxfColors[19].ScreenWidth += 1;
  tessaly::test::WriteFile("d.jww", tessaly::test::SlotDrawingBytes(dest));
  r = Cli({"copy", "s.jww", "d.jww", "--colors", "19-21", "--linetypes", "17", "--dry-run"});
  EXPECT_EQ(r.out.substr(0, r.out.find("1 drawing")),
            "d.jww: would change colors 19, line types none\n"
            "  color 19 (N=0 M=0): screen-width 7 -> 6\n"
            "  any save also rewrites colors 21, line types none (as every save does)\n");
}

// A large drawing among small ones is converted on its own at once, the small ones
// together: each ends converted with its backup, and the lines come in the order given.
TEST_F(Copy, ALargeDrawingAmongSmallOnesIsConvertedAsTheyAre) {
  const tessaly::test::SlotDrawing source = SlotSource();
  tessaly::test::SlotDrawing small = source;
  small.values = tessaly::test::SlotHeaderValues("d", 2, StringForm::ShiftJis);
  tessaly::test::SlotDrawing large = small;
  large.lines.assign(30000, tessaly::test::Attr{0, 1, 117});  // about 1.5 MB
  tessaly::test::WriteFile("s.jww", tessaly::test::SlotDrawingBytes(source));
  const std::vector<std::string> names = {"a.jww", "b.jww", "c.jww", "d.jww"};
  std::vector<std::vector<uint8_t>> before;
  for (const std::string& name : names) {
    before.push_back(tessaly::test::SlotDrawingBytes(name == "b.jww" ? large : small));
    tessaly::test::WriteFile(name, before.back());
  }
  ASSERT_GT(before[1].size(), size_t{1} << 20);

  const CliResult r = Cli({"copy", "s.jww", "a.jww", "b.jww", "c.jww", "d.jww", "--colors", "17",
                           "--jobs", "3"});

  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string backup = names[i].substr(0, 1) + ".BAK";
    expected += names[i] + ": copied colors 17, line types none; backup " + backup + "\n";
    EXPECT_EQ(tessaly::test::ReadFile(backup), before[i]) << names[i];
    TJwwData converted;
    ASSERT_TRUE(converted.Load(names[i])) << converted.LastError();
    EXPECT_EQ(converted.SxfColors[17].Name, source.values.SxfColors[17].Name) << names[i];
    EXPECT_EQ(converted.Lines().size(), names[i] == "b.jww" ? 30000u : 0u);
  }
  EXPECT_EQ(r.out, expected + "4 drawings: 4 changed, 0 already matched (untouched), 0 failed\n");
}

#ifndef _WIN32
// Each destination waiting for its batch holds descriptors: a set far larger than the
// descriptors the process may open is still converted whole, in smaller batches.
TEST_F(Copy, ASetLargerThanTheOpenFileLimitIsConvertedWhole) {
  tessaly::test::WriteFile("s.jww", tessaly::test::SlotDrawingBytes(SlotSource()));
  tessaly::test::SlotDrawing small = SlotSource();
  small.values = tessaly::test::SlotHeaderValues("d", 2, StringForm::ShiftJis);
  std::filesystem::create_directory("set");
  constexpr int kDrawings = 150;
  for (int i = 0; i < kDrawings; ++i) {
    tessaly::test::WriteFile("set/d" + std::to_string(i) + ".jww",
                             tessaly::test::SlotDrawingBytes(small));
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{48, 48};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(3);
    const CliResult r = Cli({"copy", "s.jww", "set", "--colors", "17", "--jobs", "2"});
    const bool whole = r.out.find("150 drawings: 150 changed, 0 already matched (untouched), "
                                  "0 failed\n") != std::string::npos;
    ::_exit(r.status == 0 && whole ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int i = 0; i < kDrawings; ++i) {
    EXPECT_TRUE(std::filesystem::exists("set/d" + std::to_string(i) + ".BAK")) << i;
  }
}
#endif

// Output that cannot be written is a failure, not a success with a lost listing.
TEST_F(Copy, OutputThatCannotBeWrittenFailsTheCommand) {
  struct RefusingBuffer : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } refusing;
  std::ostream out(&refusing);
  std::ostringstream err;
  Console console{out, err, false};
  const char* argv[] = {"tessaly-cli", "slots", "dest.jww"};
  EXPECT_EQ(cli::Run(3, argv, console), 1);
  EXPECT_EQ(err.str(), "tessaly-cli: cannot write the output (standard output): the listing "
                       "is incomplete\n");
}

}  // namespace
}  // namespace tessaly::cli::test
