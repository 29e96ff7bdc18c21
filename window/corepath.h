// Paths between the window's QString and the core's UTF-8 std::string, through the
// platform layer's user-path functions (text/userpath.h), so that the window and the
// command line hand the core the same form and the user sees the system's own
// separators.
#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace tessaly::window {

// A path the user gave (box, dialog, drop, settings file), for the core.
std::string CorePath(const QString& path);
// A path for the user to see or for the settings file: the system's own separators.
QString WindowPath(const std::string& path);
QString ShownPath(const QString& path);
// For the standard library's file functions, without the narrow code page.
std::filesystem::path FileSystemPath(const QString& path);

}  // namespace tessaly::window
