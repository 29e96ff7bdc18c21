// Where the window keeps tessaly.dat and TEMP: beside the program when the settings
// file can be made there, else the per-user folders.
#include "window/settings/places.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/testfiles.h"

namespace tessaly::test {
namespace {

QString Folder(const ScratchDir& dir, const char* name) {
  return QDir(QString::fromStdString(dir.path().string())).filePath(QString::fromLatin1(name));
}

TEST(PlacesTest, BesideTheProgramWhenTheSettingsFileCanBeMadeThereElsePerUser) {
  ScratchDir dir;
  const QString program = Folder(dir, "program");
  ASSERT_TRUE(QDir().mkpath(program));
  const QString config = Folder(dir, "config");
  const QString cache = Folder(dir, "cache");

  window::WindowPlaces places = window::PlacesFor(program, QStringLiteral("tessaly.exe"), config, cache);
  EXPECT_EQ(places.SettingsFile, program + QStringLiteral("/tessaly.dat"));
  EXPECT_EQ(places.TempFolder, program + QStringLiteral("/TEMP/"));
  EXPECT_FALSE(QFile::exists(places.SettingsFile)) << "the file made for the test was left";

  // A "folder" in which nothing can be made (it is a file: what a folder refusing
  // writes does, whoever runs the test).
  const QString not_a_folder = Folder(dir, "plain-file");
  WriteFile(not_a_folder.toStdString(), {'x'});
  places = window::PlacesFor(not_a_folder, QStringLiteral("tessaly.exe"), config, cache);
  EXPECT_EQ(places.SettingsFile, config + QStringLiteral("/tessaly.dat"));
  EXPECT_EQ(places.TempFolder, cache + QStringLiteral("/TEMP/"));
  EXPECT_EQ(places.ProgramFolder, not_a_folder + QStringLiteral("/"));
}

}  // namespace
}  // namespace tessaly::test
