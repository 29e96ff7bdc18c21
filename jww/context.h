// What a drawing's load and save use besides the drawing itself: where its embedded
// images go, whether they are taken out at all, and the pens that replace those a
// target version cannot hold. Each drawing carries its own (TJwwData::Context), so
// that drawings load and save on several threads at once with nothing shared. Clear
// and Load leave it as it is; whoever owns the drawing sets it up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "jww/jwwtype.h"

namespace tessaly {

struct TJwwContext {
  // The images of the drawing last loaded with BindImagesEnabled, in the order of its
  // image section (BindImageCount = BindImages.size()); each one with data has a
  // scratch file TempFolder + Name. Two drawings loaded with images must not share a
  // TempFolder: their files would take each other's place.
  std::vector<TBindImageType> BindImages;
  bool BindImagesEnabled = false;
  std::string TempFolder;  // ends with '/'
  // What WriteAttr writes instead of a pen the target cannot hold.
  uint16_t DefaultPenColor = 1;
  uint8_t DefaultPenStyle = 1;
  // Test hook: when set, a save fails with "No space left on device" once the new
  // file would grow beyond this many bytes, as a full disk does; the temporary file
  // exists by then.
  std::optional<uint64_t> SaveFailureAfter;
  // Test hook: when set, a drawing loaded with it loads as usual, but decoding its
  // records when they are first asked for (to draw them, say) raises std::bad_alloc,
  // as running out of memory there does. Counting the slots' uses reads the kept file
  // without decoding, so the lists still fill.
  bool DecodeRunsOutOfMemory = false;
};

// Empties BindImages (the scratch files stay).
void ClearBindImages(TJwwContext& context);
// Deletes the scratch files of BindImages (the list stays).
void DeleteBindImageFiles(const TJwwContext& context);
// Lets go of the drawing's images: deletes their scratch files and empties the list.
// What a front end calls before loading another drawing into the same document and
// when it is done with it.
void ReleaseBindImages(TJwwContext& context);

}  // namespace tessaly
