// The numbers that the core and both front ends share: the user slots and the pen
// numbers they stand for, the file versions that draw the lines, and the notice for a
// drawing too old to hold slot tables.
#pragma once

#include <cstdint>

namespace tessaly {

// ---- user slots ----

// The SXF tables hold 257 colour slots and 33 line-type slots; the user defines
// colours 17..256 and line types 17..32. Row r of a slot list stands for slot r + 17.
constexpr int kColorSlotCount = 257;
constexpr int kLineTypeSlotCount = 33;
constexpr int kFirstUserSlot = 17;
constexpr int kLastColorSlot = kColorSlotCount - 1;
constexpr int kLastLineTypeSlot = kLineTypeSlotCount - 1;
constexpr int kUserColorSlots = kLastColorSlot - kFirstUserSlot + 1;        // 240
constexpr int kUserLineTypeSlots = kLastLineTypeSlot - kFirstUserSlot + 1;  // 16

constexpr int SlotOfRow(int row) { return row + kFirstUserSlot; }
constexpr int RowOfSlot(int slot) { return slot - kFirstUserSlot; }

// What objects store for a slot: colour slot s is pen colour s + 100 (117..356 for the
// user slots), line-type slot s is line type s + 30 (47..62).
constexpr int PenColorOfSlot(int slot) { return slot + 100; }
constexpr int LineTypeOfSlot(int slot) { return slot + 30; }
constexpr int kFirstUserPenColor = PenColorOfSlot(kFirstUserSlot);
constexpr int kFirstUserLineType = LineTypeOfSlot(kFirstUserSlot);

// ---- use counters ----

// Where each kind of object (or object part) adds to the 31 use counters of a pen
// colour or line type: one set for the drawing itself, one for the contents of placed
// block definitions. ExtPoint2..4 follow ExtPoint1.
struct UsageCounterSet {
  int Line, Arc, Point, TemporaryPoint, Text, Dimension, Solid, BlockInsert;
  int DimensionText, DimensionLine, ExtLine1, ExtLine2, ExtPoint1;
};
constexpr int kExtPoints = 4;
constexpr UsageCounterSet kInDrawing{0, 1, 2, 3, 4, 5, 6, 7, 15, 16, 17, 18, 19};
// Block inserts inside definitions are counted nowhere (-1): nested placements count
// through the definitions they resolve to.
constexpr UsageCounterSet kInPlacedDefinitions{8, 9, 10, 11, 12, 13, 14, -1, 23, 24, 25, 26, 27};

// ---- file versions (2.20 is 220) ----

// The oldest version that can be read: below it a file holds signature and version only.
constexpr int32_t kOldestReadableVersion = 220;
// The first version whose header holds the SXF colour and line-type tables (and whose
// dimensions carry their SXF parts).
constexpr int32_t kSlotTablesVersion = 420;
// The newest version the writer knows.
constexpr int32_t kNewestWritableVersion = 700;

// The notice, in both front ends, for a drawing below kSlotTablesVersion.
inline constexpr const char* kNoSlotTablesNotice =
    "このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません";

}  // namespace tessaly
