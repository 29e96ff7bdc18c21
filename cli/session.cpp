#include "cli/session.h"

#include <filesystem>

#include "jww/globals.h"
#include "text/pathtext.h"
#include "text/scratchfolder.h"

namespace tessaly::cli {
namespace {

// A folder only this user can enter, made exclusively under $TMPDIR or /tmp (the
// user's temporary folder on Windows, whose path may hold any character: UTF-8, as
// every path of the core).
std::string MakePrivateFolder() {
  return Utf8OfPath(MakeScratchFolder(SystemTempFolder(), "tessaly-cli-"));
}

}  // namespace

ImageSession::ImageSession() : folder_(MakePrivateFolder()) {
  ResetGlobals();
  Globals().TempFolder = folder_ + "/";
}

ImageSession::~ImageSession() {
  DropImages();
  std::error_code ignored;
  std::filesystem::remove_all(PathOfUtf8(folder_), ignored);
  ResetGlobals();
}

void ImageSession::DropImages() {
  ReleaseBindImages();
}

size_t ImageSession::ImageCount() const { return Globals().BindImages.size(); }

bool ImageSession::Load(TJwwData& doc, const std::string& path, bool images) {
  DropImages();
  Globals().BindImagesEnabled = images;
  return doc.Load(path);
}

}  // namespace tessaly::cli

namespace tessaly::cli {

void PrepareLoadsWithoutImages() { Globals().BindImagesEnabled = false; }

bool LoadWithoutImages(TJwwData& doc, const std::string& path) { return doc.Load(path); }

}  // namespace tessaly::cli
