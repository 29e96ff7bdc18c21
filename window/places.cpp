#include "window/places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

}  // namespace tessaly::window
