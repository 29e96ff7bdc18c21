// The run over a set of files: order of delivery, cancellation, failures; and which
// drawings a list of paths names.
#include "jww/setrun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "jww/drawingfiles.h"
#include "support/testfiles.h"

namespace tessaly {
namespace {

// Later files finish first: file i sleeps longer the smaller i is.
void SlowFirst(size_t index, size_t count) {
  // With 40 files, file 0 sleeps 40 * 200 = 8000 microseconds and file 39 only 200, so parallel
  // workers tend to finish out of order. The index must stay below the count, since the unsigned
  // subtraction would wrap.
  std::this_thread::sleep_for(std::chrono::microseconds((count - index) * 200));
}

TEST(RunSetTest, DeliversInTheGivenOrderWhateverTheThreadsDo) {
  constexpr size_t kCount = 40;
  for (unsigned jobs : {1u, 2u, 4u, 7u}) {
    SCOPED_TRACE(jobs);
    std::vector<size_t> results(kCount);
    std::vector<size_t> delivered;
    std::atomic<int> running{0}, most_at_once{0};
    SetRunControl control;
    control.Jobs = jobs;
    // This and the delivered list are plain variables without a lock, so the test relies on
    // progress calls and deliveries not overlapping among themselves.
    size_t last_done = 0;
    control.OnProgress = [&](const SetProgress& p) {
      EXPECT_EQ(p.Total, kCount);
      EXPECT_GE(p.Done, last_done);
      last_done = p.Done;
    };
    const size_t n = RunSet(
        kCount, control,
        [&](size_t i, unsigned worker) {
          EXPECT_LT(worker, jobs);
          const int now = ++running;
          // Raises the recorded peak without a lock. A failed exchange reloads seen, so with now =
          // 3 and another worker having just stored 4, seen becomes 4 and the loop ends with the 4
          // kept.
          for (int seen = most_at_once; now > seen && !most_at_once.compare_exchange_weak(seen, now);) {
          }
          SlowFirst(i, kCount);
          // Each call writes its own element of a vector sized beforehand, so workers need no
          // lock. As the write follows the sleep, a delivery made too early would read 0 instead
          // of i * i for any i above 0.
          results[i] = i * i;
          --running;
        },
        [&](size_t i) { delivered.push_back(results[i]); });
    EXPECT_EQ(n, kCount);
    EXPECT_EQ(last_done, kCount);
    ASSERT_EQ(delivered.size(), kCount);
    for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(delivered[i], i * i);
    EXPECT_LE(most_at_once.load(), static_cast<int>(jobs));
    // The sleeps are long enough that several workers are expected to overlap; a run that used one
    // thread despite a higher job count would fail here.
    if (jobs > 1) {
      EXPECT_GT(most_at_once.load(), 1);
    }
  }
}

TEST(RunSetTest, CancellingStartsNothingMoreAndDeliversWhatWasStarted) {
  for (unsigned jobs : {1u, 3u}) {
    SCOPED_TRACE(jobs);
    std::atomic<bool> cancel{false};
    std::atomic<size_t> started{0};
    std::vector<size_t> delivered;
    SetRunControl control;
    control.Jobs = jobs;
    control.Cancelled = [&] { return cancel.load(); };
    const size_t n = RunSet(
        100, control,
        [&](size_t i, unsigned) {
          ++started;
          if (i == 10) cancel = true;
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        },
        [&](size_t i) { delivered.push_back(i); });
    EXPECT_EQ(n, started.load());  // every started file is delivered
    EXPECT_LT(n, 100u);
    // File 10 sets the flag itself, and with files started in order, 0 to 10 have begun by then,
    // which makes 11.
    EXPECT_GE(n, 11u);
    for (size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);
  }
}

// A slow delivery (a batch committed there) holds the threads back instead of letting
// them run through the whole set, and a cancelled run still ends.
TEST(RunSetTest, NoMoreThanMaxAheadFilesWaitForTheirDelivery) {
  for (bool cancel_midway : {false, true}) {
    SCOPED_TRACE(cancel_midway);
    constexpr size_t kCount = 60, kAhead = 5;
    std::atomic<size_t> started{0}, delivered{0}, most_ahead{0};
    SetRunControl control;
    control.Jobs = 3;
    control.MaxAhead = kAhead;
    control.Cancelled = [&] { return cancel_midway && delivered.load() >= 20; };
    const size_t n = RunSet(
        kCount, control,
        [&](size_t, unsigned) {
          const size_t ahead = ++started - delivered.load();
          for (size_t seen = most_ahead; ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead);) {
          }
        },
        [&](size_t) {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          ++delivered;
        });
    EXPECT_EQ(n, started.load());
    EXPECT_EQ(n, delivered.load());
    if (cancel_midway) {
      EXPECT_LT(n, kCount);
    } else {
      EXPECT_EQ(n, kCount);
    }
    EXPECT_LE(most_ahead.load(), kAhead);
    EXPECT_GE(most_ahead.load(), 2u);  // the threads did run ahead of the delivery
  }
}

TEST(RunSetTest, AFailureStopsTheRunAfterDeliveringTheFilesBeforeIt) {
  std::vector<size_t> delivered;
  SetRunControl control;
  control.Jobs = 3;
  EXPECT_THROW(RunSet(
                   50, control,
                   [](size_t i, unsigned) {
                     // The exception is thrown inside the work call and must reach the caller of
                     // RunSet with its type kept. Files after 5 may already be done on other
                     // workers, yet they must not be delivered.
                     if (i == 5) throw std::runtime_error("file 5");
                   },
                   [&](size_t i) { delivered.push_back(i); }),
               std::runtime_error);
  EXPECT_EQ(delivered, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST(FindDrawingsTest, FoldersGiveTheirDrawingsFilesAreTakenAsNamed) {
  test::ScratchDir dir;
  for (const char* name : {"b.jww", "A.JWW", "c.BAK", "notes.txt", "x.Jww.bak", "sub/d.Jww",
                           "sub/deeper/e.jww", "図面/設計.jww"}) {
    std::filesystem::create_directories(dir.path() / PathOfUtf8(name).parent_path());
    test::WriteFile(dir.file(name), {1});
  }
  const std::string top = dir.file("");
  struct Case {
    std::vector<std::string> paths;
    bool recursive;
    std::vector<std::string> drawings;  // relative to the folder
    size_t problems;
  };
  const Case cases[] = {
      {{top}, false, {"A.JWW", "b.jww"}, 0},
      {{top}, true, {"A.JWW", "b.jww", "sub/d.Jww", "sub/deeper/e.jww", "図面/設計.jww"}, 0},
      // Named files are meant, whatever their names; named again or found again: once.
      {{dir.file("c.BAK"), dir.file("b.jww"), top}, false, {"c.BAK", "b.jww", "A.JWW"}, 0},
      {{dir.file("missing.jww"), dir.file("sub")}, false, {"sub/d.Jww"}, 1},
  };
  for (const Case& c : cases) {
    const DrawingFiles found = FindDrawings(c.paths, c.recursive);
    std::vector<std::string> relative;
    for (const std::string& path : found.Drawings) {
      relative.push_back(Utf8OfPath(
          std::filesystem::relative(PathOfUtf8(path), dir.path()).generic_u8string()));
    }
    EXPECT_EQ(relative, c.drawings);
    EXPECT_EQ(found.Problems.size(), c.problems);
  }
}

#ifndef _WIN32
// Links and a folder named like a drawing: a link to a drawing counts as the drawing
// (once), a link to a folder is never walked, a folder is never a drawing.
TEST(FindDrawingsTest, LinksLeadToDrawingsButNotIntoFolders) {
  test::ScratchDir dir;
  for (const char* name : {"top/b.jww", "top/old.jww/f.jww", "elsewhere/g.jww", "elsewhere/only-there.jww"}) {
    std::filesystem::create_directories(dir.path() / PathOfUtf8(name).parent_path());
    test::WriteFile(dir.file(name), {1});
  }
  std::filesystem::create_symlink("b.jww", dir.path() / "top" / "a-link.jww");
  std::filesystem::create_symlink("../elsewhere/g.jww", dir.path() / "top" / "h.jww");
  std::filesystem::create_symlink("../elsewhere", dir.path() / "top" / "linked-folder");
  std::filesystem::create_symlink("../elsewhere", dir.path() / "top" / "linked-folder.jww");
  std::filesystem::create_symlink("nowhere.jww", dir.path() / "top" / "dangling.jww");
  struct Case {
    bool recursive;
    std::vector<std::string> drawings;  // relative to the scratch folder
  };
  const Case cases[] = {
      {false, {"top/a-link.jww", "top/h.jww"}},
      {true, {"top/a-link.jww", "top/h.jww", "top/old.jww/f.jww"}},
  };
  for (const Case& c : cases) {
    const DrawingFiles found = FindDrawings({dir.file("top")}, c.recursive);
    std::vector<std::string> relative;
    for (const std::string& path : found.Drawings) {
      // Lexically: relative() would follow the links.
      relative.push_back(Utf8OfPath(
          PathOfUtf8(path).lexically_relative(dir.path()).generic_u8string()));
    }
    EXPECT_EQ(relative, c.drawings) << "recursive " << c.recursive;
    EXPECT_TRUE(found.Problems.empty());
  }
}
#endif

}  // namespace
}  // namespace tessaly
