/*
 * Gives a process that has no Qt application an offscreen one, so painting needs no display.
 */
#include "paint/offscreen.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace tessaly::paint {
namespace {

void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void EnsureOffscreenApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  qInstallMessageHandler(QuietNotes);
  // Read while the application is constructed, so set before it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps referring to argc and argv.
  static int argc = 1;
  static char name[] = "tessaly";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace tessaly::paint
