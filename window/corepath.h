// Paths between the window's QString and the core's std::string. The core takes the
// system's own file-name bytes on POSIX and UTF-8 on Windows, where a narrow name
// would go through the ANSI code page and turn 「図面.jww」 into other characters.
#pragma once

#include <QString>

#include <string>

namespace tessaly::window {

std::string CorePath(const QString& path);
QString WindowPath(const std::string& path);

}  // namespace tessaly::window
