// The settings file: ten lines in Shift-JIS, each ended by CR LF. Lines 1 to 8 are the
// window's left, top, outer width and height, the widths of the source and
// destination columns and the heights of the source and destination colour lists;
// lines 9 and 10 the source and destination paths.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tessaly::window {

struct WindowSettings {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t SourceColumnWidth = 0;
  int32_t DestinationColumnWidth = 0;
  int32_t SourceColorListHeight = 0;
  int32_t DestinationColorListHeight = 0;
  QString SourcePath;
  QString DestinationPath;
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// Nothing when there is no file or it cannot be read. A number that is not an integer
// reads as 0; lines missing at the end of a short file read as empty.
std::optional<WindowSettings> ReadSettingsFile(const QString& path);
// Creates the file anew; a file that could not be written completely is deleted.
bool WriteSettingsFile(const QString& path, const WindowSettings& settings);

}  // namespace tessaly::window
