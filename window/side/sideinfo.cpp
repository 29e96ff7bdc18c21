#include "window/side/sideinfo.h"

#include "jww/loadsave.h"

namespace tessaly::window {
namespace {

// Digits grouped by three, as a count of thousands of objects is read at a glance.
QString Grouped(qulonglong n) {
  QString digits = QString::number(n);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

}  // namespace

QString DrawingFacts(const TJwwData& doc) {
  const QString form = doc.Form == StringForm::Unicode ? QStringLiteral("Unicode")
                                                       : QStringLiteral("Shift-JIS");
  // The objects held: a damaged file may have announced more than it gave.
  return QStringLiteral("バージョン %1・%2・図形 %3 個")
      .arg(QString::fromStdString(VersionText(doc.Header.Version)), form,
           Grouped(doc.EntityOrder().size()));
}

QString PathToolTip(const QString& path, const TJwwData& doc) {
  return path + QStringLiteral("\n") + DrawingFacts(doc);
}

}  // namespace tessaly::window
