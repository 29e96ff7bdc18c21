// Load and Save of a whole drawing.
//
// Save never writes over the drawing in place: it writes a temporary file in the
// destination's folder, puts it on disk and renames it over the destination only when
// every byte is there. A failed save therefore leaves the previous file as it was.
#include "jww/loadsave.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "jww/jwwunit.h"
#include "text/archive.h"
#include "text/hugepages.h"
#include "text/platform.h"

namespace tessaly {
namespace {

std::string SystemMessage(int err) { return std::strerror(err); }

// Gives the replacing file the owner and permissions of the file it replaces.
// Changing the owner is allowed to fail (only the superuser may give files away).
void TakeOverPermissions(int fd, const std::string& old) {
  if (int err = TakeOverOwnerAndMode(fd, old)) {
    throw IoError(err, 0, "cannot set the permissions: " + SystemMessage(err));
  }
}

Failure Failed(FailureKind kind, FileAccess access, const std::string& path,
              std::string detail) {
  Failure f;
  f.Kind = kind;
  f.Access = access;
  f.Path = path;
  f.Detail = std::move(detail);
  return f;
}

Failure CannotCreate(const std::string& path, int err) {
  return SystemFailure(err, FileAccess::Writing, path, "cannot create: " + SystemMessage(err));
}

constexpr std::string_view kSignature = "JwwData.";
using SignatureBytes = std::array<char, kSignature.size()>;

// Only a file that begins as a drawing is read whole: a file larger than the reader's
// window that does not is refused from its first bytes, read into `first`, as the
// header reader refuses it. A file no larger is read whole by its first read in any
// case, straight into the memory kept for it, and refused from there: nothing is read
// here (the empty beginning).
std::string_view BeginningOfALargeDrawing(TJwwData& doc, ArchiveReader& file,
                                          SignatureBytes& first) {
  if (file.Size() <= ArchiveReader::kWindowSize) return {};
  const std::string_view begin(first.data(), file.ReadUpTo(first.data(), first.size()));
  if (begin != kSignature) {
    ArchiveReader bytes = ArchiveReader::FromMemory(begin.data(), begin.size());
    ReadHeader(doc, bytes);  // raises the header reader's failure
  }
  return begin;
}

// Memory for the whole file, never mapped: `spare` when it is large enough (the file
// of the drawing loaded before, which nothing holds any more), so that loading one
// drawing after another reuses the same pages. `begin` holds the file's first bytes
// when they were read already.
std::shared_ptr<KeptFile> MemoryForFile(uint64_t file_size, std::shared_ptr<KeptFile> spare,
                                        std::string_view begin) {
  const auto size = static_cast<size_t>(file_size);
  std::shared_ptr<KeptFile> kept = std::move(spare);
  if (!kept || kept->Capacity < size) {
    kept = std::make_shared<KeptFile>();
    kept->Bytes.reset(new uint8_t[size]);
    kept->Capacity = size;
    PreferHugePages(kept->Bytes.get(), size);
  }
  kept->Size = size;
  if (!begin.empty()) std::memcpy(kept->Bytes.get(), begin.data(), begin.size());
  return kept;
}

}  // namespace

std::string FileSavedAt(const std::string& path) {
  if (EntryKindOf(path) != EntryKind::SymbolicLink) return path;
  return ResolvedPath(path);
}

Failure SaveRefusal(const std::string& path) {
  const std::string destination = FileSavedAt(path);
  const EntryKind old = EntryKindFollowing(destination);
  if (old == EntryKind::Folder) {
    return Failed(FailureKind::IsFolder, FileAccess::Writing, path,
                  "cannot create: " + SystemMessage(EISDIR));
  }
  if (old != EntryKind::Missing && old != EntryKind::RegularFile) {
    return Failed(FailureKind::NotRegularFile, FileAccess::Writing, path,
                  "cannot create: not a regular file");
  }
  // Renaming would replace a file that its owner has made read-only; writing into
  // it in place would be refused, and so is this.
  if (int err = old != EntryKind::Missing ? WriteAccessError(destination) : 0) {
    return CannotCreate(path, err);
  }
  if (int err = FolderWriteAccessError(FolderOf(destination))) return CannotCreate(path, err);
  return {};
}

bool TJwwData::Load(const std::string& path) {
  ForgetFailure();
  std::shared_ptr<KeptFile> spare = SpareKeptFile();
  Clear();
  DiskStamp.reset();
  bool ok = false;
  try {
    ArchiveReader file = [&] {
      try {
        return ArchiveReader::OpenFile(path);
      } catch (const IoError& e) {
        // The caller names the file; the message says what went wrong with it.
        throw IoError(e.Kind(), e.Code(), 0, "cannot open: " + OpenFailureText(e.Code()));
      }
    }();
    DiskStamp = file.Stamp();
    // The file is read whole and kept: its records are decoded when they are asked
    // for. Body offsets are 32 bits, so a larger file is decoded as it is read.
    std::shared_ptr<KeptFile> kept;
    if (file.Size() <= UINT32_MAX) {
      SignatureBytes first;
      const std::string_view begin = BeginningOfALargeDrawing(*this, file, first);
      kept = MemoryForFile(file.Size(), std::move(spare), begin);
    }
    // The file is read into the kept memory as the reading goes (a chunk ahead), and
    // whatever no section took in is read at the end.
    KeptFile* const filling = kept.get();
    ArchiveReader in =
        kept ? ArchiveReader::FillingMemory(std::move(file), kept->Bytes.get()) : std::move(file);
    ReadHeader(*this, in);
    if (Header.Version < kOldestReadableVersion) {
      Failure f;
      f.Kind = FailureKind::VersionTooOld;
      f.Path = path;
      f.Version = Header.Version;
      f.OldestVersion = kOldestReadableVersion;
      NoteFailure(std::move(f));
      return false;  // nothing more was read, so there is no tree to build
    }
    if (kept) {
      kept->Version = Header.Version;
      kept->DecodesRunOutOfMemory = Context.DecodeRunsOutOfMemory;
    }
    ReadEntities(*this, in, std::move(kept));
    if (filling) {
      in.FillRest();
      filling->Size = static_cast<size_t>(in.Offset() + in.Buffered());
    }
    in.Close();
    ok = true;
  } catch (const IoError& e) {
    NoteFailure(FailureOf(e, FileAccess::Reading, path));
  } catch (const std::bad_alloc&) {
    NoteFailure(Failed(FailureKind::OutOfMemory, FileAccess::Reading, path,
                       "out of memory while reading the drawing"));
  } catch (const std::exception& e) {
    NoteFailure(Failed(FailureKind::SystemError, FileAccess::Reading, path, e.what()));
  }
  // The tree is built over whatever was read, also after a failure.
  try {
    BuildBlockTree(*this);
  } catch (const std::bad_alloc&) {
    if (ok) {
      NoteFailure(Failed(FailureKind::OutOfMemory, FileAccess::Reading, path,
                         "out of memory while building the block tree"));
    }
    ok = false;
  } catch (const std::exception& e) {
    if (ok) {
      NoteFailure(Failed(FailureKind::SystemError, FileAccess::Reading, path,
                         std::string("cannot build the block tree: ") + e.what()));
    }
    ok = false;
  }
  return ok;
}

std::shared_ptr<KeptFile> TJwwData::SpareKeptFile() {
  std::shared_ptr<const KeptFile> kept = KeptShared();
  if (!kept) return nullptr;
  // The drawing's lists and its definitions' lists hold it; anything else (a copy of
  // the document) that holds it keeps it as it is.
  Release();
  if (kept.use_count() != 1) return nullptr;
  // Made as a KeptFile that changes (MemoryForFile); const only while it is shared.
  return std::const_pointer_cast<KeptFile>(std::move(kept));
}

namespace {

// Runs a step of a save at `path`: what it raises, as a failure of the save.
Failure SaveStep(const std::string& path, const std::function<void()>& step) {
  try {
    step();
    return {};
  } catch (const IoError& e) {
    return FailureOf(e, FileAccess::Writing, path);
  } catch (const std::bad_alloc&) {
    return Failed(FailureKind::OutOfMemory, FileAccess::Writing, path,
                  "out of memory while writing the drawing");
  } catch (const std::exception& e) {
    return Failed(FailureKind::SystemError, FileAccess::Writing, path, e.what());
  }
}

// Lets go of the cached pages of the file that a save replaces, on a thread of its own
// while the new file is written: the rename at the end would otherwise free them on the
// saving thread (4.5 ms of the save of a 77 MB drawing), and pages freed early serve
// the new file. Only for a large file (the caller looks at its size), beside which the
// thread costs little.
class ReplacedFileRelease {
 public:
  static constexpr int64_t kLeastBytes = int64_t{8} << 20;

  explicit ReplacedFileRelease(const std::string& path) {
    const int fd = OpenRegularForReading(path);
    if (fd < 0) return;  // the rename frees whatever is cached
    if (!Start(fd)) CloseDescriptor(fd);
  }
  ~ReplacedFileRelease() {
    if (thread_.joinable()) thread_.join();
  }
  ReplacedFileRelease(const ReplacedFileRelease&) = delete;
  ReplacedFileRelease& operator=(const ReplacedFileRelease&) = delete;

 private:
  bool Start(int fd) {
    try {
      thread_ = std::thread([fd] {
        ForgetCachedContents(fd);
        CloseDescriptor(fd);
      });
      return true;
    } catch (const std::system_error&) {
      return false;  // the rename frees them, as without this
    }
  }

  std::thread thread_;
};

}  // namespace

bool TJwwData::Save(const std::string& path, int32_t version,
                    const std::function<Failure()>& before_replace) {
  PendingSave pending;
  if (!WriteReplacement(path, version, pending, Durability::Now)) return false;
  if (Failure failed = PutInPlace(pending, before_replace, Durability::Now)) {
    NoteFailure(std::move(failed));
    return false;
  }
  // The drawing on disk is now this one: a later conversion may write it again.
  DiskStamp = StampOfPath(pending.Destination);
  return true;
}

bool TJwwData::WriteReplacement(const std::string& path, int32_t version, PendingSave& pending,
                                Durability durability) {
  ForgetFailure();
  if (!HasTables()) {
    NoteFailure(Failed(FailureKind::SystemError, FileAccess::Writing, path,
                       "the drawing has no header"));
    return false;
  }
  Header.Signature = "JwwData.";
  Failure failed = SaveStep(path, [&] {
    if (Failure refusal = SaveRefusal(path)) {
      throw IoError(refusal.Kind, refusal.SystemError, 0, refusal.Detail);
    }
    pending.Path = path;
    pending.Destination = FileSavedAt(path);
    FileStamp old;
    const bool replacing = EntryKindFollowing(pending.Destination, old) != EntryKind::Missing;
    AtomicFile& temp = pending.File;
    // A new drawing gets the usual permissions (0666 less the umask); a replacing one
    // starts private and takes the old file's permissions before any byte is written.
    if (int err = temp.Create(FolderOf(pending.Destination), replacing ? 0600 : 0666)) {
      throw IoError(err, 0, "cannot create: " + SystemMessage(err));
    }
    if (replacing) TakeOverPermissions(temp.Descriptor(), pending.Destination);
    std::optional<ReplacedFileRelease> release;
    // Sized from the look above: a set of small drawings opens nothing more.
    if (replacing && old.Size >= ReplacedFileRelease::kLeastBytes) release.emplace(pending.Destination);

    // A batch syncs the file system; whether this file's bytes made it is asked of
    // the file itself afterwards.
    if (durability == Durability::Batched) {
      if (int err = temp.KeepForWriteBackCheck()) {
        throw IoError(err, 0, "cannot keep the new file open: " + SystemMessage(err));
      }
    }
    ArchiveWriter out = ArchiveWriter::AdoptDescriptor(temp.Release());
    if (Context.SaveFailureAfter) out.FailAfter(*Context.SaveFailureAfter);
    WriteHeader(*this, out, version);
    WriteEntities(*this, out, version);
    if (durability == Durability::Now) out.Sync();
    out.Close();
  });
  if (!failed) return true;
  NoteFailure(std::move(failed));
  return false;
}

Failure PutInPlace(PendingSave& pending, const std::function<Failure()>& before_replace,
                   Durability durability) {
  return SaveStep(pending.Path, [&] {
    if (before_replace) {
      if (Failure refusal = before_replace()) {
        throw IoError(refusal.Kind, refusal.SystemError, 0, refusal.Description());
      }
    }
    const char* step = nullptr;
    if (int err = pending.File.Commit(pending.Destination, &step, durability)) {
      throw IoError(err, 0, "cannot replace the file: " + SystemMessage(err));
    }
  });
}

}  // namespace tessaly
