// Process-wide values of the format, shared by every document: the list of embedded
// images with its switch and scratch folder, and the replacement pen colour and style
// that WriteAttr uses. The window sets them up; tests reset them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jww/jwwtype.h"

namespace tessaly {

struct JwwGlobals {
  std::vector<TBindImageType> BindImages;  // BindImageCount = BindImages.size()
  bool BindImagesEnabled = false;
  std::string TempFolder;  // ends with '/'
  uint16_t DefaultPenColor = 1;
  uint8_t DefaultPenStyle = 1;
};

JwwGlobals& Globals();
// Back to the values above (tests, and the command line before each file).
void ResetGlobals();

// Lets go of the images of the drawing last loaded with images enabled: deletes their
// scratch files in TempFolder and empties BindImages. What a front end calls before
// loading another drawing and when it is done.
void ReleaseBindImages();

}  // namespace tessaly
