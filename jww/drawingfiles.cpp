/*
 * Turns the paths a user names into a list of drawings and a list of problems. FindDrawings feeds
 * each path to one DrawingCollector, which takes a named file whatever its name but filters a
 * folder's entries by extension. The set of files already seen spans all the paths, so overlapping
 * arguments do not repeat a drawing.
 */
#include "jww/drawingfiles.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>

#include "text/folderlist.h"
#include "text/platform.h"

namespace tessaly {
namespace {

class DrawingCollector {
 public:
  explicit DrawingCollector(bool recursive) : recursive_(recursive) {}

  void AddNamed(const std::string& path) {
    const EntryKind kind = EntryKindFollowing(path);
    if (kind == EntryKind::Folder) {
      AddFolder(path);
    } else if (kind == EntryKind::Missing) {
      result_.Problems.push_back({path, "no such file or folder"});
    } else {
      AddFile(path);  // named by the user: whatever its name, it is meant
    }
  }

  DrawingFiles Result() && { return std::move(result_); }

 private:
  void AddFolder(const std::string& folder) {
    std::vector<std::string> names;
    try {
      names = FolderEntryNames(folder);
    } catch (const std::runtime_error& e) {
      // An unreadable folder costs only its own entries; the walk goes on with the others.
      result_.Problems.push_back({folder, e.what()});
      return;
    }
    // One look at each drawing, none at another name unless subfolders are walked:
    // a set of thousands of drawings is listed before any of them is read.
    for (const std::string& name : names) {
      const std::string path = JoinPath(folder, name);
      if (IsDrawingFileName(name)) {
        FileStamp stamp;
        const EntryKind kind = EntryKindFollowing(path, stamp);
        if (kind == EntryKind::RegularFile) {
          AddFile(path, stamp);
          continue;
        }
        // A folder called "old.jww" can still be walked below; anything else, such as a dangling
        // link, is dropped without a problem entry.
        if (kind != EntryKind::Folder) continue;
      }
      // A link to a folder is not walked.
      if (recursive_ && EntryKindOf(path) == EntryKind::Folder) AddFolder(path);
    }
  }

  void AddFile(const std::string& path) {
    if (const std::optional<FileStamp> stamp = StampOfPath(path)) {
      AddFile(path, *stamp);
    } else {
      // Without a stamp there is no identity to compare, so this path is listed even if it
      // repeats.
      result_.Drawings.push_back(path);
    }
  }

  void AddFile(const std::string& path, const FileStamp& stamp) {
    // Device and inode identify the file, so of two hard links the first path met stays.
    if (!seen_.insert({stamp.Device, stamp.Inode}).second) return;
    result_.Drawings.push_back(path);
  }

  bool recursive_;
  std::set<std::pair<uint64_t, uint64_t>> seen_;
  DrawingFiles result_;
};

}  // namespace

bool IsDrawingFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".jww";
  // A bare ".jww" is refused, and the subtraction below cannot wrap.
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail = name.substr(name.size() - kExtension.size());
  for (size_t i = 0; i < kExtension.size(); ++i) {
    // tolower is undefined for negative char values, hence the cast.
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kExtension[i]) return false;
  }
  return true;
}

DrawingFiles FindDrawings(const std::vector<std::string>& paths, bool recursive) {
  DrawingCollector collector(recursive);
  for (const std::string& path : paths) collector.AddNamed(path);
  return std::move(collector).Result();
}

}  // namespace tessaly
