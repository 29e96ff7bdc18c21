#include "cli/session.h"

#include <filesystem>

#include "jww/globals.h"
#include "text/scratchfolder.h"

namespace tessaly::cli {
namespace {

// A folder only this user can enter, made exclusively under $TMPDIR or /tmp.
std::string MakePrivateFolder() {
  return MakeScratchFolder(SystemTempFolder(), "tessaly-cli-").string();
}

}  // namespace

ImageSession::ImageSession() : folder_(MakePrivateFolder()) {
  ResetGlobals();
  Globals().TempFolder = folder_ + "/";
}

ImageSession::~ImageSession() {
  DropImages();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  ResetGlobals();
}

void ImageSession::DropImages() {
  ReleaseBindImages();
}

bool ImageSession::Load(TJwwData& doc, const std::string& path, bool images) {
  DropImages();
  Globals().BindImagesEnabled = images;
  return doc.Load(path);
}

}  // namespace tessaly::cli
