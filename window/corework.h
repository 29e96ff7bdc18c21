// Work of the core that the window asks for inside one of Qt's event handlers:
// decoding a drawing's records on first use, collecting its objects, counting their
// uses, painting them. Whatever it raises (running out of memory, mostly) must not
// leave the handler, since an exception in Qt's event loop ends the program; it comes
// back as a failure, a kind with details, for the window to word.
#pragma once

#include <exception>
#include <new>
#include <utility>

#include "text/failure.h"

namespace tessaly::window {

// A failure of `kind` while `doing` ("collecting the drawing's objects"). Built
// without letting a further failure out: after running out of memory, even the
// detail's text may not fit, and the kind alone still says what happened.
Failure CoreWorkFailure(FailureKind kind, const char* doing, const char* what) noexcept;

// Runs `work`; kind None when it finished, otherwise what stopped it.
template <class Work>
Failure RunCoreWork(const char* doing, Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
    return {};
  } catch (const std::bad_alloc&) {
    return CoreWorkFailure(FailureKind::OutOfMemory, doing, "out of memory");
  } catch (const std::exception& e) {
    return CoreWorkFailure(FailureKind::SystemError, doing, e.what());
  } catch (...) {
    return CoreWorkFailure(FailureKind::SystemError, doing, "unknown failure");
  }
}

}  // namespace tessaly::window
