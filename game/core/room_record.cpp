/*
 * Walks from the global object to the level struct, its room list and one element, and hands back
 * a pointer into that data instead of a copy. Each check that fails returns null before anything
 * has been changed, so the caller can start the whole read afresh.
 */
#include "game/core/room_record.h"

#include "game/core/routine.h"
#include "runner/value/objects/array_access.h"

namespace bw::game::room_record {

BW_VAR(Level);
BW_VAR(Rooms);

VxObjectBase* RoomObjectWhereItLies(int32_t room) {
  const VxObjectBase* g = Value_GlobalObject();
  if (g == nullptr || g->slotCount == 0) [[unlikely]]
    return nullptr;
  const RValue* level = Value_MemberFindOwn(g, Level.Id(), Level.Site());
  if (level == nullptr || level->Kind() != KIND_OBJECT || level->obj == nullptr ||
      level->obj->objectKind != OBJECT_KIND_STRUCT || Rooms.BoundToBuiltin())
    return nullptr;
  const RValue* rooms = Value_MemberFindOwn(level->obj, Rooms.Id(), Rooms.Site());
  // The unsigned comparison also rejects a negative room: -1 becomes 4294967295, beyond any
  // length.
  if (rooms == nullptr || rooms->Kind() != KIND_ARRAY || rooms->arr == nullptr ||
      uint32_t(room) >= uint32_t(rooms->arr->length))
    return nullptr;
  const RValue* record = &rooms->arr->elements[room];
  if (record->Kind() != KIND_OBJECT || record->obj == nullptr || record->obj->objectKind != OBJECT_KIND_STRUCT)
    return nullptr;
  if (g_arrayCopyOnWrite) Value_ScriptArrayAdoptStamp(rooms->arr);
  return record->obj;
}

}  // namespace bw::game::room_record
