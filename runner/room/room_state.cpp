// A room's part of a saved game state: its settings, its eight views, its layers and both
// instance lists, in a fixed order of typed buffer values.
#include "runner/room/layer_room_data.h"
#include "runner/base/room.h"

#include <cstdlib>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/io/buffer.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/memory_manager.h"
#include "runner/value/object_container.h"
#include "runner/value/runtime_error.h"
#include "runner/value/shared_string.h"
#include "runner/instance/instance_save.h"

namespace bw::room_state_detail {

void PutInt(IBuffer* buffer, int32_t value) { Buffer_WriteNumber(buffer, buffer_s32, value); }

bool GetNumber(IBuffer* buffer, int32_t type, double* out) {
  RValue& v = buffer->m_Scratch;
  if (buffer->Read(type, v) != 0) return false;
  if (v.Kind() == KIND_INT32) {
    *out = v.i32;
    return true;
  }
  if (v.Kind() == KIND_INT64) {
    *out = static_cast<double>(v.i64);
    return true;
  }
  if (v.Kind() != KIND_REAL) return false;
  *out = v.real;
  return true;
}

bool GetInt(IBuffer* buffer, int32_t* out) {
  double d = 0;
  if (!GetNumber(buffer, buffer_s32, &d)) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

bool GetBool(IBuffer* buffer, bool* out) {
  int32_t v = 0;
  if (!GetInt(buffer, &v)) return false;
  *out = v != 0;
  return true;
}

// A text of the stream as an owned runtime text.
char* GetText(IBuffer* buffer) {
  char* read = buffer->ReadStringCopy();
  if (read == nullptr) return nullptr;
  char* text = String_Duplicate(read);
  std::free(read);
  return text;
}

void SaveList(IBuffer* buffer, CInstance* first) {
  int32_t count = 0;
  for (const CInstance* i = first; i != nullptr; i = i->roomNext) ++count;
  PutInt(buffer, count);
  for (CInstance* i = first; i != nullptr; i = i->roomNext) Instance_SaveState(i, buffer);
}

// Each instance takes more than 4 bytes: a count beyond what is left is a damaged state.
bool LoadList(CRoom* room, IBuffer* buffer, bool deactivated, bool isCurrent) {
  int32_t count = 0;
  if (!GetInt(buffer, &count)) return false;
  if (count < 0 || count > (buffer->m_Size - buffer->m_Position) / 4) return false;
  for (int32_t n = 0; n < count; ++n) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    Instance_LoadState(inst, buffer, isCurrent && !deactivated);
    // Live instances are pinned for the collector until they are taken out of the game, as the
    // room's own instances are: nothing else refers to a loaded one.
    GlobalObjectContainer_Add(inst);
    if (deactivated) inst->instanceFlags |= INSTANCE_DEACTIVATED_COMMITTED;
    room_lists::Append(room, inst, deactivated);
    if (isCurrent) {
      InstanceIdMap::Insert(inst);
      RoomLayers_AddInstance(room, inst);
    }
  }
  return true;
}

}  // namespace bw::room_state_detail

void RoomView::SaveState(IBuffer* buffer) const {
  using bw::room_state_detail::PutInt;
  PutInt(buffer, visible ? 1 : 0);
  for (float f : {xview, yview, wview, hview}) PutInt(buffer, static_cast<int32_t>(f));
  for (int32_t v : {xport, yport, wport, hport}) PutInt(buffer, v);
  bw::Buffer_WriteNumber(buffer, buffer_f32, angle);
  for (int32_t v : {hborder, vborder, hspeed, vspeed, object, surfaceId, cameraId})
    PutInt(buffer, v);
}

bool RoomView::LoadState(IBuffer* buffer) {
  namespace d = bw::room_state_detail;
  int32_t rect[4];
  double a = 0;
  if (!d::GetBool(buffer, &visible)) return false;
  for (int32_t& v : rect)
    if (!d::GetInt(buffer, &v)) return false;
  for (int32_t* v : {&xport, &yport, &wport, &hport})
    if (!d::GetInt(buffer, v)) return false;
  if (!d::GetNumber(buffer, buffer_f32, &a)) return false;
  for (int32_t* v : {&hborder, &vborder, &hspeed, &vspeed, &object, &surfaceId, &cameraId})
    if (!d::GetInt(buffer, v)) return false;
  xview = static_cast<float>(rect[0]);
  yview = static_cast<float>(rect[1]);
  wview = static_cast<float>(rect[2]);
  hview = static_cast<float>(rect[3]);
  angle = static_cast<float>(a);
  return true;
}

void CRoom::SaveState(IBuffer* buffer) {
  using bw::room_state_detail::PutInt;
  if (physics) Runtime_ReportError("ERROR: game_save unavailable for rooms using physics");
  buffer->WriteString(caption);
  PutInt(buffer, width);
  PutInt(buffer, height);
  PutInt(buffer, speed);
  PutInt(buffer, persistent ? 1 : 0);
  bw::Buffer_WriteNumber(buffer, buffer_u32, colour);
  PutInt(buffer, showColour ? 1 : 0);
  buffer->WriteString(creationCodeText);
  PutInt(buffer, viewsEnabled ? 1 : 0);
  for (const RoomView& v : views) v.SaveState(buffer);
  int32_t layers = 0;
  for (const RoomLayer* l = firstLayer; l != nullptr; l = l->next) ++layers;
  PutInt(buffer, layers);
  for (RoomLayer* l = firstLayer; l != nullptr; l = l->next) l->SaveState(buffer);
  bw::room_state_detail::SaveList(buffer, firstActive);
  bw::room_state_detail::SaveList(buffer, firstDeactivated);
}

bool CRoom::LoadState(IBuffer* buffer, bool isCurrent) {
  namespace d = bw::room_state_detail;
  MemoryManager::Free(caption);
  caption = d::GetText(buffer);
  double c = 0;
  if (!d::GetInt(buffer, &width) || !d::GetInt(buffer, &height) || !d::GetInt(buffer, &speed) ||
      !d::GetBool(buffer, &persistent) || !d::GetNumber(buffer, buffer_u32, &c) ||
      !d::GetBool(buffer, &showColour))
    return false;
  colour = static_cast<uint32_t>(c);
  MemoryManager::Free(creationCodeText);
  creationCodeText = d::GetText(buffer);
  if (!d::GetBool(buffer, &viewsEnabled)) return false;
  for (RoomView& v : views)
    if (!v.LoadState(buffer)) return false;
  int32_t layers = 0;
  if (!d::GetInt(buffer, &layers)) return false;
  // A layer takes well over 4 bytes.
  if (layers < 0 || layers > (buffer->m_Size - buffer->m_Position) / 4) return false;
  for (int32_t i = 0; i < layers; ++i)
    if (!RoomLayers_ReadLayerState(this, buffer)) return false;
  return d::LoadList(this, buffer, false, isCurrent) && d::LoadList(this, buffer, true, isCurrent);
}
