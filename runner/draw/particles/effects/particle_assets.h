#pragma once
// Particle system assets, designed ahead and shipped in the game data file: the asset emitters
// (each with a particle type of the global type table made when it is read) and the systems that
// list them. The tables live for the whole run. An asset becomes a live system when a script or
// a room's particle-system element asks for it, and can be fired once into a live system.

#include <cstdint>
#include <string>
#include <vector>

struct PartEmitter;
struct ParticleSystemElement;

namespace bw {
class ChunkView;
}

struct PartSystemAsset {
  std::string name;
  bool hasName = false;
  int32_t originX = 0, originY = 0;
  int32_t drawOrder = 0;  // 0 old to new, anything else new to old
  bool globalSpace = false;
  int32_t id = -1;  // its index in the asset table
  std::vector<int32_t> emitters;  // asset emitter indexes, in order

  // A new live system built from the asset: on the given element (the layer id is then not
  // used), else on a new element placed on the layer (-1: at depth 0). Its index, or -1 when
  // no element could be placed.
  int32_t Instantiate(int32_t layerId, bool persistent, ParticleSystemElement* element) const;
};

namespace bw {
// ---- the chunk readers: every count, offset and text is checked against the file, and damage
// ends the load with the loader's error ----
void Draw_PartEmittersLoadChunk(const bw::ChunkView& c);
void Draw_PartSystemsLoadChunk(const bw::ChunkView& c);
// Both tables emptied (a new load, or a test).
void Draw_PartSystemAssetsFree();

// ---- the asset tables ----
bool PartSystemAsset_Exists(int32_t asset);
const PartSystemAsset* Draw_PartSystemAssetGet(int32_t asset);
// The asset emitter of that entry index; null for an empty entry or one outside the table.
const PartEmitter* Draw_PartEmitterAssetGet(int32_t index);
// A live system made from the asset (see PartSystemAsset::Instantiate); -1 for no asset.
int32_t Draw_PartSystemAssetInstantiate(int32_t asset, int32_t layerId, bool persistent,
                                    ParticleSystemElement* element = nullptr);
// The asset's name ("" when it has none), null when no such asset exists.
const char* Draw_PartSystemAssetGetName(int32_t asset);
int32_t Draw_PartSystemAssetFindByName(const char* name);
void Draw_PartSystemAssetListIds(std::vector<int32_t>& out);

// Fires each of the asset's enabled emitters once into the system's enabled emitters, the
// regions moved by (x, y); failures are noted on the main console.
void Particles_BurstAsset(int32_t system, float x, float y, int32_t asset);
}  // namespace bw
