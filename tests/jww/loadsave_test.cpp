// Load and Save of whole drawings: the version gate, failures that keep what was read,
// and a save that replaces the file only once it is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "jww/jwwunit.h"
#include "jww/loadsave.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Top level: a placement of block 0, a line, a text. Definitions: 0 holds a
// placement of 1 and a line; 1 holds an arc. The numbers are those a save gives
// (used definitions from 0 in stored order), so a save keeps them.
struct BlockDrawing {
  std::vector<uint8_t> bytes;
  size_t header_end = 0;
  size_t definitions = 0;       // where the definition count starts
  size_t third_line_body = 0;  // DrawingWithThreeLines: the body of its third line
};

// Header values that every write rule leaves as they are at a target of 6.00 or later
// (at 4.20 the print option word loses its tens: give `print_word` 3 there).
TJwwData UnalteredHeaderValues() { return DistinctHeaderValues(); }

BlockDrawing DrawingWithBlocks(int32_t version = 600, std::optional<int32_t> print_word = {}) {
  DrawingBytes d(version, StringForm::ShiftJis);
  HeaderFixture fixture;
  fixture.print_option_word = print_word;
  d.Raw().append(HeaderBytes(UnalteredHeaderValues(), version, fixture));
  BlockDrawing out;
  out.header_end = d.Size();
  d.Count(3).Insert({}, 10, 20, 0).Line({.color = 117}).Text({}, 1, "hello");
  out.definitions = d.Size();
  d.Count(2);
  d.Definition({}, 0, "outer", 2).Insert({}, 1, 1, 1).Line({});
  d.Definition({}, 1, "inner", 1).Arc({}, 0, 0, 5);
  if (version >= 700) d.Images({});
  out.bytes = d.Data();
  return out;
}

// Four top-level objects: a placement and three lines, no definitions.
BlockDrawing DrawingWithThreeLines() {
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  BlockDrawing out;
  out.header_end = d.Size();
  d.Count(4).Insert({}, 0, 0, 7).Line({}).Line({});
  out.third_line_body = d.Size() + 2;  // after the class reference of the next line
  d.Line({}).Count(0);
  out.bytes = d.Data();
  return out;
}

std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(Utf8OfPath(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

#ifndef _WIN32
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}
#endif

#ifndef _WIN32
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};
#endif

class LoadSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scratch_.file("images"));
  }

  // Its images go to the scratch folder.
  TJwwData NewDocument() const { return DocumentWithImagesIn(scratch_.file("images") + "/"); }

  std::string Fixture(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = scratch_.file(name);
    WriteFile(path, bytes);
    return path;
  }

  ScratchDir scratch_;
};

TEST_F(LoadSaveTest, MissingFileFailsWithACleanDocument) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  EXPECT_FALSE(doc.Load(scratch_.file("missing.jww")));
  EXPECT_EQ(doc.LastError(), "cannot open: No such file or directory");
  EXPECT_FALSE(doc.HasTables());
  EXPECT_EQ(doc.Header.Version, 0);
  EXPECT_TRUE(doc.Lines().empty());
  EXPECT_TRUE(doc.BlockDefs.empty());
  EXPECT_TRUE(doc.BlockTree().empty());
}

TEST_F(LoadSaveTest, Version219StopsAfterTheVersion) {
  Bytes b;
  b.chars("JwwData.").i32(219);
  // A complete 2.20 header behind it would be readable: the gate must stop first.
  b.append(MinimalHeader(220)).u16(0).u16(0);
  TJwwData doc = NewDocument();
  EXPECT_FALSE(doc.Load(Fixture("old.jww", b.data())));
  EXPECT_EQ(doc.LastError(), "version 2.19 is below 2.20");
  EXPECT_EQ(doc.Header.Version, 219);
  EXPECT_EQ(doc.Header.Signature, "JwwData.");
  ASSERT_EQ(doc.SxfColors.size(), 257u);
  EXPECT_EQ(doc.SxfColors[17].ScreenColor, 0);
  EXPECT_EQ(doc.EntityCount, 0);
  EXPECT_TRUE(doc.BlockTree().empty());
}

TEST_F(LoadSaveTest, FileCutInTheEntityListKeepsWhatWasReadAndBuildsTheTree) {
  BlockDrawing drawing = DrawingWithThreeLines();
  std::vector<uint8_t> cut(drawing.bytes.begin(),
                           drawing.bytes.begin() + drawing.third_line_body + 1);
  TJwwData doc = NewDocument();
  EXPECT_FALSE(doc.Load(Fixture("cut.jww", cut)));
  EXPECT_NE(doc.LastError().find("unexpected end of file at offset 0x"), std::string::npos)
      << doc.LastError();
  EXPECT_EQ(doc.BlockInserts().size(), 1u);
  EXPECT_EQ(doc.Lines().size(), 2u);
  ASSERT_EQ(doc.BlockTree().size(), 1u);  // built over the placement read before the cut
  EXPECT_EQ(doc.BlockTree()[0].BlockNumber, 7u);
  EXPECT_EQ(doc.BlockTree()[0].DefIndex, -1);
}

// Whatever the cut, the definitions and the image count that follow the top-level
// list cannot be read.
TEST_F(LoadSaveTest, CutsThroughTheTopLevelListFail) {
  const BlockDrawing drawing = DrawingWithBlocks(700);
  const std::vector<uint8_t>& whole = drawing.bytes;
  // A prime stride lands in every kind of field without loading the drawing 200 times.
  for (size_t size = drawing.header_end; size <= drawing.definitions + 1; size += 7) {
    TJwwData doc = NewDocument();
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + size);
    EXPECT_FALSE(doc.Load(Fixture("cut.jww", cut))) << "cut at " << size;
    EXPECT_FALSE(doc.LastError().empty()) << "cut at " << size;
  }
  TJwwData doc = NewDocument();
  EXPECT_TRUE(doc.Load(Fixture("whole.jww", whole))) << doc.LastError();
}

// Before 7.00 nothing follows the definitions: a file that ends inside the last object
// of the last definition loads without that object. With an image section to read,
// the same cut fails, since the image count cannot be read.
TEST_F(LoadSaveTest, CutInTheLastObjectOfTheLastDefinition) {
  for (int32_t version : {600, 700}) {
    DrawingBytes d(version, StringForm::ShiftJis);
    d.Header(BlankHeaderValues());
    d.Count(1).Insert({}, 0, 0, 3);
    d.Count(1).Definition({}, 3, "b", 2).Line({}, 1, 1, 2, 2);
    size_t last_line = d.Size();
    d.Line({}, 5, 5, 6, 6);
    std::vector<uint8_t> cut(d.Data().begin(), d.Data().begin() + last_line + 2 + 20);
    TJwwData doc = NewDocument();
    bool loaded = doc.Load(Fixture("cut.jww", cut));
    EXPECT_EQ(loaded, version < 700) << version << ": " << doc.LastError();
    ASSERT_EQ(doc.BlockDefs.size(), 1u) << version;
    ASSERT_EQ(doc.BlockDefs[0].Lists().Lines().size(), 1u) << version;
    EXPECT_EQ(doc.BlockDefs[0].Lists().Lines()[0].StartX, 1) << version;
    EXPECT_EQ(doc.BlockDefs[0].Lists().EntityCount, 2) << version;
    EXPECT_EQ(doc.BlockDefPlacements.at(0), 1) << version;
  }
}

TEST_F(LoadSaveTest, WellFormed600LoadsWithItsTree) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("blocks.jww", DrawingWithBlocks(600).bytes))) << doc.LastError();
  EXPECT_EQ(doc.LastError(), "");
  EXPECT_EQ(doc.Header.Version, 600);
  EXPECT_EQ(doc.EntityCount, 3);
  ASSERT_EQ(doc.BlockDefs.size(), 2u);
  // The top-level placement of 7, then the placement of 3 inside 7.
  ASSERT_EQ(doc.BlockTree().size(), 2u);
  EXPECT_EQ(doc.BlockTree()[0].DefIndex, 0);
  EXPECT_EQ(doc.BlockTree()[1].DefIndex, 1);
  EXPECT_EQ(doc.BlockTree()[1].Parent, 0);
  EXPECT_EQ(doc.UsedBlockDefCount, 2);
}

// A load that fails says why as a kind with its details, for a front end to word.
// A file that does not start with the signature is no drawing, whatever follows.
TEST_F(LoadSaveTest, LoadFailuresHaveAKindAndDetails) {
  const std::vector<uint8_t> whole = DrawingWithBlocks(600).bytes;
  std::vector<uint8_t> foreign = whole;
  std::copy_n("NotAJww!", 8, foreign.begin());
  const std::string text = "図面ではない\nplain text that happens to be long enough";
  // Either side of the size that the first read takes whole into the drawing's memory:
  // a larger file is refused from its first bytes alone.
  std::vector<uint8_t> foreign_window = foreign;
  foreign_window.resize(ArchiveReader::kWindowSize, 0x20);
  std::vector<uint8_t> foreign_larger = foreign;
  foreign_larger.resize(ArchiveReader::kWindowSize + 1, 0x20);
  Bytes old;
  old.chars("JwwData.").i32(219);
  const BlockDrawing three = DrawingWithThreeLines();
  const size_t cut_at = three.third_line_body + 1;
  fs::create_directory(scratch_.file("folder.jww"));
#ifndef _WIN32
  const std::string fifo = scratch_.file("fifo.jww");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
  struct Case {
    const char* name;
    std::string path;
    FailureKind kind;
    std::optional<uint64_t> offset;
    int32_t version;
  } const cases[] = {
      {"missing", scratch_.file("missing.jww"), FailureKind::NotFound, {}, 0},
      {"folder", scratch_.file("folder.jww"), FailureKind::IsFolder, {}, 0},
#ifndef _WIN32
      {"FIFO", fifo, FailureKind::NotRegularFile, {}, 0},
#endif
      {"foreign signature", Fixture("foreign.jww", foreign), FailureKind::NotADrawing, 0, 0},
      {"foreign signature, as large as a window", Fixture("window.jww", foreign_window),
       FailureKind::NotADrawing, 0, 0},
      {"foreign signature, larger than a window", Fixture("larger.jww", foreign_larger),
       FailureKind::NotADrawing, 0, 0},
      {"text", Fixture("text.jww", std::vector<uint8_t>(text.begin(), text.end())),
       FailureKind::NotADrawing, 0, 0},
      {"empty", Fixture("empty.jww", {}), FailureKind::NotADrawing, 0, 0},
      {"cut in the signature", Fixture("jww.jww", {'J', 'w', 'w'}), FailureKind::CutShort, 0, 0},
      {"version 2.19", Fixture("old.jww", old.data()), FailureKind::VersionTooOld, {}, 219},
      {"cut in the entity list",
       Fixture("cut.jww", std::vector<uint8_t>(three.bytes.begin(), three.bytes.begin() + cut_at)),
       FailureKind::CutShort, cut_at, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJwwData doc;
    EXPECT_FALSE(doc.Load(c.path));
    const Failure& f = doc.LastFailure();
    EXPECT_EQ(KindName(f.Kind), KindName(c.kind)) << doc.LastError();
    EXPECT_EQ(f.Access, FileAccess::Reading);
    EXPECT_EQ(f.Path, c.path);
    EXPECT_EQ(f.Offset, c.offset);
    EXPECT_EQ(f.Version, c.version);
    EXPECT_EQ(doc.LastError(), f.Description());
    if (c.kind == FailureKind::NotADrawing) {
      EXPECT_EQ(doc.Header.Version, 0) << "no version read";
    }
  }
  TJwwData doc;
  ASSERT_TRUE(doc.Load(Fixture("whole.jww", whole))) << doc.LastError();
  EXPECT_FALSE(doc.LastFailure());
}

TEST_F(LoadSaveTest, SaveFailuresHaveAKind) {
  TJwwData doc;
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  fs::create_directory(scratch_.file("folder.jww"));
  struct Case {
    const char* name;
    std::string path;
    FailureKind kind;
    std::optional<uint64_t> fail_after;
  } const cases[] = {
      {"missing folder", scratch_.file("missing/b.jww"), FailureKind::NotFound, {}},
      {"over a folder", scratch_.file("folder.jww"), FailureKind::IsFolder, {}},
      {"disk full", scratch_.file("full.jww"), FailureKind::DiskFull, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Context.SaveFailureAfter = c.fail_after;
    EXPECT_FALSE(doc.Save(c.path, 600));
    EXPECT_EQ(KindName(doc.LastFailure().Kind), KindName(c.kind)) << doc.LastError();
    EXPECT_EQ(doc.LastFailure().Access, FileAccess::Writing);
    EXPECT_EQ(doc.LastFailure().Path, c.path);
  }
  doc.Context.SaveFailureAfter.reset();
  ASSERT_TRUE(doc.Save(scratch_.file("fine.jww"), 600)) << doc.LastError();
  EXPECT_FALSE(doc.LastFailure());
}

TEST_F(LoadSaveTest, SavedAtOwnVersionReproducesTheFixture) {
  // Every value of this fixture survives the write rules unchanged.
  const std::vector<uint8_t> original = DrawingWithBlocks(700).bytes;
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", original)));
  const std::string out = scratch_.file("b.jww");
  ASSERT_TRUE(doc.Save(out, 700)) << doc.LastError();
  EXPECT_EQ(FirstDifference(ReadFile(out), original), std::string::npos);
}

TEST_F(LoadSaveTest, SaveAt420OfA600Drawing) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks(600).bytes)));
  const std::string out = scratch_.file("b.jww");
  ASSERT_TRUE(doc.Save(out, 420)) << doc.LastError();
  std::vector<uint8_t> saved = ReadFile(out);
  int32_t written_version = 0;
  std::memcpy(&written_version, saved.data() + 8, 4);
  EXPECT_EQ(written_version, 420);
  // The same drawing laid out for 4.20.
  EXPECT_EQ(FirstDifference(saved, DrawingWithBlocks(420, 3).bytes), std::string::npos);

  TJwwData reloaded = NewDocument();
  ASSERT_TRUE(reloaded.Load(out)) << reloaded.LastError();
  EXPECT_EQ(reloaded.Header.Version, 420);
  EXPECT_EQ(doc.Header.Version, 600);  // the document keeps its own version
}

TEST_F(LoadSaveTest, SaveToAMissingFolderCreatesNothing) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  EXPECT_FALSE(doc.Save(scratch_.file("missing/b.jww"), 600));
  EXPECT_EQ(doc.LastError(), "cannot create: No such file or directory");
  EXPECT_EQ(FolderListing(scratch_.path()), (std::vector<std::string>{"a.jww", "images"}));
}

TEST_F(LoadSaveTest, DocumentWithoutHeaderIsNotSaved) {
  TJwwData doc = NewDocument();
  EXPECT_FALSE(doc.Save(scratch_.file("b.jww"), 600));
  EXPECT_EQ(doc.LastError(), "the drawing has no header");
  EXPECT_FALSE(fs::exists(scratch_.file("b.jww")));
}

TEST_F(LoadSaveTest, FailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  TJwwData doc = NewDocument();
  const std::string path = Fixture("a.jww", DrawingWithBlocks(600).bytes);
  ASSERT_TRUE(doc.Load(path));
  // A previous file of 8 MiB or more has its cached pages let go of during the save.
  const std::vector<uint8_t> large = [] {
    std::vector<uint8_t> bytes(9 << 20);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
  }();
  const std::vector<uint8_t> small = {'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'};
  const size_t full = DrawingWithBlocks(600).bytes.size();
  const size_t header = DrawingWithBlocks(600).header_end;
  for (const std::vector<uint8_t>* previous : {&small, &large}) {
    SCOPED_TRACE(previous->size());
    for (uint64_t limit : {uint64_t{0}, uint64_t{9}, uint64_t{header / 2},
                           uint64_t{header + 3}, uint64_t{full - 1}}) {
      WriteFile(path, *previous);
      doc.Context.SaveFailureAfter = limit;
      EXPECT_FALSE(doc.Save(path, 600)) << "failing after " << limit;
      EXPECT_NE(doc.LastError().find("No space left on device"), std::string::npos)
          << doc.LastError();
      EXPECT_EQ(ReadFile(path), *previous) << "failing after " << limit;
      EXPECT_EQ(FolderListing(scratch_.path()), (std::vector<std::string>{"a.jww", "images"}));
    }
    doc.Context.SaveFailureAfter = full;  // the hook alone decides: a limit that fits passes
    EXPECT_TRUE(doc.Save(path, 600)) << doc.LastError();
    EXPECT_EQ(ReadFile(path), DrawingWithBlocks(600).bytes);
  }
}

#ifndef _WIN32  // Windows files have access lists and a read-only flag, no mode bits
TEST_F(LoadSaveTest, NewFileGetsTheUsualPermissions) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  for (mode_t mask : {mode_t{022}, mode_t{077}}) {
    ScopedUmask umask(mask);
    const std::string out = scratch_.file("new-" + std::to_string(mask) + ".jww");
    ASSERT_TRUE(doc.Save(out, 600)) << doc.LastError();
    EXPECT_EQ(ModeOf(out), 0666u & ~mask);
  }
}

TEST_F(LoadSaveTest, ReplacedFileKeepsItsPermissions) {
  TJwwData doc = NewDocument();
  const std::string path = Fixture("a.jww", DrawingWithBlocks().bytes);
  ASSERT_TRUE(doc.Load(path));
  ScopedUmask umask(022);
  for (mode_t mode : {mode_t{0604}, mode_t{0666}, mode_t{0600}}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(doc.Save(path, 600)) << doc.LastError();
    EXPECT_EQ(ModeOf(path), mode);
  }
}
#endif

TEST_F(LoadSaveTest, ReadOnlyFileIsNotReplaced) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
#endif
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  const std::string path = Fixture("locked.jww", {'o', 'l', 'd'});
  // On Windows: the read-only flag.
  fs::permissions(PathOfUtf8(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(doc.Save(path, 600));
  EXPECT_EQ(doc.LastError(), "cannot create: Permission denied");
  EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST_F(LoadSaveTest, SaveThroughALinkReplacesTheLinkedFile) {
  TJwwData doc = NewDocument();
  const std::string real = Fixture("real.jww", {'o', 'l', 'd'});
  const std::string link = scratch_.file("link.jww");
  TESSALY_LINK_OR_SKIP("real.jww", link);
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  ASSERT_TRUE(doc.Save(link, 600)) << doc.LastError();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FirstDifference(ReadFile(real), DrawingWithBlocks().bytes), std::string::npos);
}

TEST_F(LoadSaveTest, SaveOverAFolderFailsAndKeepsIt) {
  TJwwData doc = NewDocument();
  ASSERT_TRUE(doc.Load(Fixture("a.jww", DrawingWithBlocks().bytes)));
  fs::create_directory(scratch_.file("folder.jww"));
  EXPECT_FALSE(doc.Save(scratch_.file("folder.jww"), 600));
  EXPECT_TRUE(fs::is_directory(scratch_.file("folder.jww")));
  EXPECT_EQ(FolderListing(scratch_.path()),
            (std::vector<std::string>{"a.jww", "folder.jww", "images"}));
}

#ifdef _WIN32
long PeakMemoryKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}
#else
long PeakMemoryKiB() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
#endif

// Counts and lengths that claim far more than the file holds.
TEST_F(LoadSaveTest, ClaimsBeyondTheFileFailWithoutTakingMemory) {
  const long before = PeakMemoryKiB();
  auto header = [] {
    DrawingBytes d(700, StringForm::ShiftJis);
    d.Header(BlankHeaderValues());
    return d;
  };
  std::vector<DrawingBytes> cases;
  cases.push_back(header());
  cases.back().Count(0xFFFFFFFF);  // objects
  cases.push_back(header());
  cases.back().Count(0).Count(0xFFFFFFFF);  // definitions
  cases.push_back(header());
  cases.back().Count(0).Count(1).Definition({}, 1, "d", 0xFFFFFFFE);  // inside a definition
  cases.push_back(header());
  cases.back().Count(1).Raw().u16(0xFFFF).u16(700).u16(0xFFFF);  // class name length
  cases.push_back(header());
  cases.back().Count(1).Raw().u16(0x7FFF).u32(0xFFFFFFFF);  // class index
  cases.push_back(header());
  cases.back().Count(0).Count(0).Raw().i32(0x7FFFFFFF);  // images
  cases.push_back(header());
  cases.back().Count(0).Count(0).Raw().i32(1).u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0);  // name
  for (size_t i = 0; i < cases.size(); ++i) {
    TJwwData doc = NewDocument();
    EXPECT_FALSE(doc.Load(Fixture("claims.jww", cases[i].Data()))) << "case " << i;
  }
  EXPECT_LT(PeakMemoryKiB() - before, 256 * 1024) << "KiB taken by a few small files";
}

// Whatever bytes a file holds, Load comes back with an answer.
TEST_F(LoadSaveTest, DamagedFilesLoadOrFailWithoutHarm) {
  const std::vector<uint8_t> whole = DrawingWithBlocks(700).bytes;
  const size_t header = DrawingWithBlocks(700).header_end;
  std::mt19937 random(20240607);
  for (int round = 0; round < 80; ++round) {
    std::vector<uint8_t> bytes = whole;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) {
      // Mostly the entity part, where the counts and tags are.
      size_t at = header + random() % (bytes.size() - header);
      if (random() % 4 == 0) at = random() % bytes.size();
      bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
    }
    if (random() % 3 == 0) bytes.resize(header + random() % (bytes.size() - header));
    TJwwData doc = NewDocument();
    bool ok = doc.Load(Fixture("damaged.jww", bytes));
    EXPECT_EQ(ok, doc.LastError().empty()) << "round " << round << ": " << doc.LastError();
  }
}

}  // namespace
}  // namespace tessaly::test
