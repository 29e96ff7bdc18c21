/*
 * Turns failures into words and codes: an errno value becomes a kind, and a kind with its fields
 * becomes a line of English or a stable identifier. SystemFailure fills the record, taking its
 * kind from KindOfSystemError, and words nothing itself; Description later builds the text from
 * the stored fields. The functions keep no state of their own, so a new kind must be added to each
 * switch that should know it.
 */
#include "text/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessaly {
namespace {

std::string Hex(uint64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
  return text;
}

// Tests whether an offset is present, not whether it is zero: offset 0 still gives " at offset
// 0x0", an unset one adds nothing.
std::string AtOffset(const Failure& f) { return f.Offset ? " at offset " + Hex(*f.Offset) : ""; }

// The English of a kind when nothing more specific was raised with it.
std::string Built(const Failure& f) {
  const char* verb = f.Access == FileAccess::Reading ? "cannot open" : "cannot create";
  switch (f.Kind) {
    case FailureKind::None:
      return {};
    case FailureKind::NotADrawing:
      return "not a JWW drawing: the file does not start with \"JwwData.\"";
    case FailureKind::VersionTooOld:
      return "version " + VersionText(f.Version) + " is below " + VersionText(f.OldestVersion);
    case FailureKind::CutShort:
      return "unexpected end of file" + AtOffset(f);
    case FailureKind::DamagedRecord:
      return "damaged data" + AtOffset(f);
    case FailureKind::DamagedDrawing:
      return "the drawing is damaged: " + std::to_string(f.UnreadBytes) + " bytes were not read";
    case FailureKind::ChangedOnDisk:
      return "the file has changed on disk since it was loaded";
    case FailureKind::SameFile:
      return "the two paths lead to the same file";
    case FailureKind::OutOfMemory:
      return f.Access == FileAccess::Reading ? "out of memory while reading the drawing"
                                             : "out of memory while writing the drawing";
    case FailureKind::NotRegularFile:
      return std::string(verb) + ": not a regular file";
    default:
      break;
  }
  // Reached by kinds without a case above, such as NotFound or Busy. With error number 0 the
  // system's text would speak of success, so EIO's text is used instead.
  return std::string(verb) + ": " + SystemErrorText(f.SystemError ? f.SystemError : EIO);
}

}  // namespace

// Detail replaces the built text as a whole, so an offset or error number shows only if Detail
// mentions it.
std::string Failure::Description() const { return Detail.empty() ? Built(*this) : Detail; }

FailureKind KindOfSystemError(int err) {
  switch (err) {
    case 0:
      return FailureKind::None;
    case ENOENT:
    case ENOTDIR:
      return FailureKind::NotFound;
    case EACCES:
    case EPERM:
      return FailureKind::NoPermission;
    case EROFS:
      return FailureKind::ReadOnly;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FailureKind::DiskFull;
    case EISDIR:
      return FailureKind::IsFolder;
    case ENOMEM:
      return FailureKind::OutOfMemory;
    case ENAMETOOLONG:
      return FailureKind::NameTooLong;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EAGAIN:
    case EDEADLK:
      return FailureKind::Busy;
    case EFBIG:
      return FailureKind::TooLarge;
    default:
      return FailureKind::SystemError;
  }
}

Failure SystemFailure(int err, FileAccess access, std::string path, std::string detail) {
  Failure f;
  f.Kind = KindOfSystemError(err);
  // An err of 0 maps to None, and the Failure would then test false and pass for success. Only the
  // kind is forced; the SystemError field stays 0.
  if (f.Kind == FailureKind::None) f.Kind = FailureKind::SystemError;
  f.Access = access;
  f.Path = std::move(path);
  f.SystemError = err;
  f.Detail = std::move(detail);
  return f;
}

std::string_view KindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::None: return "none";
    case FailureKind::NotADrawing: return "not-a-drawing";
    case FailureKind::VersionTooOld: return "version-too-old";
    case FailureKind::CutShort: return "cut-short";
    case FailureKind::DamagedRecord: return "damaged-record";
    case FailureKind::DamagedDrawing: return "damaged-drawing";
    case FailureKind::NotFound: return "not-found";
    case FailureKind::NoPermission: return "no-permission";
    case FailureKind::ReadOnly: return "read-only";
    case FailureKind::DiskFull: return "disk-full";
    case FailureKind::IsFolder: return "is-a-folder";
    case FailureKind::NotRegularFile: return "not-a-regular-file";
    case FailureKind::ChangedOnDisk: return "changed-on-disk";
    case FailureKind::SameFile: return "same-file";
    case FailureKind::OutOfMemory: return "out-of-memory";
    case FailureKind::NameTooLong: return "name-too-long";
    case FailureKind::Busy: return "busy";
    case FailureKind::TooLarge: return "too-large";
    case FailureKind::SystemError: return "system-error";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // checks enum switches can point out a kind without a name.
  return "system-error";
}

std::string VersionText(int32_t version) {
  // Widened first because the lowest int32_t has no positive counterpart to negate into. The sign
  // is printed apart since -5 / 100 is 0 and would lose it: magnitude 5 splits into 0 and 05.
  const int64_t v = version;
  const int64_t magnitude = v < 0 ? -v : v;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", v < 0 ? "-" : "",
                static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
  return text;
}

std::string SystemErrorText(int err) { return std::strerror(err); }

}  // namespace tessaly
