// The member slots' way past the inline home entry (member_slots.h): the object's own map probed
// in full, then its slot routines.
#include "runner/value/heap/member_slots.h"

#include "runner/value/heap/property_map.h"
#include "runner/value/heap/vx_object.h"

RValue* bw::Value_GetVarSlotForReadRest(VxObjectBase* obj, int32_t id) {
  if (const PropertyMap* map = obj->map) {
    RValue* slot = map->Find(id);
    if (slot != nullptr && bw::Value_MemberReadsDirectly(slot)) return slot;
  }
  return obj->GetVarSlotForRead(id);
}

RValue* bw::Value_GetVarSlotForWriteRest(VxObjectBase* obj, int32_t id) {
  if (const PropertyMap* map = obj->map)
    if (RValue* slot = map->Find(id)) return slot;
  return obj->GetVarSlotForWrite(id);
}
