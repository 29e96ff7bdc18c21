#include "window/side.h"

#include "window/slotlist.h"

namespace tessaly::window {

bool DrawingSide::IsListed() const { return ColorList->count() != 0 && LineTypeList->count() != 0; }

QString DrawingSide::Name() const {
  return IsSource() ? QStringLiteral("コピー元") : QStringLiteral("コピー先");
}

}  // namespace tessaly::window
