#include "cli/session.h"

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

ImageSession::ImageSession() : folder_(MakePrivateFolder()) {}

ImageSession::~ImageSession() {
  DropImages();
  RemoveScratchFolder(PathOfUtf8(folder_));
}

void ImageSession::DropImages() { ReleaseBindImages(last_); }

size_t ImageSession::ImageCount() const { return last_.BindImages.size(); }

bool ImageSession::Load(TJwwData& doc, const std::string& path, bool images) {
  DropImages();
  doc.Context.TempFolder = folder_ + "/";
  doc.Context.BindImagesEnabled = images;
  const bool loaded = doc.Load(path);
  if (images) last_ = doc.Context;
  return loaded;
}

}  // namespace tessaly::cli

namespace tessaly::cli {

void PrepareLoadsWithoutImages() {}

bool LoadWithoutImages(TJwwData& doc, const std::string& path) {
  doc.Context.BindImagesEnabled = false;
  return doc.Load(path);
}

}  // namespace tessaly::cli
