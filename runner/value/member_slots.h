#pragma once
// Member slots of an object by variable id, as compiled code reaches them: the object's own
// member answers inline; a miss, an inherited member or a native accessor goes to the object's
// slot routines (VxObjectBase::GetVarSlotForRead / GetVarSlotForWrite), which give the same
// slots. A member access site may keep a MemberSite: the map entry where its id was last found,
// so that a repeated access on objects of the same shape is one comparison.

#include <cstdint>

#include "runner/value/property_map.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/vx_object.h"

namespace bw {

struct MemberSite {
  int32_t entry = 0;
};

// The own slot of id when the map holds it, else null; site remembers the entry.
[[gnu::always_inline]] inline RValue* Member_FindOwn(const VxObjectBase* object, int32_t id, MemberSite& site) {
  const PropertyMap* map = object->map;
  if (map == nullptr) return nullptr;
  const int32_t h = PropertyMap::HashOf(id);
  const PropertyMapEntry* entries = map->entries;
  int32_t i = site.entry & map->mask;
  if (entries[i].hash == h) return entries[i].slot;
  i = h & map->mask;
  for (int32_t d = 0;; ++d) {
    const PropertyMapEntry& e = entries[i];
    if (e.hash == h) {
      site.entry = i;
      return e.slot;
    }
    if (e.hash == 0 || ((map->capacity + i - (e.hash & map->mask)) & map->mask) < d) return nullptr;
    i = (i + 1) & map->mask;
  }
}

// A slot that holds an accessor object (kind word exactly 6) is read through its getter.
inline bool Member_ReadsDirectly(const RValue* slot) { return slot->kind != KIND_OBJECT; }

inline RValue* Member_ForRead(VxObjectBase* object, int32_t id, MemberSite& site) {
  RValue* slot = Member_FindOwn(object, id, site);
  if (slot != nullptr && Member_ReadsDirectly(slot)) return slot;
  return object->GetVarSlotForRead(id);
}

inline RValue* Member_ForWrite(VxObjectBase* object, int32_t id, MemberSite& site) {
  if (RValue* slot = Member_FindOwn(object, id, site)) return slot;
  return object->GetVarSlotForWrite(id);
}

// object.id = value, with the object on the owner stack while a reference is copied in.
void Member_AssignSlow(VxObjectBase* object, RValue* slot, const RValue* value);
inline void Member_Assign(VxObjectBase* object, int32_t id, const RValue* value, MemberSite& site) {
  RValue* slot = Member_ForWrite(object, id, site);
  if (!KindNeedsSlowCopy(slot->kind) && !KindNeedsSlowCopy(value->kind)) {
    CopyPlain(slot, value);
    return;
  }
  Member_AssignSlow(object, slot, value);
}

}  // namespace bw

// The object's member slots for compiled code (see above), without a site of their own.
inline RValue* VxObjectBase_CallGetVarSlotForRead(VxObjectBase* obj, int variableId) {
  bw::MemberSite site;
  return bw::Member_ForRead(obj, variableId, site);
}
inline RValue* VxObjectBase_CallGetVarSlotForWrite(VxObjectBase* obj, int variableId) {
  bw::MemberSite site;
  return bw::Member_ForWrite(obj, variableId, site);
}
