// The images of a command's drawings: a private scratch folder for the images of the
// drawings loaded with images enabled, emptied between drawings and removed at the
// end.
#pragma once

#include <string>

#include "jww/jwwunit.h"

namespace tessaly::cli {

class ImageSession {
 public:
  // Creates the scratch folder under $TMPDIR (or /tmp); raises std::runtime_error
  // when it cannot be created.
  ImageSession();
  ~ImageSession();
  ImageSession(const ImageSession&) = delete;
  ImageSession& operator=(const ImageSession&) = delete;

  // Deletes the scratch files of the drawing loaded before; then loads `path` into
  // `doc` with its images extracted into the folder (or skipped).
  bool Load(TJwwData& doc, const std::string& path, bool images);
  // Deletes the scratch files of the last drawing loaded with images.
  void DropImages();

  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  TJwwContext last_;  // the images of the last drawing loaded, and where they are
};

}  // namespace tessaly::cli
