// Where the window keeps its files: the settings file and the scratch folder for the
// destination's embedded images.
#pragma once

#include <QString>

namespace tessaly::window {

struct WindowPlaces {
  QString ProgramFolder;  // ends with '/'; the scratch pictures left there are deleted at close
  QString SettingsFile;   // the program's path with the extension ".dat"
  QString TempFolder;     // ends with '/'
};

// Beside the program (its folder + "TEMP/", its name + ".dat"), which stays the first
// choice; when that folder cannot be written, as for an installed program, the
// per-user configuration and cache folders.
WindowPlaces DefaultPlaces();

// Every place inside one folder (tests, and the screenshot run).
WindowPlaces PlacesIn(const QString& folder, const QString& program_name);

}  // namespace tessaly::window
