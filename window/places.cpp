#include "window/places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

#include "text/scratchfolder.h"

namespace tessaly::window {
namespace {

QString WithSlash(const QString& folder) {
  return folder.endsWith('/') ? folder : folder + '/';
}

// "tessaly" -> "tessaly.dat", "tessaly.exe" -> "tessaly.dat".
QString SettingsName(const QString& program_name) {
  const qsizetype dot = program_name.lastIndexOf('.');
  return (dot > 0 ? program_name.left(dot) : program_name) + QStringLiteral(".dat");
}

constexpr char kScratchPrefix[] = "tessaly-";

std::filesystem::path LocalPath(const QString& path) {
  // Without the trailing '/': the folder itself, not an empty name inside it.
  return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

}  // namespace

WindowPlaces PlacesIn(const QString& folder, const QString& program_name) {
  WindowPlaces places;
  places.ProgramFolder = WithSlash(folder);
  places.SettingsFile = places.ProgramFolder + SettingsName(program_name);
  places.TempFolder = places.ProgramFolder + QStringLiteral("TEMP/");
  return places;
}

WindowPlaces DefaultPlaces() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  WindowPlaces places = PlacesIn(program.absolutePath(), program.fileName());
  if (QFileInfo(program.absolutePath()).isWritable()) return places;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  places.SettingsFile = WithSlash(config) + SettingsName(program.fileName());
  places.TempFolder = WithSlash(cache) + QStringLiteral("TEMP/");
  return places;
}

std::filesystem::path MakeWindowScratchFolder(const WindowPlaces& places) {
  const std::filesystem::path shared = LocalPath(places.TempFolder);
  // The per-user cache folder of an installed program may not exist yet.
  QDir().mkpath(QFileInfo(QDir::cleanPath(places.TempFolder)).path());
  try {
    if (MakeOwnFolder(shared)) return MakeScratchFolder(shared, kScratchPrefix);
  } catch (const std::runtime_error&) {
    // TEMP could not take a folder after all (changed since the check, or full):
    // fall back as for a refused one.
  }
  try {
    return MakeScratchFolder(SystemTempFolder(), kScratchPrefix);
  } catch (const std::runtime_error&) {
    return {};
  }
}

void RemoveWindowScratchFolder(const WindowPlaces& places, const std::filesystem::path& folder) {
  if (folder.empty()) return;
  RemoveScratchFolder(folder);
  const std::filesystem::path shared = LocalPath(places.TempFolder);
  if (folder.parent_path() == shared) RemoveFolderIfEmpty(shared);
}

}  // namespace tessaly::window
