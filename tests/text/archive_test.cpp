#include "text/archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/bytebuilder.h"
#include "support/testfiles.h"

namespace tessaly {
namespace {

using test::Bytes;
using ::testing::HasSubstr;

constexpr size_t kWindow = 1 << 16;  // the reader's buffer size
// The writer's: a file that fills several goes out through its own thread.
constexpr size_t kWriterBuffer = 1 << 18;

// Byte i of a pattern that does not repeat with the buffer size.
uint8_t PatternByte(uint64_t i) { return static_cast<uint8_t>((i * 7 + i / 251) % 253); }

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) out[i] = PatternByte(i);
  return out;
}

void ExpectPattern(const std::vector<uint8_t>& got, uint64_t from) {
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], PatternByte(from + i)) << "byte " << i << " of a read at " << from;
  }
}

TEST(ArchiveReader, ReadsScalarsLittleEndianAndCountsBytes) {
  Bytes b;
  b.bytes({0x7F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF});
  b.bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F});  // 1.5
  ArchiveReader in = ArchiveReader::FromMemory(b.data().data(), b.size());
  EXPECT_EQ(in.Size(), 19u);
  EXPECT_EQ(in.U8("a"), 0x7F);
  EXPECT_EQ(in.U16("a"), 0x1234);
  EXPECT_EQ(in.U32("a"), 0x12345678u);
  EXPECT_EQ(in.I32("a"), -2);
  EXPECT_EQ(in.Offset(), 11u);
  EXPECT_EQ(in.F64("a"), 1.5);
  EXPECT_EQ(in.Offset(), 19u);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveReader, ShortReadNamesOffsetAndWhatAndTakesTheRest) {
  Bytes b;
  b.u32(7).bytes({1, 2, 3});
  ArchiveReader in = ArchiveReader::FromMemory(b.data().data(), b.size());
  in.U32("the count");
  try {
    in.U32("the name of layer 37");
    FAIL() << "a 4-byte read from 3 bytes succeeded";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_EQ(e.Offset(), 4u);
    EXPECT_STREQ(e.what(),
                 "unexpected end of file at offset 0x4 while reading the name of layer 37");
  }
  // Like a read from a cut file, the failed read took what was left: the next read
  // meets the end too, instead of taking the broken field's bytes for the next one.
  EXPECT_EQ(in.Offset(), 7u);
  EXPECT_THROW(in.U8("x"), IoError);
}

TEST(ArchiveReader, SkipAndReadUpToStopAtTheEnd) {
  std::vector<uint8_t> data = Pattern(10);
  ArchiveReader in = ArchiveReader::FromMemory(data.data(), data.size());
  in.Skip(3, "gap");
  EXPECT_EQ(in.Offset(), 3u);
  std::vector<uint8_t> got(20);
  EXPECT_EQ(in.ReadUpTo(got.data(), got.size()), 7u);
  got.resize(7);
  ExpectPattern(got, 3);
  EXPECT_EQ(in.ReadUpTo(got.data(), 1), 0u);

  ArchiveReader again = ArchiveReader::FromMemory(data.data(), data.size());
  again.Skip(3, "gap");
  EXPECT_THROW(again.Skip(8, "gap"), IoError);
  EXPECT_EQ(again.Offset(), 10u) << "a skip past the end takes the rest";
}

// A real file larger than the buffer: reads that straddle the buffer's edge, a skip
// within the buffer and a skip past it, and the exact end.
TEST(ArchiveReader, FileReadsAcrossBufferEdges) {
  test::ScratchDir dir;
  const size_t size = 3 * kWindow + 123;
  test::WriteFile(dir.file("big.bin"), Pattern(size));
  ArchiveReader in = ArchiveReader::OpenFile(dir.file("big.bin"));
  ASSERT_EQ(in.Size(), size);

  std::vector<uint8_t> head(kWindow - 2);
  in.Read(head.data(), head.size(), "head");
  ExpectPattern(head, 0);
  uint32_t straddling = in.U32("straddling word");  // bytes 0xfffe..0x10001
  uint32_t expected = 0;
  for (int i = 3; i >= 0; --i) expected = (expected << 8) | PatternByte(kWindow - 2 + i);
  EXPECT_EQ(straddling, expected);
  EXPECT_EQ(in.Offset(), kWindow + 2);

  in.Skip(10, "small gap");  // inside the buffer
  EXPECT_EQ(in.U8("x"), PatternByte(kWindow + 12));
  in.Skip(kWindow + 5, "large gap");  // beyond it
  uint64_t at = 2 * kWindow + 18;
  ASSERT_EQ(in.Offset(), at);
  EXPECT_EQ(in.U8("x"), PatternByte(at));

  std::vector<uint8_t> rest(size - at - 1);
  in.Read(rest.data(), rest.size(), "the rest");  // crosses the last edge
  ExpectPattern(rest, at + 1);
  EXPECT_EQ(in.Remaining(), 0u);
  try {
    in.U8("the trailer");
    FAIL() << "read past the end succeeded";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Offset(), size);
    EXPECT_THAT(e.what(), HasSubstr("offset 0x3007b while reading the trailer"));
  }
}

TEST(ArchiveReader, ReadUpToFromFileCrossesEdges) {
  test::ScratchDir dir;
  const size_t size = kWindow + 100;
  test::WriteFile(dir.file("f.bin"), Pattern(size));
  ArchiveReader in = ArchiveReader::OpenFile(dir.file("f.bin"));
  in.Skip(50, "x");
  std::vector<uint8_t> got(2 * kWindow);
  ASSERT_EQ(in.ReadUpTo(got.data(), got.size()), size - 50);
  got.resize(size - 50);
  ExpectPattern(got, 50);
}

// A read larger than the buffer, after the buffer was filled: the window's bytes
// first, the rest straight from the file; the position is right afterwards.
TEST(ArchiveReader, ALargeReadTakesTheWindowThenTheFile) {
  test::ScratchDir dir;
  const size_t size = 5 * kWindow + 7;
  test::WriteFile(dir.file("f.bin"), Pattern(size));
  ArchiveReader in = ArchiveReader::OpenFile(dir.file("f.bin"));
  EXPECT_EQ(in.U8("first"), PatternByte(0));
  std::vector<uint8_t> rest(size - 1);
  in.Read(rest.data(), rest.size(), "the rest");
  ExpectPattern(rest, 1);
  EXPECT_EQ(in.Offset(), size);
  EXPECT_THROW(in.U8("the trailer"), IoError);
}

// Reading into memory that is filled as the reading goes: the reader starts at the
// beginning with the bytes read before in place, reads, skips and fills ahead across
// the chunks it reads, and leaves the whole file in the memory. A file of 8 MB or more
// is read by a thread of its own.
TEST(ArchiveReader, FillingMemoryLeavesTheWholeFileInIt) {
  constexpr size_t kChunk = size_t{1} << 18;  // what a reader filling memory reads at once
  for (size_t size : {9 * kChunk + kChunk / 2 + 123, 40 * kChunk + 77}) {
    SCOPED_TRACE("a file of " + std::to_string(size) + " bytes");
    test::ScratchDir dir;
    test::WriteFile(dir.file("big.bin"), Pattern(size));
    ArchiveReader file = ArchiveReader::OpenFile(dir.file("big.bin"));
    std::vector<uint8_t> memory(size);
    ASSERT_EQ(file.ReadUpTo(memory.data(), 8), 8u);  // as a load reads the signature

    ArchiveReader in = ArchiveReader::FillingMemory(std::move(file), memory.data());
    EXPECT_EQ(in.Offset(), 0u);
    EXPECT_EQ(in.Size(), size);
    EXPECT_EQ(in.U32("the head"), uint32_t{PatternByte(0)} | uint32_t{PatternByte(1)} << 8 |
                                      uint32_t{PatternByte(2)} << 16 |
                                      uint32_t{PatternByte(3)} << 24);

    in.Skip(kChunk + 1000, "a gap past the first chunk");
    const uint64_t edge = 2 * kChunk - 2;  // a word across the second chunk's end
    in.Skip(edge - in.Offset(), "up to the edge");
    uint32_t expected = 0;
    for (int i = 3; i >= 0; --i) expected = (expected << 8) | PatternByte(edge + i);
    EXPECT_EQ(in.U32("a word across the edge"), expected);

    in.FillAhead(100);
    EXPECT_GE(in.Buffered(), 100u);
    in.FillRest();
    EXPECT_EQ(in.Offset() + in.Buffered(), size);
    ExpectPattern(memory, 0);

    in.Skip(in.Remaining(), "to the end");
    try {
      in.U8("the trailer");
      FAIL() << "read past the end succeeded";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Offset(), size);
    }
  }
}

// A reader filling memory that is given up early (a drawing found damaged at its
// start) stops reading and closes the file without waiting for the rest.
TEST(ArchiveReader, FillingMemoryCanBeGivenUpEarly) {
  test::ScratchDir dir;
  const size_t size = size_t{32} << 20;
  test::WriteFile(dir.file("big.bin"), Pattern(size));
  std::vector<uint8_t> memory(size);
  {
    ArchiveReader file = ArchiveReader::OpenFile(dir.file("big.bin"));
    ASSERT_EQ(file.ReadUpTo(memory.data(), 8), 8u);
    ArchiveReader in = ArchiveReader::FillingMemory(std::move(file), memory.data());
    EXPECT_EQ(in.U8("the first byte"), PatternByte(0));
    ArchiveReader moved = std::move(in);
    EXPECT_EQ(moved.U8("the second byte"), PatternByte(1));
  }
  // What was read before it stopped is the file's.
  ExpectPattern(std::vector<uint8_t>(memory.begin(), memory.begin() + 1024), 0);
}

TEST(ArchiveReader, FileThatCannotBeOpenedGivesErrno) {
  test::ScratchDir dir;
  std::string missing = dir.file("no-such.jww");
  try {
    ArchiveReader::OpenFile(missing);
    FAIL() << "opened a missing file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_THAT(e.what(), HasSubstr(missing));
  }
  try {
    ArchiveReader::OpenFile(dir.path().string());
    FAIL() << "opened a folder";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), EISDIR);
  }
}

// A FIFO would make the open wait for a writer that never comes; a device is not a
// drawing either. Both are refused at once. (Windows has no FIFOs in the file system;
// its devices answer to reserved names, in any folder.)
TEST(ArchiveReader, WhatIsNotARegularFileIsRefusedAtOnce) {
  test::ScratchDir dir;
#ifdef _WIN32
  const std::vector<std::string> paths = {"NUL", dir.file("NUL")};
#else
  ASSERT_EQ(::mkfifo(dir.file("pipe.jww").c_str(), 0600), 0);
  const std::vector<std::string> paths = {dir.file("pipe.jww"), "/dev/null"};
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    try {
      ArchiveReader::OpenFile(path);
      FAIL() << "opened " << path;
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code(), EINVAL);
      EXPECT_EQ(std::string(e.what()), "cannot open " + path + ": not a regular file");
    }
  }
}

TEST(ArchiveReader, AFileRemembersWhatItWasWhenOpened) {
  test::ScratchDir dir;
  test::WriteFile(dir.file("f.bin"), Pattern(300));
  ArchiveReader in = ArchiveReader::OpenFile(dir.file("f.bin"));
  ASSERT_TRUE(in.Stamp().has_value());
  EXPECT_EQ(in.Stamp(), StampOfPath(dir.file("f.bin")));
  EXPECT_EQ(in.Stamp()->Size, 300);
  EXPECT_FALSE(ArchiveReader::FromMemory("ab", 2).Stamp().has_value());
}

TEST(ArchiveWriter, WritesScalarsLittleEndian) {
  std::vector<uint8_t> sink;
  {
    ArchiveWriter out = ArchiveWriter::ToMemory(sink);
    out.U8(0x7F, "a");
    out.U16(0x1234, "a");
    out.U32(0x12345678u, "a");
    out.I32(-2, "a");
    out.F64(1.5, "a");
    EXPECT_EQ(out.Offset(), 19u);
    out.Close();
  }
  Bytes b;
  b.bytes({0x7F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF});
  b.bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F});
  EXPECT_EQ(sink, b.data());
}

// Pieces of awkward sizes, some larger than the buffer, land in order; an existing
// longer file is emptied first.
TEST(ArchiveWriter, FileReceivesExactlyTheBytesAcrossBufferEdges) {
  test::ScratchDir dir;
  std::string path = dir.file("out.bin");
  test::WriteFile(path, std::vector<uint8_t>(5 * kWriterBuffer, 0xEE));
  const std::vector<uint8_t> data = Pattern(3 * kWriterBuffer + 77);
  ArchiveWriter out = ArchiveWriter::CreateFile(path);
  const size_t pieces[] = {1, kWriterBuffer - 2, 3, 2 * kWriterBuffer + 5, 0};
  size_t done = 0;
  for (size_t n : pieces) {
    out.Write(data.data() + done, n, "piece");
    done += n;
    EXPECT_EQ(out.Offset(), done);
  }
  out.Write(data.data() + done, data.size() - done, "tail");
  out.Close();
  EXPECT_EQ(test::ReadFile(path), data);
  EXPECT_THROW(out.U8(1, "after close"), IoError);
}

// A description is words only in the message: a text, or a text, a number and a
// tail; one that says "reading" or "writing" itself is taken as it is.
TEST(ArchiveDescriptions, TheMessageSaysWhatWasReadOrWritten) {
  struct Case {
    What what;
    const char* reading;
    const char* writing;
  };
  const Case cases[] = {
      {"the memo", " while reading the memo", " while writing the memo"},
      {What("the name of layer ", 37), " while reading the name of layer 37",
       " while writing the name of layer 37"},
      {What("the pen colour print table (pen ", 3, ")"),
       " while reading the pen colour print table (pen 3)",
       " while writing the pen colour print table (pen 3)"},
      {What("the name of image ", -2), " while reading the name of image -2",
       " while writing the name of image -2"},
      {"reading a whole file", " while reading a whole file", " while reading a whole file"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    const uint8_t two[2] = {1, 2};
    ArchiveReader in = ArchiveReader::FromMemory(two, sizeof two);
    in.U8("the first byte");
    try {
      in.U16(c.what);
      ADD_FAILURE() << "a 2-byte read from 1 byte succeeded";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("unexpected end of file at offset 0x1") + c.reading);
    }
    std::vector<uint8_t> sink;
    ArchiveWriter out = ArchiveWriter::ToMemory(sink);
    out.FailAfter(0);
    try {
      out.U8(7, c.what);
      ADD_FAILURE() << "a write beyond the limit succeeded";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(std::strerror(ENOSPC)) + " at offset 0x0" + c.writing);
    }
  }
}

TEST(ArchiveWriter, FailAfterActsAsAFullDisk) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  out.FailAfter(10);
  out.U32(1, "x");
  out.U32(2, "x");
  try {
    out.U32(3, "the layer names");
    FAIL() << "write beyond the limit succeeded";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), ENOSPC);
    EXPECT_EQ(e.Offset(), 8u);
    EXPECT_THAT(e.what(), HasSubstr("at offset 0x8 while writing the layer names"));
  }
  out.U16(4, "fits exactly");
  EXPECT_THROW(out.U8(5, "one too many"), IoError);
  out.Close();
  EXPECT_EQ(sink, Bytes().u32(1).u32(2).u16(4).data());
}

#ifndef _WIN32
// What the reading end of a pipe receives, read slowly (a pause after each read) by
// a thread of its own: a writer into it runs ahead of the system taking its bytes.
class SlowPipe {
 public:
  SlowPipe() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    write_end_ = fds[1];
    reader_ = std::thread([this, read_end = fds[0]] {
      uint8_t chunk[1 << 16];
      for (long n; (n = ::read(read_end, chunk, sizeof chunk)) > 0;) {
        received_.insert(received_.end(), chunk, chunk + n);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      ::close(read_end);
    });
  }
  // The writing end, for ArchiveWriter::AdoptDescriptor (which closes it).
  int WriteEnd() const { return write_end_; }
  // Everything received once the writing end is closed.
  std::vector<uint8_t> Received() {
    reader_.join();
    return std::move(received_);
  }

 private:
  int write_end_ = -1;
  std::vector<uint8_t> received_;
  std::thread reader_;
};
#endif

// Many buffers' worth of bytes, in small writes that fill the buffers while earlier
// ones are still on their way, in runs larger than a buffer (written at once, after
// what went before) and in runs that outlast the writer (taken from where they lie,
// after what went before): every byte lands once and in order, into a file as into a
// pipe that takes them slowly, and Offset counts what was given.
TEST(ArchiveWriter, ManyBuffersOfBytesLandInOrderHoweverSlowlyTheyAreTaken) {
#ifdef _WIN32
  GTEST_SKIP() << "the slow reader is a POSIX pipe";
#else
  // Stretches of the data, each written in writes of `step` bytes (0: in one write),
  // through WriteLasting when `lasting`.
  struct Stretch {
    size_t bytes, step;
    bool lasting = false;
  };
  const Stretch stretches[] = {
      {6 * kWriterBuffer + 5, 1000},      {2 * kWriterBuffer + 9, 0},
      {3, 0},                             {5 * kWriterBuffer + 77, 999},
      {3 * kWriterBuffer + 11, 0, true},  {kWriterBuffer, 0},
      {kWriterBuffer - 80, 0},            {kWriterBuffer / 3, 0, true},
      {2 * kWriterBuffer + 1, 0, true},   {kWriterBuffer + 5, 0, true},
      {kWriterBuffer / 2, 1000}};
  size_t total = 0;
  for (const Stretch& s : stretches) total += s.bytes;
  const std::vector<uint8_t> data = Pattern(total);
  auto write_all = [&](ArchiveWriter& out) {
    size_t done = 0;
    for (const Stretch& s : stretches) {
      for (const size_t end = done + s.bytes; done < end;) {
        const size_t n = s.step ? std::min(s.step, end - done) : s.bytes;
        if (s.lasting) {
          out.WriteLasting(data.data() + done, n, "piece");
        } else {
          out.Write(data.data() + done, n, "piece");
        }
        done += n;
        ASSERT_EQ(out.Offset(), done);
      }
    }
    out.Close();
  };
  {
    SCOPED_TRACE("a file");
    test::ScratchDir dir;
    const std::string path = dir.file("out.bin");
    ArchiveWriter out = ArchiveWriter::CreateFile(path);
    write_all(out);
    const std::vector<uint8_t> got = test::ReadFile(path);
    ASSERT_EQ(got.size(), data.size());
    ExpectPattern(got, 0);
  }
  {
    SCOPED_TRACE("a pipe read slowly");
    SlowPipe pipe;
    ArchiveWriter out = ArchiveWriter::AdoptDescriptor(pipe.WriteEnd());
    write_all(out);
    const std::vector<uint8_t> got = pipe.Received();
    ASSERT_EQ(got.size(), data.size());
    ExpectPattern(got, 0);
  }
#endif
}

// A file synced halfway, after more than one write-back stretch (8 MiB) went through
// the writer's threads, takes what follows, through new ones, after it and in order.
TEST(ArchiveWriter, WritesAfterASyncFollowTheSyncedBytes) {
  constexpr size_t kSynced = 9 << 20;
  struct Stretch {
    size_t bytes;
    bool lasting;
  };
  const Stretch after[] = {
      {3 * kWriterBuffer + 1, false}, {kWriterBuffer / 2 + 3, true}, {2 * kWriterBuffer, false}};
  size_t total = kSynced;
  for (const Stretch& s : after) total += s.bytes;
  const std::vector<uint8_t> data = Pattern(total);
  test::ScratchDir dir;
  const std::string path = dir.file("out.bin");
  ArchiveWriter out = ArchiveWriter::CreateFile(path);
  out.Write(data.data(), 5, "head");
  out.WriteLasting(data.data() + 5, kSynced - 5, "run");
  out.Sync();
  EXPECT_EQ(test::ReadFile(path).size(), kSynced);
  size_t done = kSynced;
  for (const Stretch& s : after) {
    for (const size_t end = done + s.bytes; done < end;) {
      const size_t n = s.lasting ? s.bytes : std::min<size_t>(1000, end - done);
      if (s.lasting) {
        out.WriteLasting(data.data() + done, n, "run");
      } else {
        out.Write(data.data() + done, n, "piece");
      }
      done += n;
    }
  }
  out.Close();
  const std::vector<uint8_t> got = test::ReadFile(path);
  ASSERT_EQ(got.size(), data.size());
  ExpectPattern(got, 0);
}

// Below the process's file size limit, which stands in for a full disk: a write
// refused on the writer's own thread still fails the save, with the system's reason
// and the offset at which the file stopped, and nothing written after it follows.
TEST(ArchiveWriter, AWriteRefusedWhileEarlierBuffersAreOnTheirWayFailsTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit per process";
#else
  test::ScratchDir dir;
  const std::string path = dir.file("out.bin");
  const std::vector<uint8_t> data = Pattern(16 * kWriterBuffer);
  constexpr rlim_t kLimit = 3 * kWriterBuffer + 4096 + 17;  // 0xc1011
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = kLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = 0;
  uint64_t offset = 0;
  std::string message;
  size_t given = 0;
  try {
    ArchiveWriter out = ArchiveWriter::CreateFile(path);
    for (; given < data.size(); given += 1000) {
      out.Write(data.data() + given, std::min<size_t>(1000, data.size() - given), "piece");
    }
    out.Close();
  } catch (const IoError& e) {
    code = e.Code();
    offset = e.Offset();
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(code, EFBIG);
  EXPECT_EQ(offset, kLimit);
  EXPECT_THAT(message, HasSubstr(std::strerror(EFBIG) + std::string(" at offset 0xc1011 while writing")));
  EXPECT_LT(given, data.size()) << "the failure came only at the end";
  const std::vector<uint8_t> got = test::ReadFile(path);
  EXPECT_EQ(got.size(), kLimit);
  ExpectPattern(got, 0);
#endif
}

TEST(ArchiveWriter, FileThatCannotBeCreatedGivesErrno) {
  test::ScratchDir dir;
  std::string path = dir.file("missing-folder/out.jww");
  try {
    ArchiveWriter::CreateFile(path);
    FAIL() << "created a file in a missing folder";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_THAT(e.what(), HasSubstr(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tessaly
