// Why a file could not be read, written, backed up or restored: a kind that a front
// end words in its own language, with the details a technical reader needs.
//
// The core never asks a front end to read its English: the window turns the kind into
// a Japanese sentence and shows the details beside it, the command line words the
// kind in English. The English description is built when the failure is shown (or,
// for a read error, when it is raised), never on the success path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

enum class FailureKind : uint8_t {
  None,            // nothing failed
  NotADrawing,     // the file does not start with the signature "JwwData."
  VersionTooOld,   // a drawing older than the oldest version that can be read or used
  CutShort,        // the file ends in the middle of what is being read
  DamagedRecord,   // bytes that cannot be what they should be (a class tag, a count)
  DamagedDrawing,  // loaded, but bytes were left unread: must not be written over
  NotFound,        // no such file, or a folder on the way is missing
  NoPermission,    // the system refuses this user (EACCES, EPERM)
  ReadOnly,        // the file system, or the file itself, is read-only
  DiskFull,        // no space left, or the user's quota is used up
  IsFolder,        // a folder where a file was expected
  NotRegularFile,  // a FIFO, a device or something else that is no plain file
  ChangedOnDisk,   // another program wrote the file after it was loaded
  SameFile,        // two paths that must differ lead to one file
  OutOfMemory,
  NameTooLong,
  Busy,            // another program holds the file (locked, in use)
  TooLarge,        // more than a file or a drawing can hold
  SystemError,     // any other error of the system; see SystemError
};

// What was being done to the file when it failed.
enum class FileAccess : uint8_t { Reading, Writing };

struct Failure {
  FailureKind Kind = FailureKind::None;
  FileAccess Access = FileAccess::Reading;
  // The file the failure concerns, UTF-8; may be empty when the caller names it.
  std::string Path;
  // Where in the file, when a byte position is known.
  std::optional<uint64_t> Offset;
  // The system's error number (errno numbering on every system; 0 when none).
  int SystemError = 0;
  // VersionTooOld: the file's version and the oldest one accepted (420 = 4.20).
  int32_t Version = 0;
  int32_t OldestVersion = 0;
  // DamagedDrawing: how many bytes at the end of the file were not read.
  uint64_t UnreadBytes = 0;
  // The technical English text as it was raised ("unexpected end of file at offset
  // 0x38ce while reading the name of layer 37"): what was being read and where.
  // Empty when the kind and the fields above say everything.
  std::string Detail;

  explicit operator bool() const { return Kind != FailureKind::None; }

  // One line of technical English: Detail when it was raised with one, otherwise a
  // text built now from the kind and the fields.
  std::string Description() const;
};

// The kind for an errno value (0 gives None; an unknown value SystemError). The
// Windows side of the platform layer hands its error codes on as errno values.
FailureKind KindOfSystemError(int err);

// A failure of the system while reading or writing `path`.
Failure SystemFailure(int err, FileAccess access, std::string path, std::string detail = {});

// A stable English identifier of a kind ("not-a-drawing", "disk-full"), for tests and
// machine-readable output.
std::string_view KindName(FailureKind kind);

// "7.00" for 700, "2.19" for 219, "-0.05" for -5: a version as the user reads it.
std::string VersionText(int32_t version);

// The system's own English-or-local text for an errno value ("No such file or
// directory"); part of the technical details only.
std::string SystemErrorText(int err);

}  // namespace tessaly
