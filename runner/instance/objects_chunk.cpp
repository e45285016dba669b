/*
 * Turns the objects chunk of the game data into records in the object table. Each record is
 * entered into the table first and then filled: fixed head, physics block where the format has
 * one, then its events. Parents are connected only after all records are read, and an internal
 * object is added behind the last one. A failure while reading or connecting empties the table and
 * passes the exception on.
 */
#include "runner/instance/objects_chunk.h"

#include <cstdio>
#include <memory>
#include <string>

#include "runner/instance/object_changes.h"
#include "runner/instance/object_types.h"
#include "runner/base/cevent.h"
#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {

constexpr uint32_t kRecordHead = 0x24;
constexpr uint32_t kPhysicsHead = 0x24;   // uses physics .. vertex count
constexpr uint32_t kPhysicsExtras = 0x0C;  // friction, awake, kinematic (version 9 on)

bool Word(const ChunkView& c, uint64_t at) { return c.U32(at) != 0; }

// Reads the physics block at `at`; returns the offset just past it.
uint64_t ReadPhysics(const ChunkView& c, uint64_t at, uint8_t version, ObjectAsset* o) {
  ObjectPhysicsData& p = o->physics;
  o->usesPhysics = Word(c, at);
  p.sensor = Word(c, at + 0x04);
  p.shape = c.I32(at + 0x08);
  p.density = c.F32(at + 0x0C);
  p.restitution = c.F32(at + 0x10);
  p.group = static_cast<int16_t>(c.I32(at + 0x14));
  p.linearDamping = c.F32(at + 0x18);
  p.angularDamping = c.F32(at + 0x1C);
  const int32_t vertices = c.I32(at + 0x20);
  // The vertex count sits before the version 9 fields, but the vertices come after them: at offset
  // 0x30 from version 9 on, at 0x24 before.
  uint64_t next = at + kPhysicsHead;
  if (version >= 9) {
    p.friction = c.F32(at + 0x24);
    p.awake = Word(c, at + 0x28);
    p.kinematic = Word(c, at + 0x2C);
    next += kPhysicsExtras;
  } else {
    p.friction = 0.2f;
    p.awake = true;
    p.kinematic = false;
  }
  // Has to come before the casts below, where -1 would turn into 4294967295 vertices.
  if (vertices < 0) c.Fail("object " + std::to_string(o->index) + " has a negative vertex count");
  // A vertex is two floats, so 3 vertices take 24 bytes and fill 6 points. The extent is checked
  // before the resize so that a bad count does not drive the allocation.
  c.NeedList(next, uint64_t{8} * static_cast<uint32_t>(vertices), "physics vertices");
  p.points.resize(static_cast<size_t>(vertices) * 2);
  for (size_t k = 0; k < p.points.size(); ++k) p.points[k] = c.F32(next + 4 * k);
  return next + uint64_t{8} * static_cast<uint32_t>(vertices);
}

// Reads a list of lists: the position in the outer list is the event type, and each inner entry
// points to a record holding the subtype followed by the code data.
void ReadEvents(const ChunkView& c, uint64_t at, ObjectAsset* o) {
  const uint32_t types = c.U32(at);
  c.NeedList(at + 4, uint64_t{4} * types, "an event type list");
  for (uint32_t t = 0; t < types; ++t) {
    const uint32_t list = c.U32(at + 4 + 4 * uint64_t{t});
    const uint32_t count = c.U32(list);
    c.NeedList(uint64_t{list} + 4, uint64_t{4} * count, "an event list");
    for (uint32_t e = 0; e < count; ++e) {
      const uint32_t record = c.Record(c.U32(uint64_t{list} + 4 + 4 * uint64_t{e}), 8);
      if (record == 0) c.Fail("an event list holds an empty entry");
      auto event = std::make_unique<CEvent>();
      event->objectIndex = o->index;
      event->BindCode(record + 4, c.Image(), c.ImageSize());
      o->AddOwnEvent(static_cast<int32_t>(t), c.I32(record), std::move(event));
    }
  }
}

}  // namespace
}  // namespace bw

void ObjectAsset::LoadFromRecord(const bw::ChunkView& c, uint32_t record) {
  ObjectAsset* o = this;
  const uint8_t version = g_GameData.version;
  // Reset comes first because it restores the defaults that the flag changes below build on; it
  // keeps the index.
  o->Reset();
  c.Need(record, bw::kRecordHead, "an object record");
  const int32_t sprite = c.I32(uint64_t{record} + 0x04);
  // With bits 28 to 30 clear, the top bit is dropped, so 0x80000005 becomes 5. Otherwise the value
  // is kept whole, which preserves -1.
  o->spriteIndex = (sprite & 0x70000000) == 0 ? (sprite & 0x7FFFFFFF) : sprite;
  // Visible is on by default, so it is only ever cleared here: 0x12 becomes 0x10.
  if (!bw::Word(c, uint64_t{record} + 0x08)) o->flags &= ~0x02u;
  if (bw::Word(c, uint64_t{record} + 0x0C)) {
    o->flags |= 0x80;
    bw::Instance_ObjectTableSetAnyManaged(true);
  }
  if (bw::Word(c, uint64_t{record} + 0x10)) o->flags |= 0x01;
  o->depth = static_cast<float>(c.I32(uint64_t{record} + 0x14));
  if (bw::Word(c, uint64_t{record} + 0x18)) o->flags |= 0x04;
  o->parentIndex = c.I32(uint64_t{record} + 0x1C);
  o->maskIndex = c.I32(uint64_t{record} + 0x20);
  uint64_t events = uint64_t{record} + bw::kRecordHead;
  if (version >= 6) events = bw::ReadPhysics(c, events, version, o);
  bw::ReadEvents(c, events, o);
}

void bw::Objects_LoadChunk(const bw::ChunkView& c) {
  const uint32_t n = c.ListCount();
  bw::Instance_ObjectTableSetSlotCount(static_cast<int32_t>(n));
  try {
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t record = c.ListEntry(i);
      // An empty entry still uses up its index, so later objects keep their positions.
      if (record == 0) continue;
      auto o = std::make_unique<ObjectAsset>(static_cast<int32_t>(i));
      // The table takes the record before release, so a failure to allocate the node still frees
      // it. From then on the catch block's ObjectTable_Free covers it.
      bw::Instance_ObjectTableAdopt(o.get(), true);
      ObjectAsset* object = o.release();
      object->LoadFromRecord(c, record);
      const char* name = c.String(c.U32(record));
      // Set after loading, since Reset clears the name. An empty name is stored as null, which
      // keeps the object out of name searches and listings.
      object->SetName(name != nullptr && name[0] != 0 ? name : nullptr);
    }
    int32_t looping = -1;
    // Waits for the whole list because a parent may have a higher index than its child.
    if (!bw::Instance_ObjectsConnectAndComplete(&looping)) {
      c.Fail("the parent chain of object " + std::to_string(looping) +
             " loops back on itself");
    }
  } catch (...) {
    ObjectTable_Free();
    throw;
  }
  // The internal object takes the index just past the list: with 10 entries it is object 10 and
  // the slot count becomes 11.
  auto internal = std::make_unique<ObjectAsset>(static_cast<int32_t>(n));
  internal->SetName(("__VxInternalObject__" + std::to_string(n)).c_str());
  bw::Instance_ObjectTableAdopt(internal.release(), true);
  bw::Instance_ObjectTableSetInternalIndex(static_cast<int32_t>(n));
  bw::Instance_ObjectTableSetSlotCount(static_cast<int32_t>(n) + 1);
}


void bw::Objects_Init() {
  // Free must precede Create, which would drop the nodes without deleting the records they own.
  ObjectTable_Free();
  ObjectTable_Create();
}

bool bw::Objects_Prepare() {
  ObjectTable_LogCount();
  return true;
}
