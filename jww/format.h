// Internal interface between the parts of the JWW format: the entity framing shared
// by the drawing's list and the block-definition section, the record bodies, the
// block definitions and the image section. Not for the front ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jww/bodysizes.h"
#include "jww/context.h"
#include "jww/jwwunit.h"
#include "text/archive.h"

namespace tessaly {

// The version a record is written for, and the pens that replace those it cannot
// hold (the drawing's Context; 1 and 1 when only a version is given).
struct WriteTarget {
  WriteTarget(int32_t version) : Version(version) {}  // NOLINT: a version is a target
  WriteTarget(int32_t version, const TJwwContext& context)
      : Version(version),
        DefaultPenColor(context.DefaultPenColor),
        DefaultPenStyle(context.DefaultPenStyle) {}
  int32_t Version;
  uint16_t DefaultPenColor = 1;
  uint8_t DefaultPenStyle = 1;
};

// Class slots and the archive index of one ReadEntities or WriteEntities call, carried
// from the drawing's list through the block-definition section.
struct ArchiveClassState {
  uint32_t Counter = 1;             // the next archive index
  std::array<uint32_t, 9> Slots{};  // class index per kind 1..8; 0 = not yet defined
  // The first record whose body ran past the end of the file: where it began (its
  // class tag) and why it was dropped. Everything from there on was not taken in.
  uint64_t DroppedAt = UINT64_MAX;
  std::string DroppedWhy;
  // The file being read, kept whole: lists are scanned into it instead of decoded.
  // Nothing when reading decodes every record (a file of 4 GiB or more, whose body
  // offsets would not fit in 32 bits, or bytes that are not kept).
  std::shared_ptr<const KeptFile> Kept;
};

// ---- framing (entities.cpp) ----

// A count: a uint16, or 0xFFFF followed by a uint32.
uint32_t ReadCount(ArchiveReader& in, const What& what);
void WriteCount(ArchiveWriter& out, uint32_t count);
// A reference to a class defined earlier: 0x8000 + index, or 0x7FFF and index | 0x80000000.
void WriteClassRef(ArchiveWriter& out, uint32_t class_index);
// The class tag of an object of the given kind (1..8): a new-class tag the first time
// in the file, a reference afterwards. Gives the class its index on first use.
void WriteClassTag(ArchiveWriter& out, int32_t kind, int32_t version, ArchiveClassState& state);
// True when WriteClassTag would write for `kind` now the two bytes at `stored`: a
// short reference to a class already written.
bool ClassTagWrittenAs(const ArchiveClassState& state, int32_t kind, const uint8_t* stored);
// Reads a class tag in any of its forms without deriving a kind (block definitions);
// a new-class tag takes one archive index.
void ReadAnyClassTag(ArchiveReader& in, ArchiveClassState& state);

// Reads `count` objects into `lists` (EntityOrder and the seven lists), discarding a
// record whose body fails, and ending with IoError when a tag or class name fails.
void ReadObjectList(ArchiveReader& in, int32_t version, TEntJwwEntityLists& lists,
                    uint32_t count, ArchiveClassState& state);
// The object count written ahead of a list: its records plus 6 per dimension split
// for a target below 4.20.
uint32_t WrittenObjectCount(const TEntJwwEntityLists& lists, int32_t doc_version,
                            int32_t target);
// Writes the objects of `lists` in EntityOrder.
void WriteObjectList(ArchiveWriter& out, const TJwwData& doc, const TEntJwwEntityLists& lists,
                     int32_t target, ArchiveClassState& state);
// The same for a list whose records are still those of its kept file (keptwrite.cpp).
void WriteKeptObjectList(ArchiveWriter& out, const TJwwData& doc,
                         const TEntJwwEntityLists& lists, int32_t target,
                         ArchiveClassState& state);

// ---- attribute block and the bodies of the other records (records.cpp) ----

void ReadAttr(ArchiveReader& in, int32_t version, TEntJwwAttr& attr);
void CopyAttr(const TEntJwwAttr& from, TEntJwwAttr& to);
void WriteAttr(ArchiveWriter& out, WriteTarget target, const TEntJwwAttr& attr, int32_t kind);

void ReadLine(ArchiveReader& in, int32_t version, TEntJwwLine& rec);
void ReadArc(ArchiveReader& in, int32_t version, TEntJwwArc& rec);
void ReadPoint(ArchiveReader& in, int32_t version, TEntJwwPoint& rec);
void ReadSolid(ArchiveReader& in, int32_t version, TEntJwwSolid& rec);
void ReadText(ArchiveReader& in, int32_t version, TEntJwwText& rec);

void WriteLine(ArchiveWriter& out, WriteTarget target, const TEntJwwLine& rec);
void WriteArc(ArchiveWriter& out, WriteTarget target, const TEntJwwArc& rec);
void WritePoint(ArchiveWriter& out, WriteTarget target, const TEntJwwPoint& rec);
void WriteSolid(ArchiveWriter& out, WriteTarget target, const TEntJwwSolid& rec);
void WriteText(ArchiveWriter& out, WriteTarget target, StringForm form, const TEntJwwText& rec);

void ReadBlockInsert(ArchiveReader& in, int32_t version, TEntJwwBlockInsert& rec);
void WriteBlockInsert(ArchiveWriter& out, const TJwwData& doc, int32_t target,
                      const TEntJwwBlockInsert& rec);

// ---- bodies kept in memory (records.cpp) ----
// Each body here lies whole in memory at `body` (the scan that found it checked it).

void DecodeStoredAttr(const uint8_t* body, int32_t version, TEntJwwAttr& attr);
// A point's fixed fields with its code, angle and scale (0 without them).
void DecodeStoredPoint(const uint8_t* body, int32_t version, TEntJwwPoint& rec);
// A text's fields without its strings.
void DecodeStoredTextFields(const uint8_t* body, int32_t version, TEntJwwText& rec);
// True when the record's attribute block goes to `target` as it is stored: the same
// layout, and nothing for the target to translate or replace.
bool AttrWrittenAsStored(const uint8_t* body, int32_t version, const WriteTarget& target,
                         int32_t kind);
// The same for a text, whose strings must also be written as they are stored.
bool TextWrittenAsStored(const uint8_t* body, int32_t version, const WriteTarget& target,
                         StringForm form);

// ---- dimensions (dimension.cpp) ----


void ReadDimension(ArchiveReader& in, int32_t version, TEntJwwDimension& rec);
// The dimension body and, for a target below 4.20 of a 4.20-or-later document with a
// non-zero SxfMode, the six objects that follow it.
void WriteDimension(ArchiveWriter& out, WriteTarget target, int32_t doc_version, StringForm form,
                    const TEntJwwDimension& rec, ArchiveClassState& state);
// True when the dimension stored whole at `body` (`avail` bytes readable) goes to
// `target` as it is stored: its extension stays inside it on both sides or on
// neither, and each of its parts is written as it is stored.
bool DimensionWrittenAsStored(const uint8_t* body, size_t avail, const BodySizes& sizes,
                              const WriteTarget& target, StringForm form);
// True when WriteDimension follows the body with those six objects.
bool SplitsDimension(const TEntJwwDimension& rec, int32_t doc_version, int32_t target);

// ---- block definitions (blocks.cpp) ----

void ReadBlockDefs(ArchiveReader& in, TJwwData& doc, ArchiveClassState& state);
void WriteBlockDefs(ArchiveWriter& out, const TJwwData& doc, int32_t target,
                    ArchiveClassState& state);
uint32_t MapBlockNumber(const TJwwData& doc, uint32_t number);

// ---- embedded images (images.cpp) ----

// Replaces context.BindImages with the section's images and extracts them to
// context.TempFolder when context.BindImagesEnabled; otherwise reads nothing and
// leaves the list alone. Returns the offset where reading stopped: the section's end,
// or the start of an image whose data the file does not hold whole (with the reason
// in `why`).
uint64_t ReadBindImages(ArchiveReader& in, TJwwContext& context, std::string* why = nullptr);
// Walks the image section without extracting anything (images disabled) and returns
// the offset where reading stopped: the section's end, or the start of the first
// entry (or the count) that the file does not hold whole, with the reason in `why`.
uint64_t SkipBindImages(ArchiveReader& in, std::string& why);
// Writes the images of doc.Context that the drawing's texts refer to (none when its
// images are disabled) and returns, for each entry of doc.Context.BindImages, whether
// it was written back.
std::vector<bool> WriteBindImages(ArchiveWriter& out, const TJwwData& doc);
// A plain file name: not empty, not "." or "..", no ":" or "/", no "\" of its own.
bool IsUsableImageName(const JwwString& name);

}  // namespace tessaly
