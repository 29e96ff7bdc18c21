#include "cli/session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "jww/format.h"
#include "jww/globals.h"

namespace tessaly::cli {
namespace {

// A folder only this user can enter, under $TMPDIR or /tmp.
std::string MakePrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string parent = tmp && *tmp ? tmp : "/tmp";
  std::string pattern = parent + "/tessaly-cli-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot create a scratch folder in " + parent + ": " +
                             std::strerror(errno));
  }
  return pattern;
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
  DeleteBindImageFiles();
  ClearBindImages();
}

bool ImageSession::Load(TJwwData& doc, const std::string& path, bool images) {
  DropImages();
  Globals().BindImagesEnabled = images;
  return doc.Load(path);
}

}  // namespace tessaly::cli
