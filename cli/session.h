// The process-wide image list during a command: a private scratch folder for the
// images of the drawings loaded with images enabled, emptied between drawings and
// removed at the end.
#pragma once

#include <string>

#include "jww/jwwunit.h"

namespace tessaly::cli {

class ImageSession {
 public:
  // Creates the scratch folder under $TMPDIR (or /tmp) and points the image list at
  // it; raises std::runtime_error when it cannot be created.
  ImageSession();
  ~ImageSession();
  ImageSession(const ImageSession&) = delete;
  ImageSession& operator=(const ImageSession&) = delete;

  // Deletes the scratch files of the previous drawing and empties the image list;
  // then loads `path` with images extracted (or skipped).
  bool Load(TJwwData& doc, const std::string& path, bool images);
  // Deletes the scratch files of the last drawing and empties the image list.
  void DropImages();

  const std::string& Folder() const { return folder_; }
  // The embedded images of the drawing last loaded with images.
  size_t ImageCount() const;

 private:
  std::string folder_;
};

}  // namespace tessaly::cli

namespace tessaly::cli {

// Loads without extracting embedded images, as the slots need none. Safe on several
// threads at once once PrepareLoadsWithoutImages has run on the calling thread.
void PrepareLoadsWithoutImages();
bool LoadWithoutImages(TJwwData& doc, const std::string& path);

}  // namespace tessaly::cli
