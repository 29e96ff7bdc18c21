/*
 * Words a caught exception as a failure's kind and detail.
 */
#include "window/corework.h"

#include <string>

namespace tessaly::window {

Failure CoreWorkFailure(FailureKind kind, const char* doing, const char* what) noexcept {
  Failure failure;
  failure.Kind = kind;
  try {
    // Gives, for example, "out of memory while reading the drawing's slots".
    failure.Detail = std::string(what) + " while " + doing;
  } catch (...) {
    failure.Detail.clear();
  }
  return failure;
}

}  // namespace tessaly::window
