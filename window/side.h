// One side of the window: a drawing and the controls that show it. The window has two,
// the source on the left and the destination on the right, and every file command
// acts on one of them.
#pragma once

#include <QString>

#include <memory>

#include "jww/jwwunit.h"

class QLineEdit;
class QPushButton;

namespace tessaly::window {

class SlotList;

enum class SideRole { Source, Destination };

struct DrawingSide {
  explicit DrawingSide(SideRole role) : Role(role) {}

  SideRole Role;
  std::unique_ptr<TJwwData> Document;  // null before FormShow and after FormClose
  QLineEdit* PathBox = nullptr;
  // The source's lists have check boxes (the ticks say what to copy); the
  // destination's are for reading only.
  SlotList* ColorList = nullptr;
  SlotList* LineTypeList = nullptr;
  QPushButton* ChooseButton = nullptr;
  // How often the drawing shown uses each slot, counted once when the lists are filled.
  SlotUsage Usage;

  bool IsSource() const { return Role == SideRole::Source; }
  // The destination's embedded images are extracted to the scratch folder while it is
  // loaded, so that the conversion's save can write them back; the source's are
  // skipped.
  bool KeepsImages() const { return Role == SideRole::Destination; }
  // Chosen: both lists hold rows (a loaded drawing always fills them).
  bool IsListed() const;
  // "コピー元" or "コピー先", as the notices and the status bar name the side.
  QString Name() const;
};

}  // namespace tessaly::window
