// A room's part of a saved game state: its settings, its eight views, its layers and both
// instance lists, in a fixed order of typed buffer values.
#include "runner/room/layer_room_data.h"
#include "runner/room/room_state.h"
#include "runner/base/room.h"

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/saved_state_values.h"
#include "runner/io/buffer.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/instance_save.h"

namespace bw {
namespace {

void SaveList(IBuffer* buffer, CInstance* first) {
  int32_t count = 0;
  for (const CInstance* i = first; i != nullptr; i = i->roomNext) ++count;
  Base_SavedStatePutInt(buffer, count);
  for (CInstance* i = first; i != nullptr; i = i->roomNext) bw::Instance_SaveState(i, buffer);
}

// Each instance takes more than 4 bytes: a count beyond what is left is a damaged state.
bool LoadList(CRoom* room, IBuffer* buffer, bool deactivated, bool isCurrent) {
  int32_t count = 0;
  if (!Base_SavedStateGetInt(buffer, &count)) return false;
  if (count < 0 || count > (buffer->m_Size - buffer->m_Position) / 4) return false;
  for (int32_t n = 0; n < count; ++n) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    bw::Instance_LoadState(inst, buffer, isCurrent && !deactivated);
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

}  // namespace
}  // namespace bw

void bw::Room_SaveState(CRoom* room, IBuffer* buffer) {
  using bw::Base_SavedStatePutInt;
  if (room->physics) Runtime_ReportError("ERROR: game_save unavailable for rooms using physics");
  buffer->WriteString(room->caption);
  Base_SavedStatePutInt(buffer, room->width);
  Base_SavedStatePutInt(buffer, room->height);
  Base_SavedStatePutInt(buffer, room->speed);
  Base_SavedStatePutInt(buffer, room->persistent ? 1 : 0);
  Io_BufferWriteNumber(buffer, buffer_u32, room->colour);
  Base_SavedStatePutInt(buffer, room->showColour ? 1 : 0);
  buffer->WriteString(room->creationCodeText);
  Base_SavedStatePutInt(buffer, room->viewsEnabled ? 1 : 0);
  for (const RoomView& v : room->views) v.SaveState(buffer);
  int32_t layers = 0;
  for (const RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) ++layers;
  Base_SavedStatePutInt(buffer, layers);
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) Room_LayerSaveState(l, buffer);
  bw::SaveList(buffer, room->firstActive);
  bw::SaveList(buffer, room->firstDeactivated);
}

bool bw::Room_LoadState(CRoom* room, IBuffer* buffer, bool isCurrent) {
  using bw::Base_SavedStateGetBool;
  using bw::Base_SavedStateGetInt;
  MemoryManager::Free(room->caption);
  room->caption = Base_SavedStateGetText(buffer);
  double c = 0;
  if (!Base_SavedStateGetInt(buffer, &room->width) || !Base_SavedStateGetInt(buffer, &room->height) ||
      !Base_SavedStateGetInt(buffer, &room->speed) || !Base_SavedStateGetBool(buffer, &room->persistent) ||
      !Io_BufferReadNumber(buffer, buffer_u32, &c) || !Base_SavedStateGetBool(buffer, &room->showColour))
    return false;
  room->colour = static_cast<uint32_t>(c);
  MemoryManager::Free(room->creationCodeText);
  room->creationCodeText = Base_SavedStateGetText(buffer);
  if (!Base_SavedStateGetBool(buffer, &room->viewsEnabled)) return false;
  for (RoomView& v : room->views)
    if (!v.LoadState(buffer)) return false;
  int32_t layers = 0;
  if (!Base_SavedStateGetInt(buffer, &layers)) return false;
  // A layer takes well over 4 bytes.
  if (layers < 0 || layers > (buffer->m_Size - buffer->m_Position) / 4) return false;
  for (int32_t i = 0; i < layers; ++i)
    if (!RoomLayers_ReadLayerState(room, buffer)) return false;
  return bw::LoadList(room, buffer, false, isCurrent) && bw::LoadList(room, buffer, true, isCurrent);
}
