#include "window/side/pathbox.h"

#include <QEvent>
#include <QLineEdit>

namespace tessaly::window {
namespace {

void ToEnd(QLineEdit* box) { box->setCursorPosition(static_cast<int>(box->text().size())); }

// A line edit scrolls its text only as far as needed to keep the cursor in sight, so
// the cursor goes back to the end whenever the box changes its width or the user
// leaves it (a click in the box moved it; a selection there ends).
class EndKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::FocusOut) {
      ToEnd(static_cast<QLineEdit*>(watched));
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ShowPathEnd(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& path) {
    ToEnd(box);  // setText leaves it there already; a new text shows its end anyway
    box->setToolTip(path);
  });
  box->installEventFilter(new EndKeeper(box));
}

}  // namespace tessaly::window
