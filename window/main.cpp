// Tessaly: the window. `tessaly --screenshot FILE [SOURCE [DESTINATION]]` is a hidden
// run for the documentation and the smoke test: it shows the window with its settings
// in a scratch folder, loads the given drawings, saves a picture of the window and ends.
#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "text/platform.h"
#include "window/form/Unit1.h"
#include "window/form/appearance.h"

namespace {

using tessaly::window::TForm1;

int Screenshot(QApplication& app, const QStringList& args) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  tessaly::window::QtDialogs dialogs;
  TForm1 form(tessaly::window::PlacesIn(scratch.path(), QStringLiteral("tessaly")), dialogs);
  form.show();
  if (args.size() > 3) {
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(args[3]);
    form.Edit1DblClick();
    form.Button4Click();
  }
  if (args.size() > 4) {
    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(args[4]);
    form.Edit2DblClick();
  }
  int status = 1;
  QTimer::singleShot(500, &form, [&] {
    status = form.grab().save(args[2], "PNG") ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "tessaly: cannot write %s\n", qPrintable(args[2]));
    form.close();
  });
  app.exec();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The layout is in logical pixels: Qt scales it, text included, to the screen's
  // scale, so that the window is as large on a 200 % screen as on a 100 % one.
  // Ctrl-C or a kill during a save or a backup removes the half-written file.
  tessaly::InstallTemporaryFileCleanup();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessaly"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(tessaly::window::WindowIcon());
  tessaly::window::InstallJapaneseQtTexts(app);
  tessaly::window::SetUpFonts();
  const QStringList args = QApplication::arguments();
  if (args.size() >= 3 && args[1] == QStringLiteral("--screenshot")) return Screenshot(app, args);

  tessaly::window::QtDialogs dialogs;
  TForm1 form(tessaly::window::DefaultPlaces(), dialogs);
  form.show();
  return app.exec();
}
