#include "window/settings/places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QStandardPaths>

#include <stdexcept>

#include "text/scratchfolder.h"
#include "window/corepath.h"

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

// Without the trailing '/': the folder itself, not an empty name inside it.
std::filesystem::path LocalPath(const QString& path) { return FileSystemPath(QDir::cleanPath(path)); }

// Whether the settings file can be written where it is: by trying. A folder's
// writable flag is no proof: under Program Files, Windows answers yes and then
// refuses the file (or quietly redirects it). A file made for the test goes again.
bool CanWriteSettings(const QString& settings_file) {
  QFile file(settings_file);
  const bool existed = file.exists();
  if (!file.open(QIODevice::ReadWrite)) return false;
  file.close();
  if (!existed) file.remove();
  return true;
}

}  // namespace

WindowPlaces PlacesIn(const QString& folder, const QString& program_name) {
  WindowPlaces places;
  places.ProgramFolder = WithSlash(folder);
  places.SettingsFile = places.ProgramFolder + SettingsName(program_name);
  places.TempFolder = places.ProgramFolder + QStringLiteral("TEMP/");
  return places;
}

WindowPlaces PlacesFor(const QString& folder, const QString& program_name,
                       const QString& config_folder, const QString& cache_folder) {
  WindowPlaces places = PlacesIn(folder, program_name);
  if (CanWriteSettings(places.SettingsFile)) return places;
  places.SettingsFile = WithSlash(config_folder) + SettingsName(program_name);
  places.TempFolder = WithSlash(cache_folder) + QStringLiteral("TEMP/");
  return places;
}

WindowPlaces DefaultPlaces() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  // On Windows %APPDATA%\tessaly: the per-user folder that moves with the user's
  // profile (the configuration location there is the local one, which stays behind).
  const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
  const QString config = QStandardPaths::writableLocation(
      windows ? QStandardPaths::AppDataLocation : QStandardPaths::AppConfigLocation);
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  WindowPlaces places = PlacesFor(program.absolutePath(), program.fileName(), config, cache);
  places.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
