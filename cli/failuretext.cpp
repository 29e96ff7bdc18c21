#include "cli/failuretext.h"

namespace tessaly::cli {

std::string FailureText(const Failure& f) {
  switch (f.Kind) {
    case FailureKind::None:
      return "no failure";
    case FailureKind::NotADrawing:
      return "not a JWW drawing (it does not start with \"JwwData.\")";
    case FailureKind::VersionTooOld:
      return "version " + VersionText(f.Version) + " is below " + VersionText(f.OldestVersion);
    case FailureKind::ChangedOnDisk:
      return "another program changed the file after it was read";
    // Where reading stopped, which record, which step of a save or copy and the
    // system's reason: the description raised with the failure says it best.
    case FailureKind::CutShort:
    case FailureKind::DamagedRecord:
    case FailureKind::DamagedDrawing:
    case FailureKind::SameFile:
    case FailureKind::OutOfMemory:
    case FailureKind::NotFound:
    case FailureKind::NoPermission:
    case FailureKind::ReadOnly:
    case FailureKind::DiskFull:
    case FailureKind::IsFolder:
    case FailureKind::NotRegularFile:
    case FailureKind::NameTooLong:
    case FailureKind::Busy:
    case FailureKind::TooLarge:
    case FailureKind::SystemError:
      break;
  }
  return f.Description();
}

}  // namespace tessaly::cli
