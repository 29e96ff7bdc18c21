#include "window/form/appearance.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The resources live in this static library: they must be registered by hand.
static void RegisterWindowResources() { Q_INIT_RESOURCE(window); }

namespace tessaly::window {

bool InstallJapaneseQtTexts(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // Japanese whatever the desktop's language: every text of the window is Japanese.
  // The Windows package keeps them in "translations" beside the program; an installed
  // Qt keeps them where it says.
  for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder)) {
      return QCoreApplication::installTranslator(translator);
    }
  }
  delete translator;
  return false;
}

QIcon WindowIcon() {
  RegisterWindowResources();
  return QIcon(QStringLiteral(":/tessaly/tessaly-icon.png"));
}

}  // namespace tessaly::window
