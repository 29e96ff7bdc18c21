// What the whole application looks like beyond the form: Qt's own texts in Japanese
// and the window icon.
#pragma once

#include <QIcon>

class QCoreApplication;

namespace tessaly::window {

// Installs Qt's Japanese translations (qtbase_ja: the file dialog's "Look in",
// "Open", "Cancel", ...) from Qt's translations folder. False when they are missing,
// and Qt's texts stay English.
bool InstallJapaneseQtTexts(QCoreApplication& app);

// The 64x64 icon of the window, from the program's resources.
QIcon WindowIcon();

}  // namespace tessaly::window
