#pragma once
// The particle chunks: "PSEM" holds the particle emitters, each with the particle type it emits;
// "PSYS" holds the particle systems, each a list of emitter entry indexes. Both start with a word
// the reader skips, then a list of entries; an empty slot writes a 0 offset.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

// One emitter entry (236 bytes). Colours carry their alpha in the top byte.
struct ParticleEmitterRecord {
  std::string name;  // empty: no name (0 offset)
  bool enabled = true;
  int32_t mode = 0;  // 0 stream, 1 burst
  float number = 1;
  bool relative = false;
  float delayMin = 0, delayMax = 0;
  int32_t delayUnit = 1;  // 0 seconds, 1 frames
  float intervalMin = 0, intervalMax = 0;
  int32_t intervalUnit = 1;
  int32_t distribution = 0, regionShape = 0;
  float centreX = 0, centreY = 0, width = 64, height = 64;
  int32_t sprite = -1, shape = 0;
  float subimage = 0;
  bool animate = true, stretch = false, random = false;
  uint32_t colour[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  bool additive = false;
  float lifeMin = 100, lifeMax = 100;
  float xscale = 1, yscale = 1;
  float sizeXMin = 1, sizeXMax = 1, sizeYMin = 1, sizeYMax = 1;
  float sizeXIncrement = 0, sizeYIncrement = 0, sizeXWiggle = 0, sizeYWiggle = 0;
  float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
  float gravityAmount = 0, gravityDirection = 270;
  float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
  float orientationMin = 0, orientationMax = 0, orientationIncrement = 0, orientationWiggle = 0;
  bool orientationRelative = false;
  int32_t deathType = 0, deathNumber = 0, stepType = 0, stepNumber = 0;
};
void WriteParticleEmittersChunk(Writer& w, const std::vector<ParticleEmitterRecord>& emitters,
                                const std::vector<bool>& emptySlots = {});

// One system entry (24 bytes and 4 per emitter).
struct ParticleSystemRecord {
  std::string name;  // empty: no name (0 offset)
  int32_t originX = 0, originY = 0;
  int32_t drawOrder = 0;  // 0 old to new
  bool globalSpace = false;
  std::vector<int32_t> emitters;  // emitter entry indexes, in order
};
void WriteParticleSystemsChunk(Writer& w, const std::vector<ParticleSystemRecord>& systems,
                               const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
