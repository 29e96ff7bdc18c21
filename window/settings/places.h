// Where the window keeps its files: the settings file and the scratch folder for the
// destination's embedded images.
#pragma once

#include <QString>

#include <filesystem>

namespace tessaly::window {

struct WindowPlaces {
  QString ProgramFolder;  // ends with '/'; the scratch pictures left there are deleted at close
  QString SettingsFile;   // the program's path with the extension ".dat"
  QString TempFolder;     // ends with '/'
  // Where the file dialog opens when no drawing was chosen yet (the user's Documents);
  // empty: the dialog's own default.
  QString DocumentsFolder;
};

// Beside the program (its folder + "TEMP/", its name + ".dat"), which stays the first
// choice; when the settings file cannot be written there (tried, not asked), as for
// an installed program, the per-user configuration folder (%APPDATA% on Windows) and
// cache folder.
WindowPlaces DefaultPlaces();

// DefaultPlaces with the per-user folders given: beside the program in `folder` when
// the settings file can be made there, else the settings file in `config_folder` and
// TEMP in `cache_folder`.
WindowPlaces PlacesFor(const QString& folder, const QString& program_name,
                       const QString& config_folder, const QString& cache_folder);

// Every place inside one folder (tests, and the screenshot run).
WindowPlaces PlacesIn(const QString& folder, const QString& program_name);

// The scratch folder of this window alone, so that two windows started from the same
// folder never share an image file: a new private folder inside TempFolder, or, when
// TempFolder is a link, not a folder or not this user's own and closed to others, a
// new private folder under the system's temporary folder. Empty when neither can be
// made.
std::filesystem::path MakeWindowScratchFolder(const WindowPlaces& places);
// Removes the window's own scratch folder with what is left in it, then TempFolder
// when that is empty (other windows' folders keep it).
void RemoveWindowScratchFolder(const WindowPlaces& places, const std::filesystem::path& folder);

}  // namespace tessaly::window
