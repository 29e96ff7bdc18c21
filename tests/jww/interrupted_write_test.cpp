// A save or a backup interrupted by Ctrl-C, a kill or a hang-up leaves no temporary
// file behind: a child process is stopped just before it would rename its finished
// temporary file into place, and killed there.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(InterruptedWriteTest, NeedsPosix) {
  GTEST_SKIP() << "it forks a child and kills it with POSIX signals; Windows has neither (Ctrl-C reaches the console handler of platform_win.cpp)";
}
#else
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "jww/UFCopy.h"
#include "jww/jwwunit.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/platform.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

int g_report_fd = -1;

// Tells the parent that the temporary file is complete, then waits to be killed.
void ReportAndWait(const char*) {
  const char ready = 'r';
  (void)::write(g_report_fd, &ready, 1);
  for (;;) ::pause();
}

std::vector<std::string> Listing(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool HasTemporaryFile(const ScratchDir& dir) {
  for (const std::string& name : Listing(dir)) {
    if (name.starts_with(".tessaly-save-")) return true;
  }
  return false;
}

enum class Writer { Save, Backup };

// Runs the writer in a child that the parent kills with `signal_number` once the
// temporary file is written; gives how the child ended.
int KillMidWrite(const ScratchDir& dir, Writer writer, int signal_number, bool& saw_temporary) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    g_report_fd = report[1];
    InstallTemporaryFileCleanup();
    SetBeforeCommitHook(ReportAndWait);
    if (writer == Writer::Save) {
      TJwwData doc;
      if (doc.Load(dir.file("a.jww"))) doc.Save(dir.file("a.jww"), doc.Header.Version);
    } else {
      FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK"));
    }
    ::_exit(3);  // the hook never returns: reaching this is a failure
  }
  ::close(report[1]);
  char ready = 0;
  const bool reported = ::read(report[0], &ready, 1) == 1;
  ::close(report[0]);
  saw_temporary = reported && HasTemporaryFile(dir);
  ::kill(child, signal_number);
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(InterruptedWriteTest, TheTemporaryFileIsRemovedAndTheSignalEndsTheProcess) {
  SlotDrawing drawing;
  drawing.version = 600;
  drawing.values = SlotHeaderValues("d", 1, StringForm::ShiftJis);
  const std::vector<uint8_t> bytes = SlotDrawingBytes(drawing);
  for (Writer writer : {Writer::Save, Writer::Backup}) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(writer == Writer::Save ? "save" : "backup") + ", signal " +
                   std::to_string(signal_number));
      ScratchDir dir;
      WriteFile(dir.file("a.jww"), bytes);
      bool saw_temporary = false;

      const int status = KillMidWrite(dir, writer, signal_number, saw_temporary);

      EXPECT_TRUE(saw_temporary);
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), signal_number);
      EXPECT_EQ(Listing(dir), std::vector<std::string>{"a.jww"});
      EXPECT_EQ(ReadFile(dir.file("a.jww")), bytes);
    }
  }
}

}  // namespace
}  // namespace tessaly::test
#endif  // _WIN32
