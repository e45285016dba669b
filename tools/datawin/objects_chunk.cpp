#include "tools/datawin/objects_chunk.h"

#include <algorithm>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace {

void WritePhysics(ChunkWriter& c, const ObjectRecord& o, uint8_t version) {
  c.Bool(o.usesPhysics);
  c.Bool(o.sensor);
  c.I32(o.shape);
  c.F32(o.density);
  c.F32(o.restitution);
  c.I32(o.group);
  c.F32(o.linearDamping);
  c.F32(o.angularDamping);
  c.I32(static_cast<int32_t>(o.vertices.size() / 2));
  if (version >= 9) {
    c.F32(o.friction);
    c.Bool(o.awake);
    c.Bool(o.kinematic);
  }
  for (size_t i = 0; i + 1 < o.vertices.size(); i += 2) {
    c.F32(o.vertices[i]);
    c.F32(o.vertices[i + 1]);
  }
}

// The event type lists: one list per type up to the highest type used, each a count and event
// record references; each record is its subtype and an action list of at most one action.
void WriteEvents(ChunkWriter& c, const ObjectRecord& o) {
  int32_t types = 0;
  for (const ObjectEvent& e : o.events) types = std::max(types, e.type + 1);
  c.U32(static_cast<uint32_t>(types));
  std::vector<uint32_t> typeSlots;
  for (int32_t t = 0; t < types; ++t) typeSlots.push_back(c.Reserve());
  for (int32_t t = 0; t < types; ++t) {
    c.PatchRef(typeSlots[t], c.Here());
    std::vector<const ObjectEvent*> ofType;
    for (const ObjectEvent& e : o.events)
      if (e.type == t) ofType.push_back(&e);
    c.U32(static_cast<uint32_t>(ofType.size()));
    std::vector<uint32_t> eventSlots;
    for (size_t k = 0; k < ofType.size(); ++k) eventSlots.push_back(c.Reserve());
    for (size_t k = 0; k < ofType.size(); ++k) {
      c.PatchRef(eventSlots[k], c.Here());
      c.I32(ofType[k]->subtype);
      if (!ofType[k]->code.has_value()) {
        c.U32(0);
        continue;
      }
      // One action; only the action record's ninth word (its code number) is read.
      c.U32(1);
      c.Ref({c.Here().chunk, c.Here().offset + 4});
      c.Zeros(32);
      c.I32(*ofType[k]->code);
    }
  }
}

}  // namespace

void WriteObjectsChunk(Writer& w, const std::vector<ObjectRecord>& objects, uint8_t version,
                       const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("OBJT");
  const uint32_t list = c.List(static_cast<uint32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const ObjectRecord& o = objects[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    if (o.name.empty()) c.NullRef();
    else c.String(o.name);
    c.I32(o.sprite);
    c.Bool(o.visible);
    c.Bool(o.managed);
    c.Bool(o.solid);
    c.I32(o.depth);
    c.Bool(o.persistent);
    c.I32(o.parent);
    c.I32(o.mask);
    if (version >= 6) WritePhysics(c, o, version);
    WriteEvents(c, o);
  }
}

}  // namespace bw::datawin
