#include "window/side/dropsite.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tessaly::window {
namespace {

class DropSite : public QObject {
 public:
  DropSite(QObject* parent, std::function<void(const QString&)> choose, DropKinds kinds)
      : QObject(parent), choose_(std::move(choose)), kinds_(kinds) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (DroppedPath(drag->mimeData(), kinds_).isEmpty()) {
          drag->ignore();
        } else {
          drag->acceptProposedAction();
        }
        return true;  // a path box must not take the text of a drag either
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedPath(drop->mimeData(), kinds_);
        if (path.isEmpty()) {
          drop->ignore();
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
  DropKinds kinds_;
};

}  // namespace

QString DroppedDrawing(const QMimeData* data) { return DroppedPath(data, {}); }

QString DroppedPath(const QMimeData* data, DropKinds kinds) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  const QFileInfo info(path);
  if (kinds.Folders && info.isDir()) return path;
  if (!info.isFile()) return {};
  const QString suffix = info.suffix().toLower();
  const bool sheet = suffix == QStringLiteral("csv") || suffix == QStringLiteral("json");
  if (suffix == QStringLiteral("jww") || (kinds.Sheets && sheet)) return path;
  return {};
}

void AcceptDrawingDrops(std::initializer_list<QWidget*> targets,
                        std::function<void(const QString&)> choose, DropKinds kinds) {
  auto* site = new DropSite(*targets.begin(), std::move(choose), kinds);
  for (QWidget* target : targets) {
    QWidget* receiver = target;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) receiver = area->viewport();
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(site);
  }
}

}  // namespace tessaly::window
