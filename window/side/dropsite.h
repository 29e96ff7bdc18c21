// Drawings dragged from a file manager onto a side of the window.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QMimeData;
class QWidget;

namespace tessaly::window {

// The local files a drag carries; empty when it carries anything else (a text, a
// remote file).
QStringList LocalFiles(const QMimeData* data);

// The path of the one local file that a drag carries, when it carries exactly one and
// that is a plain file whose extension is ".jww" in any case; empty otherwise.
QString DroppedDrawing(const QMimeData* data);

// What else a side takes: the destination a folder of drawings, the source a slot
// sheet (.csv, .json).
struct DropKinds {
  bool Folders = false;
  bool Sheets = false;
};
// As DroppedDrawing, and also a folder or a sheet when `kinds` takes it.
QString DroppedPath(const QMimeData* data, DropKinds kinds);

// Why a drop of local files is not one drawing, for the status bar: several files,
// a file that is not there, a folder, or a file that is not ".jww" (named).
QString DropRefusal(const QMimeData* data);

// Makes each of `targets` (for a list: its viewport, where drags arrive) take drops
// of one drawing and hand its path to `choose`. Other local files are let land and
// refused, with the reason handed to `refuse`; every other drag, text included, is
// refused with the "no drop" cursor. Controls inside a target that do not take drops
// themselves leave them to it.
void AcceptDrawingDrops(std::initializer_list<QWidget*> targets,
                        std::function<void(const QString&)> choose,
                        std::function<void(const QString&)> refuse, DropKinds kinds = {});

}  // namespace tessaly::window
