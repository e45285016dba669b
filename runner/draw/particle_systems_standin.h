#pragma once
// Stand-in until runner/draw builds the particle system assets: their names, which the owner
// (or a test) fills.

#include <cstdint>

namespace bw {
class AssetNameTable;
AssetNameTable& ParticleSystem_Names();
}  // namespace bw
