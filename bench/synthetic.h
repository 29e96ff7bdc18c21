// A synthetic drawing of a given size, made in memory for measurements and fuzzing seeds.
#pragma once

#include <cstdint>

#include "jww/jwwunit.h"

namespace tessaly::bench {

struct SyntheticShape {
  uint32_t objects = 1000000;       // top-level objects
  uint32_t block_definitions = 2000;
  uint32_t objects_per_definition = 50;
};

// About 60% lines, 15% arcs, 10% texts, 5% points, 5% solids, 3% dimensions with their
// SXF extension and 2% block inserts; definitions in three tiers, the outer two placing
// definitions of the next tier (one object in sixteen of theirs), so that placements
// nest three levels deep; user colour and line-type slots named and in use.
void MakeSyntheticDrawing(TJwwData& doc, const SyntheticShape& shape);

}  // namespace tessaly::bench
