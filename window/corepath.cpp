/*
 * Converts paths between the window's strings and the core's. ShownPath and FileSystemPath are
 * built on the other two, so a change to either conversion reaches them as well.
 */
#include "window/corepath.h"

#include "text/pathtext.h"
#include "text/userpath.h"

namespace tessaly::window {

std::string CorePath(const QString& path) { return CorePathOfUserPath(path.toStdString()); }

QString WindowPath(const std::string& path) {
  return QString::fromStdString(NativeSeparators(path));
}

QString ShownPath(const QString& path) { return WindowPath(path.toStdString()); }

std::filesystem::path FileSystemPath(const QString& path) { return PathOfUtf8(CorePath(path)); }

}  // namespace tessaly::window
