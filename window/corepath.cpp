#include "window/corepath.h"

#include <QFile>

namespace tessaly::window {

#ifdef _WIN32
std::string CorePath(const QString& path) { return path.toStdString(); }
QString WindowPath(const std::string& path) { return QString::fromStdString(path); }
#else
std::string CorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString WindowPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
#endif

}  // namespace tessaly::window
