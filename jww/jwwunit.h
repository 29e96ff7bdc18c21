// TJwwData: the in-memory image of one Jw_cad drawing, loaded and saved whole.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "jww/context.h"
#include "jww/jwwtype.h"
#include "text/failure.h"
#include "text/platform.h"

namespace tessaly {

class ArchiveReader;
class ArchiveWriter;

// The 31 use counters of one pen colour or line type number.
using UsageCounters = std::array<int32_t, 31>;

// Counters for every listed slot at once: colours 117..356 and line types 47..62.
struct SlotUsage {
  std::array<UsageCounters, 240> Colors{};    // index = pen colour number - 117
  std::array<UsageCounters, 16> LineTypes{};  // index = line type number - 47
};

// A drawing's new file, written beside the file it is to replace.
struct PendingSave {
  AtomicFile File;
  std::string Path;         // as the save was given it
  std::string Destination;  // the file replaced: where a link at Path leads
};

class TJwwData : public TEntJwwEntityLists {
 public:
  TJwwData() { Clear(); }  // Create
  ~TJwwData() { Release(); }  // Destroy
  TJwwData(const TJwwData&) = default;
  TJwwData& operator=(const TJwwData&) = default;

  // Every field back to its initial value; the Context stays as it is.
  void Clear();
  // Empties every block definition's lists, then Clear.
  void Release();

  // Whole drawing in and out; false on any failure, with the reason in LastError().
  // `before_replace`, when given, is called once the new file is complete, right
  // before it replaces the old one: a failure it returns stops the save with that
  // failure as the reason, and the old file stays as it was.
  bool Load(const std::string& path);
  bool Save(const std::string& path, int32_t version,
            const std::function<Failure()>& before_replace = {});
  // Save in two steps, for a batch of saves that share their syncs: the new file is
  // written beside the file at `path` into `pending` (and is on disk when this returns,
  // with Durability::Now), then PutInPlace (loadsave.h) makes it replace that file, so
  // that the document itself may be gone by then. Save is the two
  // at once. A pending file that is never put in place is removed with `pending`.
  bool WriteReplacement(const std::string& path, int32_t version, PendingSave& pending,
                        Durability durability);
  // The reason for the last false result of Load or Save, for example
  // "unexpected end of file at offset 0x38ce while reading the name of layer 37".
  const std::string& LastError() const { return LastError_; }
  // The same reason as a kind with its details, for a front end to word: the path,
  // the byte offset, the system's error number. Kind None after a success.
  const Failure& LastFailure() const { return LastFailure_; }

  // How much of its file the last Load left unread: the bytes from where reading
  // stopped (the end of the last section, or the start of a record that was cut off
  // and dropped) to the end of the file. 0 for a well-formed drawing; anything else
  // marks a damaged one, which must not be written over.
  uint64_t UnreadBytes() const { return ReadFileSize_ - ReadStoppedAt_; }
  // Set by the entity reader when it is done.
  void NoteWhereReadingStopped(uint64_t offset, uint64_t file_size, std::string why);

  // Usage of one pen colour number or line type number.
  UsageCounters ColorUsage(uint32_t pen_color) const;
  UsageCounters LineTypeUsage(uint32_t line_type) const;
  // The same counters for every listed slot, in about one walk of the drawing.
  SlotUsage AllSlotUsage() const;

  // True once a header has been read: the tables have their lengths.
  bool HasTables() const { return !SxfColors.empty(); }
  // Gives the nine tables their lengths, zero-filled (the first step of reading a
  // header; also how a drawing made in memory gets its tables).
  void SizeTables();

  TEntJwwHeader Header;
  // The string form of the file (the form of its memo); every string is written in it.
  StringForm Form = StringForm::ShiftJis;
  std::vector<TEntJwwLayerGroup> LayerGroups;  // 16
  std::vector<TEntJwwLayer> Layers;            // 256; layer l of group g at g * 16 + l
  std::vector<TEntJwwPenColor> PenColors;      // 10
  std::vector<TEntJwwLineType> LineTypes;      // 8
  std::vector<TEntJwwRandomLine> RandomLines;  // 5
  std::vector<TEntJwwLineType> DoubleLineTypes;  // 4
  std::vector<TEntJwwColorExNo> SxfColors;     // 257
  std::vector<TEntJwwLineTypeExNo> SxfLineTypes;  // 33
  std::vector<TEntJwwTextKind> TextKinds;      // 10

  std::vector<TEntJwwBlockDef> BlockDefs;
  // Every placement of a definition, flattened breadth-first: grown from the
  // definitions as BuildBlockTree last found them when it is first asked for (a
  // drawing that is only counted or saved never needs it).
  const std::vector<TEntJwwBlockTree>& BlockTree() const;
  int32_t UsedBlockDefCount = 0;
  // Derived by BuildBlockTree: how many placements resolve to each definition (a
  // definition placed twice inside one placed twice counts 4), saturating at INT32_MAX,
  // exact whatever bound limits BlockTree.
  std::vector<int32_t> BlockDefPlacements;
  // Derived by BuildBlockTree, to find the first definition with a given Number: true
  // when the definitions are stored in non-decreasing Number order (they are searched
  // as they are); otherwise the positions of all definitions, stably sorted by Number.
  // 4 bytes a definition at most, where a hash map took about 40.
  bool BlockDefsInNumberOrder = false;
  std::vector<int32_t> BlockDefIndexByNumber;

  // The file as Load found it or Save left it, so that a conversion can tell whether
  // another program has written it since; nothing for a drawing made in memory.
  std::optional<FileStamp> DiskStamp;

  // Where the drawing's images go and the pens its saves put in; set by its owner.
  TJwwContext Context;

 private:
  // The kept file of the drawing, emptied of its lists, when nothing else holds it.
  std::shared_ptr<KeptFile> SpareKeptFile();
  // Sets LastFailure_ and LastError_ (its English description) together.
  void NoteFailure(Failure failure);
  void ForgetFailure();
  std::string LastError_;
  Failure LastFailure_;
  MadeOnce<std::vector<TEntJwwBlockTree>> BlockTree_;
  friend void BuildBlockTree(TJwwData& doc);
  uint64_t ReadStoppedAt_ = 0;
  uint64_t ReadFileSize_ = 0;
  std::string ReadStoppedWhy_;
  friend std::string DamageError(const TJwwData& doc);
  friend Failure DamageFailure(const TJwwData& doc, const std::string& path);
};

// For a damaged drawing "reading stopped at offset 0x1c2 of 0x72c4 bytes: why";
// empty when the last Load read the whole file.
std::string DamageError(const TJwwData& doc);
// The same as a failure of kind DamagedDrawing at `path` (with the offset where
// reading stopped); kind None when the last Load read the whole file.
Failure DamageFailure(const TJwwData& doc, const std::string& path);

// ---- the format, in the order Load and Save call it ----

void ReadHeader(TJwwData& doc, ArchiveReader& in);
void WriteHeader(const TJwwData& doc, ArchiveWriter& out, int32_t version);
// `kept`, when given, holds the bytes `in` reads: the lists are then scanned and their
// records decoded when first asked for. Without it every record is decoded now.
void ReadEntities(TJwwData& doc, ArchiveReader& in, std::shared_ptr<const KeptFile> kept = nullptr);
void WriteEntities(const TJwwData& doc, ArchiveWriter& out, int32_t version);
// Derives Used, NewNumber, UsedBlockDefCount and BlockDefPlacements from the
// definitions, and lets the block tree be grown anew when next asked for.
void BuildBlockTree(TJwwData& doc);
// The block tree of the drawing as BuildBlockTree last found its definitions.
std::vector<TEntJwwBlockTree> GrowBlockTree(const TJwwData& doc);

}  // namespace tessaly
