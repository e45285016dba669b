#pragma once
// The info struct of a live particle system or of a particle system asset: its name, origin,
// draw order, space and one struct per emitter, each with its particle type's struct.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
// `result` (released first) becomes the info of the live system (live) or of the asset with
// that index; it is left as it stood when there is no such system or asset.
void PartSystem_GetInfo(RValue& result, int32_t index, bool live);
}  // namespace bw
