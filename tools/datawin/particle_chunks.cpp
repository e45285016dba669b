/*
 * Serialises particle emitters and particle systems, each kind into a chunk of its own. Both
 * functions size the entry list to the whole vector and begin a record just for the slots in use,
 * so an entry's index in the file is its index in the vector. Systems refer to emitters by that
 * index, which is why a skipped emitter must keep its place. The order of the calls is the record
 * layout: moving one shifts what the reader finds after it.
 */
#include "tools/datawin/particle_chunks.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace {
// An empty name becomes a null reference rather than a reference to a string of length zero.
void NameOrNull(ChunkWriter& c, const std::string& name) {
  if (name.empty())
    c.NullRef();
  else
    c.String(name);
}
}  // namespace

void WriteParticleEmittersChunk(Writer& w, const std::vector<ParticleEmitterRecord>& emitters,
                                const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("PSEM");
  c.U32(1);
  const uint32_t list = c.List(static_cast<uint32_t>(emitters.size()));
  for (size_t i = 0; i < emitters.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const ParticleEmitterRecord& e = emitters[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    NameOrNull(c, e.name);
    c.Bool(e.enabled);
    c.I32(e.mode);
    c.F32(e.number);
    c.Bool(e.relative);
    c.F32(e.delayMin);
    c.F32(e.delayMax);
    c.I32(e.delayUnit);
    c.F32(e.intervalMin);
    c.F32(e.intervalMax);
    c.I32(e.intervalUnit);
    c.I32(e.distribution);
    c.I32(e.regionShape);
    for (float v : {e.centreX, e.centreY, e.width, e.height}) c.F32(v);
    // A fixed zero word after the entry's first 17 words. It counts towards the 236 bytes; without
    // it the sprite and all that follows would sit 4 bytes early.
    c.U32(0);
    c.I32(e.sprite);
    c.I32(e.shape);
    c.F32(e.subimage);
    c.Bool(e.animate);
    c.Bool(e.stretch);
    c.Bool(e.random);
    for (uint32_t colour : e.colour) c.U32(colour);
    c.Bool(e.additive);
    for (float v : {e.lifeMin, e.lifeMax, e.xscale, e.yscale, e.sizeXMin, e.sizeXMax, e.sizeYMin,
                    e.sizeYMax, e.sizeXIncrement, e.sizeYIncrement, e.sizeXWiggle, e.sizeYWiggle,
                    e.speedMin, e.speedMax, e.speedIncrement, e.speedWiggle, e.gravityAmount,
                    e.gravityDirection, e.directionMin, e.directionMax, e.directionIncrement,
                    e.directionWiggle, e.orientationMin, e.orientationMax, e.orientationIncrement,
                    e.orientationWiggle})
      c.F32(v);
    c.Bool(e.orientationRelative);
    for (int32_t v : {e.deathType, e.deathNumber, e.stepType, e.stepNumber}) c.I32(v);
  }
}

void WriteParticleSystemsChunk(Writer& w, const std::vector<ParticleSystemRecord>& systems,
                               const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("PSYS");
  c.U32(1);
  const uint32_t list = c.List(static_cast<uint32_t>(systems.size()));
  for (size_t i = 0; i < systems.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const ParticleSystemRecord& s = systems[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    NameOrNull(c, s.name);
    c.I32(s.originX);
    c.I32(s.originY);
    c.I32(s.drawOrder);
    c.Bool(s.globalSpace);
    // The count closes the 24 fixed bytes and the indexes follow inline: three emitters make a
    // 36-byte entry.
    c.I32(static_cast<int32_t>(s.emitters.size()));
    for (int32_t e : s.emitters) c.I32(e);
  }
}

}  // namespace bw::datawin
