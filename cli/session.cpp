#include "cli/session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "jww/format.h"
#include "jww/globals.h"

namespace tessaly::cli {
namespace {

std::string MakePrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessaly-cli-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    throw std::runtime_error("cannot create a scratch folder in " + pattern.substr(0, pattern.rfind('/')) +
                             ": " + std::strerror(errno));
  }
  return name.data();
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
