// Calling the named methods of effect hosts: the layer calls of room drawing, the per-frame step
// and the room start and end broadcasts. Filter hosts and script effects answer the same calls.

#include "runner/draw/effects.h"
#include "runner/base/event_context.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"

void bw::FX_CallHostMethod(VxObjectBase* host, const char* name, int argc, RValue* args) {
  const RValue* slot = Struct_GetMemberSlot(host, name, nullptr);
  if (slot == nullptr || !bw::Value_IsMethodValue(slot)) return;
  // The call may replace the member; the method it runs stays alive through this copy.
  RValue method;
  bw::RValue_CopyInit(&method, slot);
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  bw::Method_Invoke(host, &result, &method, argc, args);
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_ReleaseIfRef(&method);
}

void bw::FX_BroadcastRoomEvent(const char* name, CRoom* room, bool visibleOnly) {
  if (room == nullptr) room = bw::g_currentRoom;
  if (room == nullptr) return;
  const std::vector<int32_t> ids = room->effectLayers;
  for (int32_t id : ids) {
    RoomLayer* layer = bw::RoomLayers_FindLayerById(room, id);
    if (layer == nullptr || (visibleOnly && !layer->visible)) continue;
    if (VxObjectBase* host = FX_GetFilterHost(&layer->effect)) FX_CallHostMethod(host, name, 0, nullptr);
  }
}

namespace bw {
namespace {

// Calls the method of that name on the layer's effect host with the layer id, as a call of the
// event (type, subtype) with the layer in place of the drawn object.
void Layer_CallEffectMethod(RoomLayer* layer, const char* name, int32_t eventType, int32_t subtype) {
  if (layer == nullptr || name == nullptr) return;
  VxObjectBase* host = FX_GetFilterHost(&layer->effect);
  if (host == nullptr) return;
  EventContextScope scope;
  EventContext context = Base_EventContextGet();
  context.type = eventType;
  context.number = subtype;
  context.object = layer->id;  // the layer stands where the drawn object would
  Base_EventContextSet(context);
  RValue id;
  id.flags = 0;
  Value_InitInt32(&id, layer->id);
  FX_CallHostMethod(host, name, 1, &id);
}

}  // namespace
}  // namespace bw

void bw::Draw_EffectsDrawLayerBegin(RoomLayer* layer, int32_t drawEventNumber) {
  if (layer != nullptr && layer->effectEnabled) Layer_CallEffectMethod(layer, "layer_begin", 8, drawEventNumber);
}

void bw::Draw_EffectsDrawLayerEnd(RoomLayer* layer, int32_t drawEventNumber) {
  if (layer != nullptr && layer->effectEnabled) Layer_CallEffectMethod(layer, "layer_end", 8, drawEventNumber);
}
