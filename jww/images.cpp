// The images embedded in a drawing of version 7.00 or later, carried through scratch
// files in the drawing's TempFolder: written out on load, read back on save for the
// images that texts still refer to, deleted when the drawing is let go.
//
// Scratch file names: TempFolder followed by the image's name. A name in the
// Shift-JIS form is used as the system names files (FileNameOfShiftJis: its bytes as
// they are on POSIX, UTF-8 on Windows; two different names never share a file); a
// name in the Unicode form is converted to UTF-8. Creating, reading back
// and deleting all go through ScratchPath, so they always agree.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "jww/format.h"
#include "jww/imageblocks.h"
#include "text/platform.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr std::string_view kEmbeddedPrefix = "^@BM%temp%";

std::string ScratchPath(const std::string& folder, const JwwString& name) {
  return folder + (name.IsUnicode() ? ToUtf8(name) : FileNameOfShiftJis(name.bytes));
}

// A scratch file replaces whatever bears its name: a symbolic link is removed rather
// than written through, and the exclusive create fails instead of following a link
// that appears in between.
int CreateScratchFile(const std::string& path) {
  RemoveFile(path);
  return CreateExclusive(path, 0666);
}

auto ReadFromDrawing(ArchiveReader& in) {
  return [&in](unsigned char* buffer, size_t n) { return in.ReadUpTo(buffer, n); };
}

uint64_t DropImageData(ArchiveReader& in, int32_t size) {
  return CopyInBlocks(size, ReadFromDrawing(in), [](const unsigned char*, size_t) {});
}

// "image 2 (pic.bmp)": which image, by position and by the name the drawing gives it.
std::string ImageLabel(const TBindImageType& image, int32_t i) {
  return "image " + std::to_string(i) + " (" + ToUtf8(image.Name) + ")";
}

IoError ImageFailure(int err, uint64_t offset, const std::string& what) {
  return IoError(err, offset, what + ": " + std::strerror(err));
}

// Copies the image's data into its scratch file. Any failure (the file cannot be
// created, a write is refused because the scratch folder is full) ends the load: a
// drawing loaded without one of its images would be saved without it.
uint64_t ExtractImage(ArchiveReader& in, const std::string& folder, const TBindImageType& image,
                      int32_t i) {
  const std::string path = ScratchPath(folder, image.Name);
  OwnedDescriptor file(CreateScratchFile(path));
  if (!file.IsOpen()) {
    throw ImageFailure(errno, in.Offset(),
                       "cannot extract " + ImageLabel(image, i) + " to the scratch file " + path);
  }
  int error = 0;
  const uint64_t copied =
      CopyInBlocks(image.Size, ReadFromDrawing(in), [&](const unsigned char* data, size_t n) {
        if (error == 0) error = WriteAll(file.Get(), data, n);
      });
  // The system may report only when closing that the last bytes were not written.
  if (const int closing = file.Close(); error == 0) error = closing;
  if (error != 0) {
    RemoveFile(path);
    throw ImageFailure(error, in.Offset(),
                       "cannot extract " + ImageLabel(image, i) + " to the scratch file " + path);
  }
  return copied;
}

void WriteImage(ArchiveWriter& out, StringForm form, const std::string& folder,
                const TBindImageType& image, int32_t i) {
  WriteString(out, image.Name, form, What("the name of image ", i));
  const std::string path = ScratchPath(folder, image.Name);
  const std::string label = ImageLabel(image, i);
  const OwnedDescriptor file(OpenForReadingNoFollow(path));
  if (!file.IsOpen()) {
    throw ImageFailure(errno, out.Offset(),
                       "cannot write back " + label + " from the scratch file " + path);
  }
  const int fd = file.Get();
  const std::optional<FileStamp> stamp = StampOfDescriptor(fd);
  if (!stamp) throw ImageFailure(errno, out.Offset(), "cannot measure " + path);
  if (EntryKindOfDescriptor(fd) != EntryKind::RegularFile) {
    throw IoError(EINVAL, out.Offset(),
                  "cannot write back " + label + ": the scratch file " + path +
                      " is not a regular file");
  }
  if (stamp->Size > std::numeric_limits<int32_t>::max()) {
    throw IoError(EFBIG, out.Offset(),
                  "cannot write back " + label + ": the scratch file " + path +
                      " is too large for a drawing");
  }
  const int32_t size = static_cast<int32_t>(stamp->Size);
  out.I32(size, What("the size of image ", i));
  int error = 0;
  const What what("the data of image ", i);
  uint64_t copied = CopyInBlocks(
      size,
      [&](unsigned char* buffer, size_t n) {
        const long got = ReadFull(fd, buffer, n);
        if (got < 0) error = errno;
        return got < 0 ? size_t{0} : static_cast<size_t>(got);
      },
      [&](const unsigned char* data, size_t n) { out.Write(data, n, what); });
  if (error != 0) {
    throw ImageFailure(error, out.Offset(),
                       "cannot write back " + label + " from the scratch file " + path);
  }
  // The size is already written: a file that shrank meanwhile would make the drawing
  // unreadable, so the save fails instead.
  if (copied != static_cast<uint64_t>(size)) {
    throw IoError(FailureKind::SystemError, 0, out.Offset(),
                  "cannot write back " + label + ": the scratch file " + path +
                      " shrank while it was copied");
  }
}

// An image with data was extracted on load, so its scratch file must still be there:
// one that is gone (or was replaced by something else than a file) fails the save
// rather than leave the image out. An image without data never had one.
bool HasScratchFile(const std::string& folder, const TBindImageType& image) {
  const std::string path = ScratchPath(folder, image.Name);
  if (EntryKindOf(path) == EntryKind::Missing) {
    if (errno == ENOENT && image.Size == 0) return false;
    throw ImageFailure(errno, 0, "cannot write back the image " + ToUtf8(image.Name) +
                                     ": its scratch file " + path + " is gone");
  }
  return true;  // a file of another kind fails when it is opened
}

// Letters a to z become A to Z; double-byte characters of the Shift-JIS form and
// every other unit stay as they are.
JwwString UpperCased(const JwwString& text) {
  JwwString upper = text;
  for (size_t i = 0; i < text.Units(); ++i) {
    const uint16_t unit = text.UnitAt(i);
    if (!text.IsUnicode() && IsSjisLeadByte(static_cast<uint8_t>(unit))) {
      ++i;
    } else if (unit >= 'a' && unit <= 'z') {
      upper.bytes[text.IsUnicode() ? 2 * i : i] = static_cast<char>(unit - 'a' + 'A');
    }
  }
  return upper;
}

// The upper-cased name that a text "^@BM%temp%<name>,..." refers to; nothing for any
// other text and for an empty name.
std::optional<JwwString> ReferencedImage(const JwwString& content) {
  const size_t units = content.Units();
  if (units <= kEmbeddedPrefix.size()) return std::nullopt;
  for (size_t i = 0; i < kEmbeddedPrefix.size(); ++i) {
    if (content.UnitAt(i) != static_cast<uint8_t>(kEmbeddedPrefix[i])) return std::nullopt;
  }
  size_t comma = kEmbeddedPrefix.size();
  while (comma < units && content.UnitAt(comma) != ',') ++comma;
  if (comma == units || comma == kEmbeddedPrefix.size()) return std::nullopt;
  JwwString name;
  name.form = content.form;
  for (size_t i = kEmbeddedPrefix.size(); i < comma; ++i) name.AppendUnit(content.UnitAt(i));
  return UpperCased(name);
}

// Finds the first image whose upper-cased name begins with a reference, comparing in
// the reference's string form.
class ImageMatcher {
 public:
  ImageMatcher(const std::vector<TBindImageType>& images, std::vector<bool>& keep)
      : images_(images), keep_(keep) {}

  void Keep(const JwwString& reference) {
    const auto& names = NamesIn(reference.form);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i].bytes.starts_with(reference.bytes)) {
        keep_[i] = true;
        return;
      }
    }
  }

 private:
  const std::vector<JwwString>& NamesIn(StringForm form) {
    auto& names = names_[static_cast<size_t>(form)];
    if (!names) {
      names.emplace();
      names->reserve(images_.size());
      for (const TBindImageType& image : images_) {
        names->push_back(UpperCased(ToForm(image.Name, form)));
      }
    }
    return *names;
  }

  const std::vector<TBindImageType>& images_;
  std::vector<bool>& keep_;
  std::optional<std::vector<JwwString>> names_[2];
};

void KeepReferredImages(const TEntJwwEntityLists& lists, ImageMatcher& matcher) {
  for (const TEntJwwOrder& entry : lists.EntityOrder()) {
    if (entry.Kind != kKindText || entry.Index < 0 ||
        static_cast<size_t>(entry.Index) >= lists.Texts().size()) {
      continue;
    }
    if (auto reference = ReferencedImage(lists.Texts()[static_cast<size_t>(entry.Index)].Content)) {
      matcher.Keep(*reference);
    }
  }
}

bool HasGzExtension(const JwwString& name) {
  const size_t n = name.Units();
  return n >= 3 && name.UnitAt(n - 3) == '.' && (name.UnitAt(n - 2) | 0x20) == 'g' &&
         (name.UnitAt(n - 1) | 0x20) == 'z';
}

JwwString WithoutGzExtension(const JwwString& name) {
  JwwString base = name;
  base.bytes.resize(name.bytes.size() - (name.IsUnicode() ? 6 : 3));
  return base;
}

}  // namespace

bool IsUsableImageName(const JwwString& name) {
  const size_t n = name.Units();
  if (n == 0) return false;
  if (n <= 2 && name.UnitAt(0) == '.' && name.UnitAt(n - 1) == '.') return false;  // . and ..
  // A NUL would cut the path short and name some other file.
  if (!name.IsUnicode() && name.bytes.find('\0') != std::string::npos) return false;
  for (size_t i = 0; i < n; ++i) {
    const uint16_t unit = name.UnitAt(i);
    if (!name.IsUnicode() && IsSjisLeadByte(static_cast<uint8_t>(unit))) {
      ++i;  // the next byte, a "\" included, is part of this character
    } else if (unit == 0 || unit == ':' || unit == '/' || unit == '\\') {
      return false;
    }
  }
  return true;
}

void ClearBindImages(TJwwContext& context) { context.BindImages = {}; }

void ReleaseBindImages(TJwwContext& context) {
  DeleteBindImageFiles(context);
  ClearBindImages(context);
}

uint64_t ReadBindImages(ArchiveReader& in, TJwwContext& context, std::string* why) {
  if (!context.BindImagesEnabled) return in.Offset();
  ClearBindImages(context);
  const int32_t count = in.I32("the image count");
  uint64_t cut_at = UINT64_MAX;
  // One entry per image actually read: the count is a claim and reserves nothing.
  for (int32_t i = 1; i <= count; ++i) {
    const uint64_t entry_start = in.Offset();
    TBindImageType& image = context.BindImages.emplace_back();
    image.Name = ReadString(in, What("the name of image ", i));
    image.Size = in.I32(What("the size of image ", i));
    if (image.Name.empty() || image.Size == 0) continue;
    const uint64_t copied = IsUsableImageName(image.Name)
                                ? ExtractImage(in, context.TempFolder, image, i)
                                : DropImageData(in, image.Size);
    // The file ended inside the data: the image is kept as far as it goes, and the
    // drawing counts as read only up to the start of its entry.
    if (image.Size > 0 && copied < static_cast<uint64_t>(image.Size) && cut_at == UINT64_MAX) {
      cut_at = entry_start;
      if (why) {
        *why = ImageLabel(image, i) + " is cut off: the file holds " + std::to_string(copied) +
               " of its " + std::to_string(image.Size) + " bytes";
      }
    }
  }
  return std::min(cut_at, in.Offset());
}

uint64_t SkipBindImages(ArchiveReader& in, std::string& why) {
  if (in.Remaining() == 0) return in.Offset();  // a drawing that ends before the section
  uint64_t entry_start = in.Offset();
  try {
    const int32_t count = in.I32("the image count");
    for (int32_t i = 1; i <= count; ++i) {
      entry_start = in.Offset();
      const JwwString name = ReadString(in, What("the name of image ", i));
      const int32_t size = in.I32(What("the size of image ", i));
      if (!name.empty() && size > 0) {
        in.Skip(static_cast<uint64_t>(size), What("the data of image ", i));
      }
    }
  } catch (const IoError& e) {
    why = std::string("the image section cannot be read (") + e.what() + ")";
    return entry_start;
  }
  return in.Offset();
}

std::vector<bool> WriteBindImages(ArchiveWriter& out, const TJwwData& doc) {
  const TJwwContext& context = doc.Context;
  const auto& images = context.BindImages;
  // The marks are the save's own: the drawing, and so a drawing saved from two
  // threads, stays as it is.
  std::vector<bool> keep(images.size(), false);
  if (context.BindImagesEnabled) {
    ImageMatcher matcher(images, keep);
    KeepReferredImages(doc, matcher);
    for (const TEntJwwBlockDef& def : doc.BlockDefs) KeepReferredImages(def.Lists(), matcher);
  }
  int32_t count = 0;
  for (size_t k = 0; k < images.size(); ++k) {
    if (!keep[k]) continue;
    if (IsUsableImageName(images[k].Name) && HasScratchFile(context.TempFolder, images[k])) {
      ++count;
    } else {
      keep[k] = false;  // a name that cannot be a file, or an image without data
    }
  }
  out.I32(count, "the image count");
  int32_t i = 0;
  for (size_t k = 0; k < images.size(); ++k) {
    if (keep[k]) WriteImage(out, doc.Form, context.TempFolder, images[k], ++i);
  }
  return keep;
}

void DeleteBindImageFiles(const TJwwContext& context) {
  // Failures are ignored: a file that is not there, or cannot go, is left alone.
  const auto& images = context.BindImages;
  for (const TBindImageType& image : images) {
    if (IsUsableImageName(image.Name) && HasGzExtension(image.Name)) {
      RemoveFile(ScratchPath(context.TempFolder, image.Name));
    }
  }
  for (const TBindImageType& image : images) {
    if (!IsUsableImageName(image.Name)) continue;
    const JwwString base = HasGzExtension(image.Name) ? WithoutGzExtension(image.Name) : image.Name;
    if (IsUsableImageName(base)) RemoveFile(ScratchPath(context.TempFolder, base));
  }
}

}  // namespace tessaly
