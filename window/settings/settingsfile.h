// The settings file: ten lines in Shift-JIS and two after them, each ended by CR LF.
// Lines 1 to 8 are the window's left, top, outer width and height, the widths of the
// source and destination columns and the heights of the source and destination colour
// lists; lines 9 and 10 the source and destination paths (the destination may be a
// folder); line 11 whether each side shows its drawing (図面表示), two digits 0 or 1,
// source first; line 12 whether a destination folder includes its subfolders (1 or
// 0). A file of the first ten lines only (as earlier versions wrote it) shows no
// drawing and takes no subfolders. A path that code page 932 cannot
// hold ("/home/한국_𠮷田/plan.jww") is written in UTF-8 behind a UTF-8 byte-order mark
// (EF BB BF): a reader that takes every line as Shift-JIS sees a path that does not
// exist, as after a moved file, and the file keeps its lines. A thirteenth line, "1"
// or "0", says whether the two sides scroll together (連動); a program that reads ten
// lines never sees it.
#pragma once

#include <QString>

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
  // A folder as the destination names the folder; it is told from a drawing by what
  // the path names when it is read.
  QString DestinationPath;
  bool SourceShowsDrawing = false;
  bool DestinationShowsDrawing = false;
  // Line 12: the destination folder includes its subfolders ("1"; "0" or a missing
  // line: not).
  bool DestinationRecursive = false;
  bool LinkedScrolling = true;
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// Eleven lines need far less; anything larger is not a settings file.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024;

// Nothing when there is no plain file, it cannot be read or it is larger than
// kMaxSettingsFileBytes. Otherwise each usable line the file holds replaces its value
// in `defaults`; the values of lines missing at the end of a short file (as a crash
// may leave it), of number lines that are empty or no number, and of sizes of 0 or
// less stay as they were, so that the window opens usable whatever the file holds.
std::optional<WindowSettings> ReadSettingsFile(const QString& path, const WindowSettings& defaults);

// Writes a new file beside the old one and renames it over the old one once it is
// complete, so that the file always holds either the old or the new settings in full.
// False, with the old file as it was, when it cannot be written, and when `path` is
// anything that reading refuses: not a regular file (through a link, the target
// must be one; a dangling link is refused too).
bool WriteSettingsFile(const QString& path, const WindowSettings& settings);

}  // namespace tessaly::window
