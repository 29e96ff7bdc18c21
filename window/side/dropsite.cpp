/*
 * Lets widgets take files dropped from a file manager. One event filter serves all targets of a
 * call: while a drag hovers it looks only at the URLs, and at the drop DroppedPath checks the file
 * itself. An accepted path goes to the choose callback through the event queue; a refused drop
 * calls the refuse callback at once with the wording from DropRefusal.
 */
#include "window/side/dropsite.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace tessaly::window {
namespace {

class DropSite : public QObject {
 public:
  DropSite(QObject* parent, std::function<void(const QString&)> choose,
           std::function<void(const QString&)> refuse, DropKinds kinds)
      : QObject(parent), choose_(std::move(choose)), refuse_(std::move(refuse)), kinds_(kinds) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt derives the enter and move events from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        // Local files are let through to the drop, so that the user learns why any
        // but one drawing is refused; a text or a remote file never lands.
        if (LocalFiles(drag->mimeData()).isEmpty()) {
          drag->ignore();
        } else {
          drag->acceptProposedAction();
        }
        return true;  // a path box must not take the text of a drag either
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Taken out as a string now, because the mime data belongs to the drag and the queued call
        // below runs after it.
        const QString path = DroppedPath(drop->mimeData(), kinds_);
        if (path.isEmpty()) {
          drop->ignore();
          refuse_(DropRefusal(drop->mimeData()));
          return true;
        }
        drop->acceptProposedAction();
        // Loaded once the drop is over: the file manager waits for the drop to end,
        // and a large drawing or a notice would hold it up meanwhile.
        QMetaObject::invokeMethod(
            this, [this, path] { choose_(path); }, Qt::QueuedConnection);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  std::function<void(const QString&)> choose_;
  std::function<void(const QString&)> refuse_;
  DropKinds kinds_;
};

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

// All or nothing: one remote URL among several empties the result, so a mixed drag is refused as a
// whole instead of being cut down to its local files.
QStringList LocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  QStringList paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths << url.toLocalFile();
  }
  return paths;
}

QString DroppedDrawing(const QMimeData* data) { return DroppedPath(data, {}); }

QString DroppedPath(const QMimeData* data, DropKinds kinds) {
  const QStringList paths = LocalFiles(data);
  if (paths.size() != 1) return {};
  const QFileInfo info(paths.front());
  // Tested before the plain-file check, which a folder would fail. A folder is taken whatever its
  // name, even one ending in ".jww".
  if (kinds.Folders && info.isDir()) return paths.front();
  if (!info.isFile()) return {};
  // Only the part after the last dot counts, in lower case: "PLAN.JWW" gives "jww", while
  // "plan.jww.csv" gives "csv" and passes only with Sheets set.
  const QString suffix = info.suffix().toLower();
  const bool sheet = suffix == QStringLiteral("csv") || suffix == QStringLiteral("json");
  if (suffix == QStringLiteral("jww") || (kinds.Sheets && sheet)) return paths.front();
  return {};
}

// The checks run from the drag as a whole to the single file, and the first that applies gives the
// reason. The last message is reached only by an existing plain file.
QString DropRefusal(const QMimeData* data) {
  const QStringList paths = LocalFiles(data);
  if (paths.size() > 1) return QStringLiteral("JWW図面ファイルは1つずつドロップして下さい");
  if (paths.isEmpty()) return QStringLiteral("ドロップされたものはファイルではありません");
  const QFileInfo info(paths.front());
  if (!info.exists()) return QStringLiteral("%1 が見つかりません").arg(FileName(paths.front()));
  if (!info.isFile()) return QStringLiteral("%1 はファイルではありません").arg(FileName(paths.front()));
  return QStringLiteral("%1 はJWW図面ファイル(*.jww)ではないため読み込みませんでした")
      .arg(FileName(paths.front()));
}

void AcceptDrawingDrops(std::initializer_list<QWidget*> targets,
                        std::function<void(const QString&)> choose,
                        std::function<void(const QString&)> refuse, DropKinds kinds) {
  // The first target owns the filter, so the list must not be empty and that widget must live as
  // long as the others are to take drops. Destroying the filter also discards a queued choose
  // call.
  auto* site = new DropSite(*targets.begin(), std::move(choose), std::move(refuse), kinds);
  for (QWidget* target : targets) {
    QWidget* receiver = target;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) receiver = area->viewport();
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(site);
  }
}

}  // namespace tessaly::window
