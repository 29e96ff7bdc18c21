// Embedded images: the usable-name rule, the 2048-byte block copy, extraction to
// scratch files on load, writing back the referred images on save, and the two-pass
// deletion of the scratch files.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jww/format.h"
#include "jww/imageblocks.h"
#include "jww/jwwunit.h"
#include "support/bytebuilder.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::DrawingBytes;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i * 31 + seed + i / 256);
  return out;
}

TBindImageType Image(JwwString name, int32_t size = 0) {
  TBindImageType image;
  image.Name = std::move(name);
  image.Size = size;
  return image;
}

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.TempFolder = dir_.path().string() + "/";
    context_.BindImagesEnabled = true;
  }

  // A drawing with the images of context_.
  TJwwData Document() const {
    TJwwData doc;
    doc.Context = context_;
    return doc;
  }

  std::string Scratch(const std::string& name) const { return dir_.file(name); }
  bool Exists(const std::string& name) const {
    return fs::exists(fs::symlink_status(dir_.path() / name));
  }

  // Reads an image section; checks that the reader stopped where the section ends.
  void ReadSection(const Bytes& section, uint64_t expected_end) {
    ArchiveReader in = ArchiveReader::FromMemory(section.data().data(), section.size());
    ReadBindImages(in, context_);
    EXPECT_EQ(in.Offset(), expected_end);
  }

  ScratchDir dir_;
  TJwwContext context_;  // images extracted into dir_
};

TEST(ImageNames, UsableRule) {
  struct Case {
    JwwString name;
    bool usable;
  };
  const Case cases[] = {
      {JwwString::Sjis("abc.bmp"), true},
      {JwwString::Sjis(""), false},
      {JwwString::Sjis("."), false},
      {JwwString::Sjis(".."), false},
      {JwwString::Sjis("..."), true},
      {JwwString::Sjis(".hidden"), true},
      {JwwString::Sjis("c:x.bmp"), false},
      {JwwString::Sjis("a/b.bmp"), false},
      {JwwString::Sjis("a\\b.bmp"), false},
      {JwwString::Sjis("\x95\x5C.jpg"), true},        // the "\" ends a double-byte character
      {JwwString::Sjis("\x95\x5C\\x.jpg"), false},    // and this one stands on its own
      {JwwString::Sjis("\x95"), true},                 // a lone lead byte
      {JwwString::Sjis(std::string("a\0b", 3)), false},
      {JwwString::Utf16(u"\u8868.png"), true},
      {JwwString::Utf16(u"\u8868\\.png"), false},
      {JwwString::Utf16(u".."), false},
      {JwwString::Utf16(u"a/b"), false},
      {JwwString::Utf16(std::u16string(u"a\0b", 3)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUsableImageName(c.name), c.usable) << "name bytes: " << c.name.bytes;
  }
}

struct BlockCase {
  int64_t size;
  size_t available;  // bytes the source can deliver
  std::vector<size_t> asked;
  std::vector<size_t> written;
};

TEST(ImageBlocks, CopiesWholeBlocksThenTheRest) {
  const BlockCase cases[] = {
      {5000, 10000, {2048, 2048, 904}, {2048, 2048, 904}},
      {4096, 10000, {2048, 2048}, {2048, 2048}},
      {100, 10000, {100}, {100}},
      {0, 10000, {}, {}},
      {-5000, 10000, {}, {}},
      {5000, 3000, {2048, 2048}, {2048, 952}},  // the data ends early
  };
  for (const BlockCase& c : cases) {
    std::vector<size_t> asked, written;
    size_t left = c.available;
    uint64_t copied = CopyInBlocks(
        c.size,
        [&](unsigned char*, size_t n) {
          asked.push_back(n);
          size_t got = std::min(n, left);
          left -= got;
          return got;
        },
        [&](const unsigned char*, size_t n) { written.push_back(n); });
    EXPECT_EQ(asked, c.asked) << "size " << c.size;
    EXPECT_EQ(written, c.written) << "size " << c.size;
    uint64_t sum = 0;
    for (size_t n : c.written) sum += n;
    EXPECT_EQ(copied, sum);
  }
}

// Entries: a 5000-byte image; an empty name; a name with a "\" of its own (data
// skipped); a double-byte name whose second byte is "\"; a Unicode name; a negative
// size.
TEST_F(ImagesTest, LoadExtractsEveryUsableImage) {
  const auto big = Pattern(5000, 1);
  Bytes b;
  b.i32(6);
  b.str("abc.bmp").i32(5000).raw(big.data(), big.size());
  b.str("").i32(0);
  b.str("a\\b.bmp").i32(10).zeros(10);
  b.str("\x95\x5C.jpg").i32(3).bytes({7, 8, 9});
  b.ustr(u"\u56F3.png").i32(2).bytes({5, 6});
  b.str("neg.bmp").i32(-7);
  ReadSection(b, b.size());

  const auto& images = context_.BindImages;
  ASSERT_EQ(images.size(), 6u);
  EXPECT_EQ(images[0].Name, JwwString::Sjis("abc.bmp"));
  EXPECT_EQ(images[0].Size, 5000);
  EXPECT_EQ(images[2].Size, 10);
  EXPECT_EQ(images[5].Size, -7);
  EXPECT_EQ(ReadFile(Scratch("abc.bmp")), big);
  // A Shift-JIS name is a file of those bytes on POSIX; Windows paths are UTF-8
  // in the core, so there it is 「表.jpg」 (its 0x5C second byte no separator).
#ifdef _WIN32
  EXPECT_EQ(ReadFile(Scratch("\xE8\xA1\xA8.jpg")), (std::vector<uint8_t>{7, 8, 9}));
#else
  EXPECT_EQ(ReadFile(Scratch("\x95\x5C.jpg")), (std::vector<uint8_t>{7, 8, 9}));
#endif
  EXPECT_EQ(ReadFile(Scratch("\xE5\x9B\xB3.png")), (std::vector<uint8_t>{5, 6}));
  EXPECT_EQ(ReadFile(Scratch("neg.bmp")), std::vector<uint8_t>{});
  EXPECT_FALSE(Exists("a\\b.bmp"));
  EXPECT_FALSE(Exists("b.bmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator{}), 4);
}

#ifdef _WIN32
// Bytes that start no Shift-JIS character cannot become UTF-8 text: each becomes
// U+FFFD and its hex value, so that two such names still name two files, and no name that
// converts cleanly can be one of them.
TEST_F(ImagesTest, UnconvertibleShiftJisNamesStayApartOnWindows) {
  Bytes b;
  b.i32(3);
  b.str("a\x80.bmp").i32(1).u8(1);
  b.str("a\xA0.bmp").i32(1).u8(2);
  b.str("a\x81\x20.bmp").i32(1).u8(3);  // a lead byte whose second byte is a blank
  ReadSection(b, b.size());
  EXPECT_EQ(ReadFile(Scratch("a\uFFFD" "80.bmp")), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadFile(Scratch("a\uFFFD" "A0.bmp")), std::vector<uint8_t>{2});
  EXPECT_EQ(ReadFile(Scratch("a\uFFFD" "81 .bmp")), std::vector<uint8_t>{3});
}
#endif

TEST_F(ImagesTest, ASectionCutShortGivesAShorterFileAndNoError) {
  const auto data = Pattern(4500, 2);
  Bytes b;
  b.i32(1).str("cut.bmp").i32(5000).raw(data.data(), data.size());
  ReadSection(b, b.size());
  EXPECT_EQ(ReadFile(Scratch("cut.bmp")), data);
}

// Claims that the file cannot back reserve nothing: a count of 2^31 - 1 with one entry
// fails at the second name; a size of 2^31 - 1 with 10 bytes gives a 10-byte file.
TEST_F(ImagesTest, ClaimedCountsAndSizesAllocateNothing) {
  Bytes many;
  many.i32(0x7FFFFFFF).str("one.bmp").i32(1).u8(42);
  ArchiveReader in = ArchiveReader::FromMemory(many.data().data(), many.size());
  EXPECT_THROW(ReadBindImages(in, context_), IoError);
  EXPECT_EQ(context_.BindImages.size(), 2u) << "only the entries actually reached";
  EXPECT_EQ(ReadFile(Scratch("one.bmp")), std::vector<uint8_t>{42});

  Bytes big;
  big.i32(1).str("big.bmp").i32(0x7FFFFFFF).zeros(10);
  ReadSection(big, big.size());
  EXPECT_EQ(fs::file_size(Scratch("big.bmp")), 10u);
}

TEST_F(ImagesTest, AScratchFileReplacesALinkInsteadOfWritingThroughIt) {
  ScratchDir elsewhere;
  const std::string victim = elsewhere.file("victim");
  WriteFile(victim, {1, 2, 3});
  TESSALY_LINK_OR_SKIP(victim, Scratch("pic.bmp"));
  Bytes b;
  b.i32(1).str("pic.bmp").i32(2).bytes({9, 9});
  ReadSection(b, b.size());
  EXPECT_EQ(ReadFile(victim), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(fs::is_symlink(Scratch("pic.bmp")));
  EXPECT_EQ(ReadFile(Scratch("pic.bmp")), (std::vector<uint8_t>{9, 9}));
}

TEST_F(ImagesTest, AScratchFileThatCannotBeCreatedFailsTheLoad) {
  context_.TempFolder = dir_.file("no-such-folder") + "/";
  Bytes b;
  b.i32(1).str("pic.bmp").i32(2).bytes({9, 9});
  ArchiveReader in = ArchiveReader::FromMemory(b.data().data(), b.size());
  try {
    ReadBindImages(in, context_);
    FAIL() << "the load went on without its scratch file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_NE(std::string(e.what()).find("pic.bmp"), std::string::npos) << e.what();
  }
}

TEST_F(ImagesTest, DisabledImagesReadNothingAndKeepTheList) {
  context_.BindImages = {Image(JwwString::Sjis("kept.bmp"), 3)};
  context_.BindImagesEnabled = false;
  Bytes b;
  b.i32(1).str("x.bmp").i32(1).u8(0);
  ReadSection(b, 0);
  ASSERT_EQ(context_.BindImages.size(), 1u);
  EXPECT_EQ(context_.BindImages[0].Name, JwwString::Sjis("kept.bmp"));
  EXPECT_FALSE(Exists("x.bmp"));
}

// Through the whole entity part: a 6.00 drawing has no image section, so the list
// stays; a 7.00 drawing replaces it.
TEST_F(ImagesTest, OnlyDrawingsFromVersion700ReadTheImageSection) {
  for (int32_t version : {600, 700}) {
    context_.BindImages = {Image(JwwString::Sjis("kept.bmp"), 3)};
    Bytes part;
    part.u16(0).u16(0);  // no objects, no definitions
    if (version >= 700) part.i32(0);
    TJwwData doc = Document();
    doc.Header.Version = version;
    ArchiveReader in = ArchiveReader::FromMemory(part.data().data(), part.size());
    ReadEntities(doc, in);
    EXPECT_EQ(in.Offset(), part.size());
    EXPECT_EQ(doc.Context.BindImages.size(), version >= 700 ? 0u : 1u) << version;
  }
}

TEntJwwText Text(JwwString content) {
  TEntJwwText t;
  t.Attr.PenStyle = 1;
  t.Attr.PenColor = 1;
  t.Content = std::move(content);
  return t;
}

void AddText(TEntJwwEntityLists& lists, JwwString content) {
  lists.EditEntityOrder().push_back({kKindText, static_cast<int32_t>(lists.EditTexts().size())});
  lists.EditTexts().push_back(Text(std::move(content)));
}

// The image section a save writes; `kept`, when given, receives which entries of
// the list were written back.
std::vector<uint8_t> WrittenImages(const TJwwData& doc, std::vector<bool>* kept = nullptr) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  std::vector<bool> written = WriteBindImages(out, doc);
  out.Close();
  if (kept) *kept = written;
  return sink;
}

// References: "abc.bmp" (upper-cased, matches the first entry that begins with it,
// abc.bmp.gz, not the later abc.bmp); "PIC.PNG" from inside a definition; an empty
// reference; a wrong prefix; a reference to an image that had no data (and so never a
// scratch file). Not referred to: unused.bmp.
TEST_F(ImagesTest, SaveWritesBackTheReferredImagesFromTheirScratchFiles) {
  const auto gz = Pattern(5000, 3);
  const auto pic = Pattern(7, 4);
  WriteFile(Scratch("abc.bmp.gz"), gz);
  WriteFile(Scratch("abc.bmp"), {1});
  WriteFile(Scratch("unused.bmp"), {2});
  WriteFile(Scratch("pic.png"), pic);
  context_.BindImages = {Image(JwwString::Sjis("unused.bmp"), 1),
                          Image(JwwString::Sjis("abc.bmp.gz"), 3),  // the file has grown
                          Image(JwwString::Sjis("abc.bmp"), 1),
                          Image(JwwString::Sjis("pic.png"), 7),
                          Image(JwwString::Sjis("empty.bmp"), 0)};
  TJwwData doc = Document();
  doc.Header.Version = 700;
  AddText(doc, JwwString::Sjis("^@BM%temp%abc.bmp,100,50,0"));
  AddText(doc, JwwString::Sjis("^@BM%temp%,1"));
  AddText(doc, JwwString::Sjis("^@BM%TEMP%unused.bmp,1"));
  AddText(doc, JwwString::Sjis("^@BM%temp%empty.bmp,1"));
  TEntJwwBlockDef def;
  AddText(def.Lists(), JwwString::Sjis("^@BM%temp%PIC.PNG,1"));
  doc.BlockDefs.push_back(def);

  Bytes want;
  want.i32(2);
  want.str("abc.bmp.gz").i32(5000).raw(gz.data(), gz.size());
  want.str("pic.png").i32(7).raw(pic.data(), pic.size());
  std::vector<bool> kept;
  EXPECT_EQ(WrittenImages(doc, &kept), want.data());
  EXPECT_EQ(kept, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(ImagesTest, SaveComparesAcrossStringForms) {
  WriteFile(Scratch("\xE5\x9B\xB3.png"), {4, 5});
  WriteFile(Scratch("abc.bmp"), {6});
  context_.BindImages = {Image(JwwString::Utf16(u"\u56F3.png"), 2),
                          Image(JwwString::Sjis("abc.bmp"), 1)};
  TJwwData doc = Document();
  doc.Header.Version = 700;
  doc.Form = StringForm::Unicode;
  AddText(doc, JwwString::Sjis("^@BM%temp%\x90\x7D.png,1"));  // 図 in Shift-JIS
  AddText(doc, JwwString::Utf16(u"^@BM%temp%aBc,1"));
  Bytes want;
  want.i32(2).ustr(u"\u56F3.png").i32(2).bytes({4, 5}).ustr(u"abc.bmp").i32(1).u8(6);
  EXPECT_EQ(WrittenImages(doc), want.data());
}

TEST_F(ImagesTest, SaveWithImagesDisabledWritesACountOfZero) {
  WriteFile(Scratch("abc.bmp"), {1});
  context_.BindImages = {Image(JwwString::Sjis("abc.bmp"), 1)};
  context_.BindImagesEnabled = false;
  TJwwData doc = Document();
  AddText(doc, JwwString::Sjis("^@BM%temp%abc.bmp,1"));
  std::vector<bool> kept;
  EXPECT_EQ(WrittenImages(doc, &kept), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(kept, std::vector<bool>{false});
}

// An image that a text keeps must be written back: when its scratch file is gone, or
// is no longer a plain file of ours (a folder, or a link, which is never read
// through), the save fails, names the image and says why, and the drawing on disk
// stays as it was.
TEST_F(ImagesTest, SaveFailsWhenAKeptImageCannotBeWrittenBack) {
  ScratchDir elsewhere;
  WriteFile(elsewhere.file("secret"), {1, 2, 3});
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"gone", [](const std::string&) {}, "No such file or directory"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
  };
  if (test::MakeLink(elsewhere.file("secret"), elsewhere.file("probe"))) {
    cases.push_back({"a link", [&](const std::string& p) { fs::create_symlink(elsewhere.file("secret"), p); },
                     std::strerror(ELOOP)});
  }
  const std::string path = dir_.file("drawing.jww");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch("kept.bmp"));
    WriteFile(Scratch("other.bmp"), {4});
    c.spoil(Scratch("kept.bmp"));
    context_.BindImages = {Image(JwwString::Sjis("other.bmp"), 1),
                            Image(JwwString::Sjis("kept.bmp"), 3)};
    TJwwData doc = Document();
    doc.SizeTables();
    doc.Header.Version = 700;
    AddText(doc, JwwString::Sjis("^@BM%temp%other.bmp,1"));
    AddText(doc, JwwString::Sjis("^@BM%temp%kept.bmp,1"));
    WriteFile(path, {1, 2, 3, 4});

    EXPECT_FALSE(doc.Save(path, 700));
    EXPECT_NE(doc.LastError().find("kept.bmp"), std::string::npos) << doc.LastError();
    EXPECT_NE(doc.LastError().find(c.reason), std::string::npos) << doc.LastError();
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{1, 2, 3, 4}));
  }
  EXPECT_EQ(ReadFile(elsewhere.file("secret")), (std::vector<uint8_t>{1, 2, 3}));
}

// A write into the scratch folder that the system refuses (here: beyond the file
// size limit of the process, which stands in for a full disk without needing a small
// file system) fails the load, names the image and gives the system's reason, and
// leaves no partial scratch file. The same code path handles ENOSPC; what this test
// does not show is the message text of a real full disk.
TEST_F(ImagesTest, AnImageThatCannotBeWrittenToItsScratchFileFailsTheLoad) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit per process";
#else
  const auto big = Pattern(5000, 6);
  Bytes b;
  b.i32(2).str("small.bmp").i32(3).bytes({1, 2, 3});
  b.str("big.bmp").i32(5000).raw(big.data(), big.size());
  ArchiveReader in = ArchiveReader::FromMemory(b.data().data(), b.size());

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  int code = 0;
  try {
    ReadBindImages(in, context_);
  } catch (const IoError& e) {
    message = e.what();
    code = e.Code();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(code, EFBIG);
  EXPECT_NE(message.find("image 2 (big.bmp)"), std::string::npos) << message;
  EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
  EXPECT_FALSE(Exists("big.bmp")) << "a partial scratch file stays behind";
  EXPECT_EQ(ReadFile(Scratch("small.bmp")), (std::vector<uint8_t>{1, 2, 3}));
#endif
}

// Through a whole load: a 7.00 drawing whose image cannot be extracted does not load,
// and says which image and why.
TEST_F(ImagesTest, ALoadWhoseImageCannotBeExtractedFails) {
  context_.TempFolder = dir_.file("no-such-folder") + "/";
  DrawingBytes d(700, StringForm::ShiftJis);
  d.Header(test::BlankHeaderValues()).Count(0).Count(0).Images({{"pic.bmp", "data"}});
  const std::string path = dir_.file("drawing.jww");
  WriteFile(path, d.Data());
  TJwwData doc = Document();
  EXPECT_FALSE(doc.Load(path));
  EXPECT_NE(doc.LastError().find("image 1 (pic.bmp)"), std::string::npos) << doc.LastError();
  EXPECT_NE(doc.LastError().find("No such file or directory"), std::string::npos)
      << doc.LastError();
}

TEST_F(ImagesTest, LoadAndSaveGiveBackTheSameBytes) {
  const auto data = Pattern(5000, 5);
  Bytes section;
  section.i32(1).str("round.bmp").i32(5000).raw(data.data(), data.size());
  ReadSection(section, section.size());
  TJwwData doc = Document();
  AddText(doc, JwwString::Sjis("^@BM%temp%round.bmp,1"));
  EXPECT_EQ(WrittenImages(doc), section.data());
}

// Entries a.bmp.gz and b.bmp: the first pass deletes a.bmp.gz, the second a.bmp (the
// name without ".gz") and b.bmp. Files of no entry, and the target of an unusable
// name, stay.
TEST_F(ImagesTest, DeletionRemovesTheScratchFilesAndTheirUnpackedForms) {
  ScratchDir elsewhere;
  WriteFile(elsewhere.file("outside.bmp"), {1});
  for (const char* name : {"a.bmp.gz", "a.bmp", "b.bmp", "c.bmp", "D.GZ", "D"}) {
    WriteFile(Scratch(name), {1});
  }
  context_.BindImages = {Image(JwwString::Sjis("a.bmp.gz")), Image(JwwString::Sjis("b.bmp")),
                          Image(JwwString::Sjis("missing.bmp")), Image(JwwString::Sjis("D.GZ")),
                          Image(JwwString::Sjis("../" + elsewhere.path().filename().string() +
                                                "/outside.bmp")),
                          Image(JwwString::Sjis(".gz"))};
  DeleteBindImageFiles(context_);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"c.bmp"});
  EXPECT_TRUE(fs::exists(elsewhere.file("outside.bmp")));
  EXPECT_EQ(context_.BindImages.size(), 6u) << "deleting files leaves the list alone";
  ClearBindImages(context_);
  EXPECT_TRUE(context_.BindImages.empty());
}

}  // namespace
}  // namespace tessaly
