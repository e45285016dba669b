#pragma once
// Member slots of an object by variable id, as compiled code reaches them: the object's own
// member answers inline; a miss, an inherited member or a native accessor goes to the object's
// slot routines (VxObjectBase::GetVarSlotForRead / GetVarSlotForWrite), which give the same
// slots. A member access site may keep a MemberSite, an inline cache from its variable id to the
// member's slot: while the object's map shows the binding stamp the site saw (property_map.h),
// the id is still bound to the same slot, so a repeated access is two comparisons and no probe.
// The site also keeps the id's position in the layouts of the last two maps it probed
// (member_layout.h): on another object whose map has one of those layouts (an instance of the same
// object, made by the same Create) the slot is the map's cell at that position, again without a probe.

#include <cstdint>
#include <utility>

#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

namespace bw {

struct MemberSite {
  uint64_t stamp = 0;  // binding stamp of the map the slot was found in; 0 matches no map
  RValue* slot = nullptr;
  // Layouts in which id was found, newest first, with its position in each; null matches no map
  // (every map has a layout: the root, None or a node).
  const MemberLayout* layout[2] = {nullptr, nullptr};
  int32_t id = -1;
  int32_t position[2] = {0, 0};
};

// Remembers where slot, id's slot in map, sits in map's layout.
[[gnu::noinline]] inline void Value_MemberLearnPosition(const PropertyMap* map, const RValue* slot, MemberSite& site) {
  const MemberLayout* layout = map->layout;
  if (layout == MemberLayout::None() || layout == site.layout[0]) return;
  // While the map keeps its order, position k is cell k of its blocks.
  const auto at = reinterpret_cast<uintptr_t>(slot);
  for (int32_t b = 0; b < map->blockCount; ++b) {
    const uintptr_t offset = at - reinterpret_cast<uintptr_t>(map->blocks[b]);
    if (offset >= sizeof(RValue) * PropertyMap::kBlockCells) continue;
    const int32_t k = b * PropertyMap::kBlockCells + static_cast<int32_t>(offset / sizeof(RValue));
    if (k >= map->count) return;
    site.layout[1] = site.layout[0];
    site.position[1] = site.position[0];
    site.layout[0] = layout;
    site.position[0] = k;
    return;
  }
}

// Probes the map for id; a hit is remembered in site. Kept out of line: it is the miss path, and
// inlined into every member site it would leave the sites too large for the compiler to inline.
[[gnu::noinline]] inline RValue* Value_MemberProbeOwn(const PropertyMap* map, int32_t id, MemberSite& site) {
  const int32_t h = PropertyMap::HashOf(id);
  const PropertyMapEntry* entries = map->entries;
  int32_t i = h & map->mask;
  for (int32_t d = 0;; ++d) {
    const PropertyMapEntry& e = entries[i];
    if (e.hash == h) {
      if (site.id != id) site.layout[0] = site.layout[1] = nullptr;  // positions of another id
      site.stamp = map->bindingStamp;
      site.slot = e.slot;
      site.id = id;
      Value_MemberLearnPosition(map, e.slot, site);
      return e.slot;
    }
    if (e.hash == 0 || ((map->capacity + i - (e.hash & map->mask)) & map->mask) < d) return nullptr;
    i = (i + 1) & map->mask;
  }
}

// The own slot that site names for map without a probe: by the binding stamp it saw, or by its
// position in the layout met last; null otherwise (a hit always names a slot). Asked straight, for
// a site that only ever holds slots of one id (a game routine's name, whose cache each load
// empties): no id to compare, so an access inlines two tests fewer. A name bound to a built-in has
// its cache filled by no lookup, and misses here as it would there.
[[gnu::always_inline]] inline RValue* Value_MemberCachedOwnOfSite(const PropertyMap* map, const MemberSite& site) {
  if (map->bindingStamp == site.stamp) return site.slot;
  if (map->layout == site.layout[0]) return map->CellAt(site.position[0]);
  return nullptr;
}

// The same for a site that may have met other ids: only while it holds id.
[[gnu::always_inline]] inline RValue* Value_MemberCachedOwn(const PropertyMap* map, int32_t id, const MemberSite& site) {
  if (site.id != id) return nullptr;
  return Value_MemberCachedOwnOfSite(map, site);
}

// The older of the site's two layouts met again. The inline check asks only the newer, so while
// maps of both layouts take turns at one site (a species' instances and its parent's running the
// parent's events, two kinds of instance in one room), every access of the older's maps would
// come this way: the older becomes the newer, and that kind's next accesses are inline again.
[[gnu::noinline]] inline RValue* Value_MemberMeetOlderLayout(const PropertyMap* map, MemberSite& site) {
  std::swap(site.layout[0], site.layout[1]);
  std::swap(site.position[0], site.position[1]);
  return map->CellAt(site.position[0]);
}

// The own slot of id when the map holds it, else null.
[[gnu::always_inline]] inline RValue* Value_MemberFindOwn(const VxObjectBase* object, int32_t id, MemberSite& site) {
  const PropertyMap* map = object->map;
  if (map == nullptr) return nullptr;
  if (RValue* slot = Value_MemberCachedOwn(map, id, site)) return slot;
  if (site.id == id && map->layout == site.layout[1]) return Value_MemberMeetOlderLayout(map, site);
  return Value_MemberProbeOwn(map, id, site);
}

// A slot that holds an accessor object (kind word exactly 6) is read through its getter.
inline bool Value_MemberReadsDirectly(const RValue* slot) { return slot->kind != KIND_OBJECT; }

// The exact form of that test for a reader that copies the slot out: only an accessor takes the
// getter, every other object (structs, arrays of methods, instances) is copied as it stands.
inline bool Value_MemberCopiesOut(const RValue* slot) {
  return Value_MemberReadsDirectly(slot) || slot->obj == nullptr || slot->obj->objectKind != OBJECT_KIND_ACCESSOR;
}

[[gnu::always_inline]] inline RValue* Value_MemberForRead(VxObjectBase* object, int32_t id, MemberSite& site) {
  RValue* slot = Value_MemberFindOwn(object, id, site);
  if (slot != nullptr && Value_MemberCopiesOut(slot)) return slot;
  return object->GetVarSlotForRead(id);
}

[[gnu::always_inline]] inline RValue* Value_MemberForWrite(VxObjectBase* object, int32_t id, MemberSite& site) {
  if (RValue* slot = Value_MemberFindOwn(object, id, site)) return slot;
  return object->GetVarSlotForWrite(id);
}

// object.id = value, with the object on the owner stack while a reference is copied in. The value
// comes as a copy, in two registers: a caller's temporary whose address went out of line would
// have to live in memory, stored and loaded again on every store's fast path too.
void Value_MemberAssignSlow(VxObjectBase* object, int32_t id, RValue* slot, RValue value);
[[gnu::always_inline]] inline void Value_MemberAssign(VxObjectBase* object, int32_t id, const RValue* value, MemberSite& site) {
  RValue* slot = Value_MemberForWrite(object, id, site);
  if (Value_KindsCopyPlain(slot->kind, value->kind)) {
    Value_CopyPlain(slot, value);
    return;
  }
  Value_MemberAssignSlow(object, id, slot, *value);
}

// The same three for a site that only ever meets one id, as each member access a compiled routine
// writes keeps its own site: the binding stamp alone tells whether the site's slot is still the
// id's, so a hit is the map's stamp against the site's and the slot's kind, and every other case
// (a layout position, a probe, an accessor, an inherited member, a miss) goes out of line to the
// routines above, which give the same slot. A site must not be asked for a second id: its stamp
// would answer with the first id's slot.
RValue* Value_MemberForReadAtSiteRest(VxObjectBase* object, int32_t id, MemberSite& site);
RValue* Value_MemberForWriteAtSiteRest(VxObjectBase* object, int32_t id, MemberSite& site);

[[gnu::always_inline]] inline RValue* Value_MemberForReadAtSite(VxObjectBase* object, int32_t id, MemberSite& site) {
  const PropertyMap* map = object->map;
  if (map != nullptr && map->bindingStamp == site.stamp) [[likely]] {
    RValue* slot = site.slot;
    if (Value_MemberReadsDirectly(slot)) [[likely]] return slot;
  }
  return Value_MemberForReadAtSiteRest(object, id, site);
}

[[gnu::always_inline]] inline RValue* Value_MemberForWriteAtSite(VxObjectBase* object, int32_t id, MemberSite& site) {
  const PropertyMap* map = object->map;
  if (map != nullptr && map->bindingStamp == site.stamp) [[likely]] return site.slot;
  return Value_MemberForWriteAtSiteRest(object, id, site);
}

[[gnu::always_inline]] inline void Value_MemberAssignAtSite(VxObjectBase* object, int32_t id, const RValue* value, MemberSite& site) {
  RValue* slot = Value_MemberForWriteAtSite(object, id, site);
  if (Value_KindsCopyPlain(slot->kind, value->kind)) {
    Value_CopyPlain(slot, value);
    return;
  }
  Value_MemberAssignSlow(object, id, slot, *value);
}

}  // namespace bw

// The object's member slots for compiled code (see above), without a site of their own: a site
// made for one access could never match (no map has stamp 0), so the map is probed at once. Only
// the home entry is asked inline; a member further along its run, an accessor, an inherited member
// and a miss take the out-of-line rest, which gives the same slot the object's routines give.
namespace bw {
// The hash that names an id's home entry, id + 1 without clearing the top bit: doubled in 32 bits
// (Value_HomeEntryIn) the bit drops out, so every id's home is the entry the map's own probe starts at.
// Whether the entry there is the id's is told by its key alone (an empty entry's key names no
// variable, property_map.h): no hash to compare and no test for id -1. A reader that compares
// the hash instead finds no other id's entry either: for the negative ids below -1 and the largest
// id it has the top bit set, which no stored hash has; id -1's is 0, an empty entry's hash, whose
// slot is null.
inline uint32_t Value_HomeHashOf(int32_t id) { return static_cast<uint32_t>(id) + 1u; }
// The home entry of a hash: taken in unsigned arithmetic, so the index needs no sign extension,
// and by the index of its first 8-byte word (twice the entry's), which an address scales by 8 in
// one add where an entry index takes a shift and an add. Twice h in 32 bits masked by twice the
// mask is twice h's home index for every h.
inline const PropertyMapEntry& Value_HomeEntryIn(const PropertyMapEntry* entries, uint32_t entryWordMask, uint32_t h) {
  const uint32_t word = (h + h) & entryWordMask;
  return *reinterpret_cast<const PropertyMapEntry*>(reinterpret_cast<const uint64_t*>(entries) + word);
}
inline const PropertyMapEntry& Value_HomeEntryOf(const PropertyMap* map, uint32_t h) {
  return Value_HomeEntryIn(map->entries, static_cast<uint32_t>(map->entryWordMask), h);
}
RValue* Value_GetVarSlotForReadRest(VxObjectBase* obj, int32_t id);
RValue* Value_GetVarSlotForWriteRest(VxObjectBase* obj, int32_t id);

// The home entry is reached from the object's own copy of its map's table (PropertyMapTable), not
// through the map; an object without a map shows the table of no members, so no test for one.
inline RValue* VxObjectBase_CallGetVarSlotForRead(VxObjectBase* obj, int variableId) {
  const uint32_t h = bw::Value_HomeHashOf(variableId);
  const PropertyMapEntry& home = bw::Value_HomeEntryIn(obj->memberTable.entries, obj->memberTable.entryWordMask, h);
  if (home.key == variableId) [[likely]] {
    RValue* slot = home.slot;
    if (bw::Value_MemberReadsDirectly(slot)) [[likely]] return slot;
  }
  return bw::Value_GetVarSlotForReadRest(obj, variableId);
}
inline RValue* VxObjectBase_CallGetVarSlotForWrite(VxObjectBase* obj, int variableId) {
  const uint32_t h = bw::Value_HomeHashOf(variableId);
  const PropertyMapEntry& home = bw::Value_HomeEntryIn(obj->memberTable.entries, obj->memberTable.entryWordMask, h);
  if (home.key == variableId) [[likely]] return home.slot;
  return bw::Value_GetVarSlotForWriteRest(obj, variableId);
}
}  // namespace bw
