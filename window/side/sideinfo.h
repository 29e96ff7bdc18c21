// What a side tells about its drawing besides the slots: the file version, the string
// form of its texts and how many objects it holds, shown in the path box's tooltip.
#pragma once

#include <QString>

#include "jww/jwwunit.h"

namespace tessaly::window {

// "バージョン 7.00・Unicode・図形 1,234 個" (the form is "Shift-JIS" or "Unicode"; the
// objects are those of the drawing itself, outside block definitions).
QString DrawingFacts(const TJwwData& doc);

// The whole path on the first line, the drawing's facts on the second.
QString PathToolTip(const QString& path, const TJwwData& doc);

}  // namespace tessaly::window
