// Tessaly: the window. `tessaly --screenshot FILE [OPTIONS] [SOURCE [DESTINATION]]` is
// a hidden run for the documentation and the smoke test: it shows the window with its
// settings in a scratch folder, loads the given drawings, saves a picture of the window
// and ends. Options: --size WIDTHxHEIGHT of the window, --panes to show both drawing
// panes, --select-color SLOT to select that colour row on both sides.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "text/platform.h"
#include "window/form/Unit1.h"
#include "window/form/appearance.h"

namespace {

using tessaly::window::TForm1;

struct ScreenshotRun {
  QString Picture;
  QSize Size;
  bool Panes = false;
  int SelectedColor = 0;  // none
  QStringList Drawings;   // source, destination
};

ScreenshotRun ScreenshotArguments(const QStringList& args) {
  ScreenshotRun run;
  run.Picture = args[2];
  for (int i = 3; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == QStringLiteral("--size") && has_value) {
      const QStringList wh = args[++i].split(QLatin1Char('x'));
      if (wh.size() == 2) run.Size = QSize(wh[0].toInt(), wh[1].toInt());
    } else if (args[i] == QStringLiteral("--panes")) {
      run.Panes = true;
    } else if (args[i] == QStringLiteral("--select-color") && has_value) {
      run.SelectedColor = args[++i].toInt();
    } else {
      run.Drawings.push_back(args[i]);
    }
  }
  return run;
}

// The rows of colour slot `slot` (17 to 256) on both sides, selected and in sight.
void SelectColorRow(TForm1& form, int slot) {
  for (const char* name : {"CheckListBox1", "ListBox1"}) {
    auto* list = form.findChild<QListWidget*>(QString::fromLatin1(name));
    if (list == nullptr || slot - 17 < 0 || slot - 17 >= list->count()) continue;
    list->setCurrentRow(slot - 17);
    list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
  }
}

int Screenshot(QApplication& app, const QStringList& args) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  const ScreenshotRun run = ScreenshotArguments(args);
  tessaly::window::QtDialogs dialogs;
  TForm1 form(tessaly::window::PlacesIn(scratch.path(), QStringLiteral("tessaly")), dialogs);
  form.show();
  if (run.Size.isValid()) form.resize(run.Size);
  if (run.Panes) {
    for (const char* box : {"CheckBoxDrawing1", "CheckBoxDrawing2"}) {
      form.findChild<QCheckBox*>(QString::fromLatin1(box))->setChecked(true);
    }
  }
  if (run.Drawings.size() > 0) {
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(run.Drawings[0]);
    form.Edit1DblClick();
    form.Button4Click();
  }
  if (run.Drawings.size() > 1) {
    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(run.Drawings[1]);
    form.Edit2DblClick();
  }
  if (run.SelectedColor != 0) SelectColorRow(form, run.SelectedColor);
  int status = 1;
  QTimer::singleShot(500, &form, [&] {
    status = form.grab().save(run.Picture, "PNG") ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "tessaly: cannot write %s\n", qPrintable(run.Picture));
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
