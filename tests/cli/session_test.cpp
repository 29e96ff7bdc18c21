// The command line's scratch folder under a temporary folder whose name is not ASCII
// (a Japanese user name puts one in every Windows temporary path).
#include "cli/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/testfiles.h"
#include "text/pathtext.h"

namespace tessaly::cli::test {
namespace {

namespace fs = std::filesystem;

// The temporary folder variable, read and set as UTF-8 (wide on Windows: its narrow
// environment is in the ANSI code page).
#ifdef _WIN32
std::string TempVariable() {
  const wchar_t* value = ::_wgetenv(L"TMP");
  return value ? Utf8OfPath(fs::path(value)) : "";
}
void SetTempVariable(const std::string& value) { ::_wputenv_s(L"TMP", PathOfUtf8(value).c_str()); }
#else
std::string TempVariable() {
  const char* value = std::getenv("TMPDIR");
  return value ? value : "";
}
void SetTempVariable(const std::string& value) {
  value.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", value.c_str(), 1);
}
#endif

TEST(ImageSessionTest, AJapaneseTemporaryFolderIsUsedAndCleanedUp) {
  tessaly::test::ScratchDir dir;
  const std::string temp = dir.file("一時フォルダ");
  fs::create_directory(PathOfUtf8(temp));
  const std::string before = TempVariable();
  SetTempVariable(temp);
  std::string folder;
  {
    ImageSession session;
    folder = session.Folder();
    EXPECT_EQ(folder.rfind(temp, 0), 0u) << folder;
    EXPECT_TRUE(fs::is_directory(PathOfUtf8(folder))) << folder;
  }
  SetTempVariable(before);
  EXPECT_FALSE(fs::exists(PathOfUtf8(folder)));
  EXPECT_TRUE(fs::is_empty(PathOfUtf8(temp)));
}

}  // namespace
}  // namespace tessaly::cli::test
