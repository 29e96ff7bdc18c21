// Drawings load, count and save on several threads at once with nothing shared: what
// each thread gets equals what the same work gives done alone. `make test-tsan` runs
// this suite under ThreadSanitizer, which reports any access that two threads make
// to the same memory without ordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jww/convertbatch.h"
#include "jww/jwwunit.h"
#include "jww/setrun.h"
#include "support/drawingbytes.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// What one drawing gives. The pens differ per drawing (`pen`): lines of user colours
// and line types saved for 3.51 carry them, so a save that took another drawing's
// pens would show.
struct Outcome {
  std::string error;  // of the load or a save; empty when all went well
  SlotUsage usage;
  size_t images = 0;
  std::vector<uint8_t> saved;      // at the drawing's own version
  std::vector<uint8_t> saved_351;  // with SXF pens replaced
  std::vector<uint8_t> images_bytes;  // the extracted images, in name order

  bool operator==(const Outcome& o) const {
    return error == o.error && usage.Colors == o.usage.Colors &&
           usage.LineTypes == o.usage.LineTypes && images == o.images && saved == o.saved &&
           saved_351 == o.saved_351 && images_bytes == o.images_bytes;
  }
};

// The bytes of every file in `folder`, in the order of their names.
std::vector<uint8_t> FolderBytes(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<uint8_t> bytes;
  for (const fs::path& file : files) {
    const std::vector<uint8_t> more = ReadFile(Utf8OfPath(file));
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  return bytes;
}

// Loads, counts and saves `drawing` twice, with every file of its own in `work`.
Outcome Process(const std::string& drawing, const fs::path& work, int pen) {
  fs::create_directories(work / "images");
  TJwwData doc = DocumentWithImagesIn(Utf8OfPath(work / "images") + "/");
  doc.Context.DefaultPenColor = static_cast<uint16_t>(pen);
  doc.Context.DefaultPenStyle = static_cast<uint8_t>(pen);
  Outcome out;
  const std::string saved = Utf8OfPath(work / "saved.jww");
  const std::string saved_351 = Utf8OfPath(work / "saved-351.jww");
  if (!doc.Load(drawing) || !doc.Save(saved, doc.Header.Version) || !doc.Save(saved_351, 351)) {
    out.error = doc.LastError();
    return out;
  }
  out.usage = doc.AllSlotUsage();
  out.images = doc.Context.BindImages.size();
  out.saved = ReadFile(saved);
  out.saved_351 = ReadFile(saved_351);
  out.images_bytes = FolderBytes(work / "images");
  ReleaseBindImages(doc.Context);
  return out;
}

// Small drawings of several versions and string forms, two with an image each, and
// the shared samples when they are there.
std::vector<std::string> WriteDrawings(const ScratchDir& dir) {
  std::vector<SlotDrawing> made(4);
  made[0].version = 420;
  made[1].version = 600;
  made[3].form = StringForm::Unicode;
  for (size_t i = 0; i < made.size(); ++i) {
    SlotDrawing& d = made[i];
    const auto seed = static_cast<int32_t>(i + 1);
    d.values = SlotHeaderValues("t" + std::to_string(i), seed, d.form);
    d.lines = {Attr{0, 1, static_cast<uint16_t>(117 + i)}, Attr{0, 47, 1},
               Attr{0, static_cast<uint8_t>(48 + i), static_cast<uint16_t>(200 + i)}};
    d.texts = {"plain"};
    if (d.version >= 700) {
      d.texts.push_back("^@BM%temp%pic.bmp,100,50,0,0,1,0");
      d.images = {{"pic.bmp", std::string(3000 + 100 * i, static_cast<char>('a' + i))}};
    }
  }
  std::vector<std::string> paths;
  for (size_t i = 0; i < made.size(); ++i) {
    paths.push_back(dir.file("drawing" + std::to_string(i) + ".jww"));
    WriteFile(paths.back(), SlotDrawingBytes(made[i]));
  }
  for (const fs::path& sample : SampleDrawings()) paths.push_back(Utf8OfPath(sample));
  return paths;
}

TEST(Parallel, DrawingsLoadCountAndSaveOnSeveralThreadsAsTheyDoAlone) {
  ScratchDir dir;
  const std::vector<std::string> drawings = WriteDrawings(dir);
  auto pen_of = [](size_t drawing) { return static_cast<int>(2 + drawing % 8); };
  std::vector<Outcome> alone;
  for (size_t d = 0; d < drawings.size(); ++d) {
    alone.push_back(Process(drawings[d], dir.path() / ("alone-" + std::to_string(d)), pen_of(d)));
    ASSERT_EQ(alone.back().error, "") << drawings[d];
  }
  ASSERT_GT(alone[2].images, 0u) << "an image is extracted";

  // Every thread takes the drawings in its own order, several times over.
  constexpr size_t kThreads = 4;
  constexpr size_t kRounds = 3;
  std::vector<std::vector<Outcome>> got(kThreads);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t r = 0; r < kRounds; ++r) {
        for (size_t k = 0; k < drawings.size(); ++k) {
          const size_t d = (k + t) % drawings.size();
          const std::string work = "t" + std::to_string(t) + "-r" + std::to_string(r) + "-d" +
                                   std::to_string(d);
          got[t].push_back(Process(drawings[d], dir.path() / work, pen_of(d)));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (size_t t = 0; t < kThreads; ++t) {
    ASSERT_EQ(got[t].size(), kRounds * drawings.size());
    for (size_t i = 0; i < got[t].size(); ++i) {
      const size_t d = (i % drawings.size() + t) % drawings.size();
      EXPECT_TRUE(got[t][i] == alone[d])
          << "thread " << t << ", " << drawings[d] << ": " << got[t][i].error;
    }
  }
}

// A drawing of 8 MB or more is read by a thread of its own while the load scans what
// has arrived: every record is there as written, and a cut copy fails where its
// bytes end, as it does when it is read on one thread.
TEST(Parallel, ALargeDrawingReadOnAThreadOfItsOwnLoadsWhole) {
  ScratchDir dir;
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  constexpr uint32_t kLines = 200000;  // 47 bytes each with their class reference
  d.Count(kLines);
  for (uint32_t i = 0; i < kLines; ++i) d.Line({}, i, 0, i, -static_cast<double>(i));
  d.Count(0);
  const std::vector<uint8_t> bytes = d.Data();
  ASSERT_GT(bytes.size(), size_t{8} << 20);
  const std::string path = dir.file("large.jww");
  WriteFile(path, bytes);
  TJwwData doc;
  ASSERT_TRUE(doc.Load(path)) << doc.LastError();
  ASSERT_EQ(doc.Lines().size(), kLines);
  for (uint32_t i = 0; i < kLines; ++i) {
    ASSERT_EQ(doc.Lines()[i].StartX, static_cast<double>(i)) << "line " << i;
    ASSERT_EQ(doc.Lines()[i].EndY, -static_cast<double>(i)) << "line " << i;
  }

  const std::string cut = dir.file("cut.jww");
  WriteFile(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9'000'001));
  TJwwData damaged;
  EXPECT_FALSE(damaged.Load(cut));
  EXPECT_NE(damaged.LastError().find("unexpected end of file"), std::string::npos)
      << damaged.LastError();
}

// A drawing of many records of every kind that the threads below share.
std::string WriteSharedDrawing(const ScratchDir& dir) {
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  constexpr uint32_t kEach = 500;
  d.Count(5 * kEach);
  for (uint32_t i = 0; i < kEach; ++i) {
    const auto color = static_cast<uint16_t>(117 + i % 240);
    d.Line({.color = color}, i, 0, i, 1)
        .Arc({.color = color}, i, 0, 1)
        .Point({.style = 100}, i, 1, i % 2, 47 + i % 16)
        .Text({.color = color}, 48 + i % 10, "t" + std::to_string(i))
        .Solid({.color = color});
  }
  d.Count(0);
  const std::string path = dir.file("shared.jww");
  WriteFile(path, d.Data());
  return path;
}

// The window paints a drawing on one thread while another counts it: the records of
// a kind are decoded once, by whichever thread asks first, and every thread sees
// them whole.
TEST(Parallel, ThreadsAskingForTheSameRecordsAtOnceSeeThemDecodedOnce) {
  ScratchDir dir;
  const std::string path = WriteSharedDrawing(dir);
  TJwwData alone;
  ASSERT_TRUE(alone.Load(path)) << alone.LastError();
  const SlotUsage expected = alone.AllSlotUsage();
  const std::vector<TEntJwwText> texts = alone.Texts();
  const size_t lines = alone.Lines().size();

  for (int round = 0; round < 10; ++round) {
    TJwwData doc;
    ASSERT_TRUE(doc.Load(path)) << doc.LastError();
    std::vector<SlotUsage> usage(4);
    std::vector<const TEntJwwText*> first_text(4, nullptr);
    std::vector<size_t> line_counts(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        // Two threads count first (from the file or the records, as it happens),
        // two ask for the records first.
        if (t % 2 == 0) usage[t] = doc.AllSlotUsage();
        first_text[t] = doc.Texts().data();
        line_counts[t] = doc.Lines().size();
        if (t % 2 == 1) usage[t] = doc.AllSlotUsage();
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < 4; ++t) {
      EXPECT_EQ(usage[t].Colors, expected.Colors) << "thread " << t;
      EXPECT_EQ(usage[t].LineTypes, expected.LineTypes) << "thread " << t;
      EXPECT_EQ(first_text[t], first_text[0]) << "one decoding, seen by every thread";
      EXPECT_EQ(line_counts[t], lines);
    }
    ASSERT_EQ(doc.Texts().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(doc.Texts()[i].Content, texts[i].Content);
  }
}

// A set converted as tessaly-cli converts it: drawings locked, loaded and written on
// several threads while the delivering thread commits the batches of those before.
TEST(Parallel, ABatchPreparedOnSeveralThreadsWhileEarlierOnesCommitConvertsEveryDrawing) {
  ScratchDir dir;
  constexpr size_t kDrawings = 40, kBatch = 6;
  std::vector<std::string> paths;
  for (size_t i = 0; i < kDrawings; ++i) {
    SlotDrawing d;
    d.version = 600;
    d.values = SlotHeaderValues("d" + std::to_string(i), static_cast<int32_t>(i + 2), d.form);
    d.lines = {Attr{0, 1, 117}};
    // Three folders, so that the batches watch and sync more than one.
    const fs::path folder = dir.path() / ("f" + std::to_string(i % 3));
    fs::create_directories(folder);
    paths.push_back(Utf8OfPath(folder / ("d" + std::to_string(i) + ".jww")));
    WriteFile(paths.back(), SlotDrawingBytes(d));
  }
  const TJwwData source = SlotHeaderValues("src", 1, StringForm::ShiftJis);
  SlotSelection selection;
  selection.ColorSlots = {17};

  ConvertBatch batch;
  std::vector<std::unique_ptr<PreparedConversion>> prepared(kDrawings);
  std::vector<ConvertResult> results;
  SetRunControl control;
  control.Jobs = 4;
  control.MaxAhead = 2 * kBatch;
  const size_t delivered = RunSet(
      kDrawings, control,
      [&](size_t i, unsigned) {
        auto lock = std::make_unique<FileLock>();
        ASSERT_EQ(lock->Acquire(paths[i], 0), 0);
        TJwwData doc;
        ASSERT_TRUE(doc.Load(paths[i])) << doc.LastError();
        const ConvertResult refused =
            batch.Prepare(source, doc, paths[i], selection, true, std::move(lock), prepared[i]);
        EXPECT_EQ(refused.Error, "");
      },
      [&](size_t i) {
        if (prepared[i]) batch.Add(std::move(prepared[i]));
        if (batch.Queued() >= kBatch) {
          for (ConvertResult& r : batch.Commit()) results.push_back(std::move(r));
        }
      });
  for (ConvertResult& r : batch.Commit()) results.push_back(std::move(r));

  EXPECT_EQ(delivered, kDrawings);
  ASSERT_EQ(results.size(), kDrawings);
  for (size_t i = 0; i < kDrawings; ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_TRUE(results[i].Saved) << results[i].Error;
    EXPECT_TRUE(results[i].BackupMade);
    TJwwData reloaded;
    ASSERT_TRUE(reloaded.Load(paths[i])) << reloaded.LastError();
    EXPECT_EQ(reloaded.SxfColors[17].Name, source.SxfColors[17].Name);
  }
}

}  // namespace
}  // namespace tessaly::test
