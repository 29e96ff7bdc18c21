// Load and Save of a whole drawing.
//
// Save never writes over the drawing in place: it writes a temporary file in the
// destination's folder, puts it on disk and renames it over the destination only when
// every byte is there. A failed save therefore leaves the previous file as it was.
#include "jww/loadsave.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "jww/jwwunit.h"
#include "text/archive.h"
#include "text/platform.h"

namespace tessaly {
namespace {

std::string SystemMessage(int err) { return std::strerror(err); }

// The file that a save at `path` replaces: when the path is a symbolic link, the
// file it points to, so that the link keeps leading to the drawing.
std::string ResolveLink(const std::string& path) {
  if (EntryKindOf(path) != EntryKind::SymbolicLink) return path;
  return ResolvedPath(path);  // a dangling link is replaced like a file
}

// Gives the replacing file the owner and permissions of the file it replaces.
// Changing the owner is allowed to fail (only the superuser may give files away).
void TakeOverPermissions(int fd, const std::string& old) {
  if (int err = TakeOverOwnerAndMode(fd, old)) {
    throw IoError(err, 0, "cannot set the permissions: " + SystemMessage(err));
  }
}

}  // namespace

std::string VersionText(int32_t version) {
  int64_t v = version;
  const char* sign = v < 0 ? "-" : "";
  if (v < 0) v = -v;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", sign, static_cast<long long>(v / 100),
                static_cast<long long>(v % 100));
  return text;
}

bool TJwwData::Load(const std::string& path) {
  LastError_.clear();
  Clear();
  DiskStamp.reset();
  bool ok = false;
  try {
    ArchiveReader in = [&] {
      try {
        return ArchiveReader::OpenFile(path);
      } catch (const IoError& e) {
        // The caller names the file; the message says what went wrong with it.
        throw IoError(e.Code(), 0, "cannot open: " + OpenFailureText(e.Code()));
      }
    }();
    DiskStamp = in.Stamp();
    ReadHeader(*this, in);
    if (Header.Version < kOldestReadableVersion) {
      LastError_ = "version " + VersionText(Header.Version) + " is below " +
                   VersionText(kOldestReadableVersion);
      return false;  // nothing more was read, so there is no tree to build
    }
    ReadEntities(*this, in);
    in.Close();
    ok = true;
  } catch (const IoError& e) {
    LastError_ = e.what();
  } catch (const std::bad_alloc&) {
    LastError_ = "out of memory while reading the drawing";
  } catch (const std::exception& e) {
    LastError_ = e.what();
  }
  // The tree is built over whatever was read, also after a failure.
  try {
    BuildBlockTree(*this);
  } catch (const std::bad_alloc&) {
    if (ok) LastError_ = "out of memory while building the block tree";
    ok = false;
  } catch (const std::exception& e) {
    if (ok) LastError_ = std::string("cannot build the block tree: ") + e.what();
    ok = false;
  }
  return ok;
}

bool TJwwData::Save(const std::string& path, int32_t version) {
  LastError_.clear();
  if (!HasTables()) {
    LastError_ = "the drawing has no header";
    return false;
  }
  Header.Signature = "JwwData.";
  try {
    const std::string destination = ResolveLink(path);
    const EntryKind old = EntryKindFollowing(destination);
    const bool replacing = old != EntryKind::Missing;
    if (replacing && old != EntryKind::RegularFile) {
      const bool folder = old == EntryKind::Folder;
      throw IoError(folder ? EISDIR : EINVAL, 0,
                    folder ? "cannot create: " + SystemMessage(EISDIR)
                           : "cannot create: not a regular file");
    }
    // Renaming would replace a file that its owner has made read-only; writing into
    // it in place would be refused, and so is this.
    if (int err = replacing ? WriteAccessError(destination) : 0) {
      throw IoError(err, 0, "cannot create: " + SystemMessage(err));
    }
    AtomicFile temp;
    // A new drawing gets the usual permissions (0666 less the umask); a replacing one
    // starts private and takes the old file's permissions before any byte is written.
    if (int err = temp.Create(FolderOf(destination), replacing ? 0600 : 0666)) {
      throw IoError(err, 0, "cannot create: " + SystemMessage(err));
    }
    if (replacing) TakeOverPermissions(temp.Descriptor(), destination);

    ArchiveWriter out = ArchiveWriter::AdoptDescriptor(temp.Release());
    if (Context.SaveFailureAfter) out.FailAfter(*Context.SaveFailureAfter);
    WriteHeader(*this, out, version);
    WriteEntities(*this, out, version);
    out.Sync();
    out.Close();
    const char* step = nullptr;
    if (int err = temp.Commit(destination, &step)) {
      throw IoError(err, 0, "cannot replace the file: " + SystemMessage(err));
    }
    // The drawing on disk is now this one: a later conversion may write it again.
    DiskStamp = StampOfPath(destination);
    return true;
  } catch (const IoError& e) {
    LastError_ = e.what();
  } catch (const std::bad_alloc&) {
    LastError_ = "out of memory while writing the drawing";
  } catch (const std::exception& e) {
    LastError_ = e.what();
  }
  return false;
}

}  // namespace tessaly
