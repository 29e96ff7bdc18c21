// The plain records of a drawing: everything here is stored in a JWW file.
//
// Records are held with natural alignment and moved to and from the file field by
// field, in the file's order (ReadAttr, WriteAttr and the record readers).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jww/runonce.h"
#include "text/jwwstring.h"

namespace tessaly {

// Entity kind codes; also the kind argument of WriteAttr (8: block definition).
enum EntityKind : int32_t {
  kKindNone = 0,
  kKindLine = 1,
  kKindArc = 2,
  kKindPoint = 3,
  kKindText = 4,
  kKindDimension = 5,
  kKindSolid = 6,
  kKindBlockInsert = 7,
  kKindBlockDef = 8,
};

// Common attribute block: 15 bytes in a file from version 3.51 on, 13 (without
// PenWidth) before.
struct TEntJwwAttr {
  uint32_t Group = 0;
  uint8_t PenStyle = 0;
  uint16_t PenColor = 0;
  uint16_t PenWidth = 0;
  uint16_t Layer = 0;
  uint16_t LayerGroup = 0;
  uint16_t Flags = 0;
  friend bool operator==(const TEntJwwAttr&, const TEntJwwAttr&) = default;
};

struct TEntJwwLine {  // CDataSen
  TEntJwwAttr Attr;
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

struct TEntJwwArc {  // CDataEnko
  TEntJwwAttr Attr;
  double CenterX = 0, CenterY = 0, Radius = 0, StartAngle = 0, ArcAngle = 0, TiltAngle = 0,
         Flatness = 0;
  uint32_t FullCircle = 0;
};

struct TEntJwwPoint {  // CDataTen
  TEntJwwAttr Attr;
  double X = 0, Y = 0;
  uint32_t Temporary = 0;
  // In the file only when Attr.PenStyle is 100.
  uint32_t Code = 0;
  double Angle = 0, Scale = 0;
};

struct TEntJwwSolid {  // CDataSolid
  TEntJwwAttr Attr;
  double Corner1X = 0, Corner1Y = 0, Corner2X = 0, Corner2Y = 0, Corner3X = 0, Corner3Y = 0,
         Corner4X = 0, Corner4Y = 0;
  uint32_t Color = 0;  // in the file only when Attr.PenColor is 10
};

struct TEntJwwText {  // CDataMoji
  TEntJwwAttr Attr;
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
  uint32_t TextKind = 0;
  double SizeX = 0, SizeY = 0, Spacing = 0, Angle = 0;
  JwwString FontName;
  JwwString Content;
};

struct TEntJwwDimension {  // CDataSunpou
  TEntJwwAttr Attr;
  TEntJwwLine Line;
  TEntJwwText Text;
  uint16_t SxfMode = 0;  // from version 4.20 on; 0: the six parts below carry no meaning
  TEntJwwLine ExtLine1, ExtLine2;
  TEntJwwPoint ExtPoint1, ExtPoint2, ExtPoint3, ExtPoint4;
};

struct TEntJwwBlockInsert {  // CDataBlock
  TEntJwwAttr Attr;
  double X = 0, Y = 0, ScaleX = 0, ScaleY = 0, Angle = 0;
  uint32_t BlockNumber = 0;
};

// One object in file order: Kind 1..7 and its position in the list of that kind.
// Four bytes, not eight: a drawing holds one per object. The kind takes 4 bits, the
// index the other 28; a list that would need more (a drawing of several gigabytes)
// fails its load instead.
constexpr int32_t kMaxOrderIndex = (1 << 27) - 1;
struct TEntJwwOrder {
  int32_t Kind : 4 = kKindNone;
  int32_t Index : 28 = 0;
  friend bool operator==(const TEntJwwOrder&, const TEntJwwOrder&) = default;

  // An entry made as one 32-bit word (kind in the low 4 bits, where the compilers
  // we build with place the first field), stored in one go: setting the two fields
  // of an entry in place loads, masks and stores the word twice.
  static TEntJwwOrder Of(int32_t kind, int32_t index) {
    return std::bit_cast<TEntJwwOrder>((static_cast<uint32_t>(kind) & 0xFu) |
                                       (static_cast<uint32_t>(index) << 4));
  }
};
static_assert(sizeof(TEntJwwOrder) == 4);

// The file a drawing was loaded from, kept whole: the records of its lists are decoded
// from it when they are first asked for, and a save copies the bodies that it would
// write unchanged. Shared by the drawing's lists and by copies of the document; never
// changed once loaded, so that a file replaced on disk cannot change the drawing.
struct KeptFile {
  std::unique_ptr<uint8_t[]> Bytes;
  size_t Size = 0;
  size_t Capacity = 0;  // of Bytes, which a later load may reuse when nothing else holds it
  int32_t Version = 0;  // the version the bodies are stored in
  // Test hook (from TJwwContext::DecodeRunsOutOfMemory at load): decoding the records
  // of any kind raises std::bad_alloc, as a decode that runs out of memory does.
  bool DecodesRunOutOfMemory = false;
};

// The seven record lists, one vector per kind.
struct RecordLists {
  std::vector<TEntJwwLine> Lines;
  std::vector<TEntJwwArc> Arcs;
  std::vector<TEntJwwPoint> Points;
  std::vector<TEntJwwText> Texts;
  std::vector<TEntJwwDimension> Dimensions;
  std::vector<TEntJwwSolid> Solids;
  std::vector<TEntJwwBlockInsert> BlockInserts;
};

// An entity list as the drawing and every block definition hold it. Each record list's
// size is its count (Lines().size() ...). EntityCount is the number of objects the file
// announced; EntityOrder holds one entry per object stored, so it is shorter when
// records were discarded (the missing tail reads as kind 0).
//
// A loaded list keeps, beside its order, where each object's body lies in the kept
// file; the records of a kind are decoded from there the first time that kind is asked
// for (const access is safe from several threads at once). The Edit accessors decode
// every kind and let go of the file: from then on the records are the list, and a save
// encodes them.
class TEntJwwEntityLists {
 public:
  TEntJwwEntityLists() = default;
  TEntJwwEntityLists(const TEntJwwEntityLists& other) { CopyFrom(other); }
  TEntJwwEntityLists& operator=(const TEntJwwEntityLists& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  int32_t EntityCount = 0;

  const std::vector<TEntJwwOrder>& EntityOrder() const { return order_; }
  const std::vector<TEntJwwLine>& Lines() const { return Decoded(kKindLine).Lines; }
  const std::vector<TEntJwwArc>& Arcs() const { return Decoded(kKindArc).Arcs; }
  const std::vector<TEntJwwPoint>& Points() const { return Decoded(kKindPoint).Points; }
  const std::vector<TEntJwwText>& Texts() const { return Decoded(kKindText).Texts; }
  const std::vector<TEntJwwDimension>& Dimensions() const {
    return Decoded(kKindDimension).Dimensions;
  }
  const std::vector<TEntJwwSolid>& Solids() const { return Decoded(kKindSolid).Solids; }
  const std::vector<TEntJwwBlockInsert>& BlockInserts() const {
    return Decoded(kKindBlockInsert).BlockInserts;
  }

  std::vector<TEntJwwOrder>& EditEntityOrder() { return Own().order_; }
  std::vector<TEntJwwLine>& EditLines() { return Own().records_.Lines; }
  std::vector<TEntJwwArc>& EditArcs() { return Own().records_.Arcs; }
  std::vector<TEntJwwPoint>& EditPoints() { return Own().records_.Points; }
  std::vector<TEntJwwText>& EditTexts() { return Own().records_.Texts; }
  std::vector<TEntJwwDimension>& EditDimensions() { return Own().records_.Dimensions; }
  std::vector<TEntJwwSolid>& EditSolids() { return Own().records_.Solids; }
  std::vector<TEntJwwBlockInsert>& EditBlockInserts() { return Own().records_.BlockInserts; }

  // Decodes every kind now (what drawing the whole list asks for anyway).
  void DecodeAll() const;
  // The number of records of a kind (1..7), without decoding them.
  size_t Count(int32_t kind) const;
  // Lines + Arcs + ... + BlockInserts, without decoding them.
  size_t RecordCount() const;
  void ClearLists();

  // ---- the kept file (the format's side) ----

  // The file the records are decoded from; nullptr once the records are the list
  // (made in memory, or edited).
  const KeptFile* Kept() const { return kept_.get(); }
  const std::shared_ptr<const KeptFile>& KeptShared() const { return kept_; }
  // Where each object's body begins in the kept file, in EntityOrder's order.
  const std::vector<uint32_t>& BodyOffsets() const { return bodies_; }
  // True when the records of `kind` are in memory (decoded, or the list's own).
  bool IsDecoded(int32_t kind) const;
  // Starts a list read from `file`: objects are then added by AddKeptObject. Room is
  // made for `expected` objects.
  void KeepFile(std::shared_ptr<const KeptFile> file, size_t expected);
  // Appends an object whose body begins at `body_offset`; returns its index among
  // the objects of its kind.
  [[gnu::always_inline]] size_t AddKeptObject(int32_t kind, uint32_t body_offset) {
    const size_t index = kept_counts_[static_cast<size_t>(kind)]++;
    order_.push_back(TEntJwwOrder::Of(kind, static_cast<int32_t>(index)));
    bodies_.push_back(body_offset);
    return index;
  }
  // The same for a block insert, with the number of the definition it places.
  [[gnu::always_inline]] size_t AddKeptInsert(uint32_t body_offset, uint32_t block_number) {
    insert_numbers_.push_back(block_number);
    return AddKeptObject(kKindBlockInsert, body_offset);
  }
  // The number of the definition that the `i`th block insert places. While the file is
  // kept it comes from the scan, so that a load finds the used definitions without
  // decoding the inserts.
  uint32_t InsertBlockNumber(size_t i) const {
    return kept_ ? insert_numbers_[i] : records_.BlockInserts[i].BlockNumber;
  }

 private:
  const RecordLists& Decoded(int32_t kind) const;
  void DecodeKind(int32_t kind) const;
  TEntJwwEntityLists& Own();
  void CopyFrom(const TEntJwwEntityLists& other);

  std::vector<TEntJwwOrder> order_;
  std::vector<uint32_t> bodies_;
  std::vector<uint32_t> insert_numbers_;  // while kept: InsertBlockNumber
  std::shared_ptr<const KeptFile> kept_;
  std::array<uint32_t, 8> kept_counts_{};
  mutable RecordLists records_;
  std::array<RunOnce, 8> decoded_;  // by kind
};

// A copyable owner of a T that is made on first use; the const side reads an empty T
// until then.
template <typename T>
class MadeOnDemand {
 public:
  MadeOnDemand() = default;
  MadeOnDemand(const MadeOnDemand& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  MadeOnDemand(MadeOnDemand&&) noexcept = default;
  MadeOnDemand& operator=(const MadeOnDemand& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  MadeOnDemand& operator=(MadeOnDemand&&) noexcept = default;

  T& Get() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  const T& Get() const {
    static const T kEmpty;
    return p_ ? *p_ : kEmpty;
  }
  void Reset() { p_.reset(); }

 private:
  std::unique_ptr<T> p_;
};

// A block definition. Its entity lists live apart from it, made when the first object
// is stored: a drawing may hold millions of definitions, many of them empty, and eight
// empty lists in place would take more than twice the definition's own fields. For the
// same reason Used sits in the padding at the end of Name (80 bytes in all on the
// 64-bit platforms we build for, where the file needs 32 for an empty definition).
struct TEntJwwBlockDef {  // CDataList
  [[no_unique_address]] JwwString Name;
  // Derived by BuildBlockTree.
  uint8_t Used = 0;
  TEntJwwAttr Attr;
  uint32_t Number = 0;
  int32_t Referenced = 0;
  int32_t Time = 0;
  // Derived by BuildBlockTree: the number written on save; -1 while not used.
  int32_t NewNumber = -1;

  // The definition's objects (EntityCount, EntityOrder and the seven lists).
  TEntJwwEntityLists& Lists() { return lists_.Get(); }
  const TEntJwwEntityLists& Lists() const { return lists_.Get(); }
  void ClearLists() { lists_.Reset(); }

 private:
  MadeOnDemand<TEntJwwEntityLists> lists_;
};

struct TEntJwwBlockTree {
  TEntJwwAttr Attr;
  int32_t Level = 0;
  int32_t Parent = -1;
  uint32_t BlockNumber = 0;
  int32_t DefIndex = -1;
  JwwString Name;
  double OriginX = 0, OriginY = 0;
  double M11 = 0, M12 = 0, M21 = 0, M22 = 0;
};

// ---- header tables ----

struct TEntJwwLayerGroup {
  int32_t State = 0;
  int32_t WriteLayer = 0;
  double Scale = 0;
  int32_t Protect = 0;
  JwwString Name;
};

struct TEntJwwLayer {
  int32_t State = 0;
  int32_t Protect = 0;
  JwwString Name;
};

struct TEntJwwPenColor {
  int32_t ScreenColor = 0;
  int32_t ScreenWidth = 0;
  int32_t PrintColor = 0;
  int32_t PrintWidth = 0;
  double PrintPointRadius = 0;
};

struct TEntJwwLineType {  // LineTypes and DoubleLineTypes
  int32_t Pattern = 0, DotsPerUnit = 0, Pitch = 0, PrintPitch = 0;
};

struct TEntJwwRandomLine {
  int32_t Pattern = 0, Amplitude = 0, Pitch = 0, PrintAmplitude = 0, PrintPitch = 0;
};

// SXF colour slot; slots 17..256 are the extended user colours.
struct TEntJwwColorExNo {
  int32_t ScreenColor = 0;
  int32_t ScreenWidth = 0;
  JwwString Name;
  int32_t PrintColor = 0;
  int32_t PrintWidth = 0;
  double PrintPointRadius = 0;
};

// SXF line-type slot; slots 17..32 are the extended user line types.
struct TEntJwwLineTypeExNo {
  int32_t Pattern = 0, DotsPerUnit = 0, Pitch = 0, PrintPitch = 0;
  JwwString Name;
  int32_t SegmentCount = 0;
  std::array<double, 10> Segments{};  // segments 1..10 at indices 0..9
};

struct TEntJwwTextKind {
  double Width = 0, Height = 0, Spacing = 0;
  int32_t Color = 0;
};

// A record shaped like a mark jump of a file above version 2.30.
struct TEntJwwExtraRecord {
  double Scale = 0, X = 0, Y = 0;
  int32_t Group = 0;
};

// The single-valued header settings. Arrays indexed 1..8 or 1..10 in the file's
// description are held 0-based.
struct TEntJwwHeader {
  std::string Signature;  // the eight bytes found at offset 0
  int32_t Version = 0;
  JwwString Memo;
  int32_t PaperSize = 0;
  int32_t WriteLayerGroup = 0;
  std::array<int32_t, 14> Reserved7{};  // 56 bytes after the layer group block, kept as read
  std::array<int32_t, 5> DimensionSettings{};
  int32_t Reserved9 = 0;  // 4 bytes after DimensionSettings, kept as read
  int32_t MaxDrawWidth = 0;
  double PrintOriginX = 0, PrintOriginY = 0;
  double PrintScale = 1.0;
  int32_t PrintSetting = 0;
  int32_t ScaleMarkMode = 0;
  double ScaleMarkMinInterval = 1.0;
  double ScaleMarkIntervalX = 1.0, ScaleMarkIntervalY = 1.0;
  double ScaleMarkOriginX = 0, ScaleMarkOriginY = 0;
  double ShadowLevel = 0;
  double Latitude = 0;
  int32_t ShadowHoursFlag = 0;
  double WallShadowLevel = 0;
  double SkyMapLevel = 0, SkyMapDiameter = 0;
  int32_t MmUnit3D = 0;
  double ViewScale = 1.0;
  double ViewOriginX = 0, ViewOriginY = 0;
  double RangeScale = 1.0;
  double RangeOriginX = 0, RangeOriginY = 0;
  std::array<double, 8> MarkJumpScale{1, 1, 1, 1, 1, 1, 1, 1};
  std::array<double, 8> MarkJumpX{};
  std::array<double, 8> MarkJumpY{};
  std::array<int32_t, 8> MarkJumpGroup{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<TEntJwwExtraRecord, 2> ExtraRecords{};
  std::array<double, 10> ParallelSpacings{};
  double ParallelEndExtension = 0;
  std::array<int32_t, 10> DrawOptions{};
  int32_t PrintOptionUnits = 0;
  int32_t PrintOptionTens = 0;
  int32_t DrawingTime = 0;
  int32_t EyeSet = 0;
  std::array<int32_t, 3> EyeHorizontal{};
  std::array<double, 5> EyeValues{};
  double LastLineLength = 0;
  double LastBoxWidth = 0, LastBoxHeight = 0;
  double LastCircleRadius = 0;
  int32_t SolidColorMode = 0;
  int32_t SolidColor = 0;
  double CurrentTextWidth = 0, CurrentTextHeight = 0, CurrentTextSpacing = 0;
  int32_t CurrentTextColor = 0, CurrentTextKind = 0;
  double ArrangeLineSpacing = 0, ArrangeCount = 0;
  int32_t TextOffsetsOn = 0;
  std::array<double, 3> TextOffsetX{};
  std::array<double, 3> TextOffsetY{};
  // Stored by the entity reader: the block-definition count as read (the
  // top-level EntityCount lives with the entity lists).
  int32_t BlockDefCountRead = 0;
};

// One image embedded in a drawing of version 7.00 or later.
struct TBindImageType {
  JwwString Name;
  int32_t Size = 0;
};

}  // namespace tessaly
