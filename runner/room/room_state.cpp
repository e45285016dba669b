// A room's saved state, the clearing of its instance lists and its teardown.
#include "runner/room/room.h"
#include "runner/room/layers_standin.h"

#include "runner/instance/instance.h"
#include "runner/instance/instance_release.h"
#include "runner/io/buffer.h"
#include "runner/main/event_dispatch.h"
#include "runner/value/object_container.h"

namespace bw::room_state_detail {

bool GetRoomInt(IBuffer* buffer, int32_t* out) {
  RValue& v = buffer->m_Scratch;
  if (buffer->Read(buffer_s32, v) != 0) return false;
  if (v.Kind() == KIND_INT32) {
    *out = v.i32;
    return true;
  }
  if (v.Kind() != KIND_REAL) return false;
  *out = static_cast<int32_t>(v.real);
  return true;
}

int32_t CountList(const CInstance* first) {
  int32_t n = 0;
  for (const CInstance* i = first; i != nullptr; i = i->roomNext) ++n;
  return n;
}

void SaveList(IBuffer* buffer, CInstance* first) {
  bw::Buffer_WriteNumber(buffer, buffer_s32, CountList(first));
  for (CInstance* i = first; i != nullptr; i = i->roomNext) i->SaveState(buffer);
}

// Each record takes more than 4 bytes: a count beyond what is left is a damaged state.
bool LoadList(IBuffer* buffer, CInstance** head, bool addToObjectLists) {
  int32_t count = 0;
  if (!GetRoomInt(buffer, &count)) return false;
  if (count < 0 || count > (buffer->m_Size - buffer->m_Position) / 4) return false;
  CInstance* prev = nullptr;
  for (int32_t n = 0; n < count; ++n) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    inst->LoadState(buffer, addToObjectLists);
    // Live instances are pinned for the collector until they are taken out of the game, as the
    // room's own instances are: nothing else refers to a loaded one.
    GlobalObjectContainer_Add(inst);
    inst->roomPrev = prev;
    if (prev == nullptr)
      *head = inst;
    else
      prev->roomNext = inst;
    prev = inst;
  }
  return true;
}

// Deleting here would leave the instance in the collector's tables and in whatever script
// variables still refer to it: it is handed to the collector, as a room's end does.
void ClearList(CInstance** head) {
  for (CInstance* i = *head; i != nullptr;) {
    CInstance* next = i->roomNext;
    RoomLayer_RemoveInstance(i);
    Instance_ReleaseToCollector(i);
    i = next;
  }
  *head = nullptr;
}

}  // namespace bw::room_state_detail

void CRoom::SaveState(IBuffer* buffer) {
  namespace d = bw::room_state_detail;
  bw::Buffer_WriteNumber(buffer, buffer_s32, width);
  bw::Buffer_WriteNumber(buffer, buffer_s32, height);
  bw::Buffer_WriteNumber(buffer, buffer_s32, persistent ? 1 : 0);
  bw::Buffer_WriteNumber(buffer, buffer_s32, viewsEnabled ? 1 : 0);
  for (const CRoomView& v : views) {
    bw::Buffer_WriteNumber(buffer, buffer_s32, v.visible ? 1 : 0);
    bw::Buffer_WriteNumber(buffer, buffer_s32, v.cameraId);
  }
  d::SaveList(buffer, firstActive);
  d::SaveList(buffer, firstDeactivated);
}

bool CRoom::LoadState(IBuffer* buffer, bool isCurrent) {
  namespace d = bw::room_state_detail;
  int32_t flags[4];
  for (int32_t& f : flags)
    if (!d::GetRoomInt(buffer, &f)) return false;
  width = flags[0];
  height = flags[1];
  persistent = flags[2] != 0;
  viewsEnabled = flags[3] != 0;
  for (CRoomView& v : views) {
    int32_t visible = 0;
    if (!d::GetRoomInt(buffer, &visible) || !d::GetRoomInt(buffer, &v.cameraId)) return false;
    v.visible = visible != 0;
  }
  if (!d::LoadList(buffer, &firstActive, isCurrent)) return false;
  if (!d::LoadList(buffer, &firstDeactivated, false)) return false;
  instanceCount = d::CountList(firstActive);
  return true;
}

void CRoom::ClearActiveInstances() {
  bw::room_state_detail::ClearList(&firstActive);
  instanceCount = 0;
}

void CRoom::ClearDeactivatedInstances() { bw::room_state_detail::ClearList(&firstDeactivated); }

namespace bw {
void Room_Destroy(CRoom* room) {
  if (room == nullptr) return;
  for (CInstance* list : {room->firstActive, room->firstDeactivated}) {
    for (CInstance* inst = list; inst != nullptr; inst = inst->roomNext)
      if (!inst->HasFlag(INSTANCE_DESTROYED)) PerformEventCatching(inst, inst, 12, 0);
  }
  room->ClearActiveInstances();
  room->ClearDeactivatedInstances();
  delete room;  // the record frees its own texts
}
}  // namespace bw
