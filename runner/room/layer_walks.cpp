/*
 * Runs draw events and the default drawing over the current room's layers, starting at the end of
 * the layer list and going backwards. The draw and pre-draw entry points share one event walk,
 * which sends a single subtype to instances, while the layer drawing entry point also draws the
 * other elements. Each layer handled is bracketed by the same begin and end steps, and a small
 * settings struct picks which of them apply. Once the shared layer script instance exists, the
 * shortcut for a lone instance is off, because scripts may have to run on layers where no instance
 * has the event.
 */
#include "runner/room/layer_walks.h"

#include "runner/draw/clears.h"
#include "runner/base/draw_depth.h"
#include "runner/draw/effects.h"
#include "runner/draw/shader_builtins.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/instance.h"
#include "runner/instance/object_types.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/element_drawing.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/layers.h"
#include "runner/room/layer_script_instance.h"
#include "runner/base/room.h"
#include "runner/room/layer_gui_pass.h"
#include "runner/base/room_draw_state.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"

namespace bw {
namespace {

constexpr int32_t kDrawEventType = 8;
// Comparing the masked flags with INSTANCE_VISIBLE tests four bits at once: visible must be set
// and the other three clear. A visible but deactivated instance leaves two bits, so the comparison
// fails.
constexpr uint32_t kDrawableMask = INSTANCE_DESTROY_DEFERRED | INSTANCE_VISIBLE |
                                   INSTANCE_DEACTIVATED | INSTANCE_DESTROYED;
// Both bits together keep an instance out of Room_DrawLayers; one alone does not.
constexpr uint32_t kSequenceDrawn = INSTANCE_SEQUENCE_FLAG | INSTANCE_DRAWN_BY_SEQUENCE;
constexpr int32_t kScriptIndexBase = 100000;

bool LayerWalksDrawable(const CInstance* inst) {
  return (inst->instanceFlags & kDrawableMask) == INSTANCE_VISIBLE && inst->object != nullptr;
}
bool Deactivated(const CInstance* inst) { return inst->HasFlag(INSTANCE_DEACTIVATED); }

// With a mask of ~0 a visible layer still needs at least one pass bit set.
bool Selected(const RoomLayer* layer, int32_t mask) {
  return layer->visible && (layer->drawPassBits & mask) != 0;
}

void SetLayerDepth(const RoomLayer* layer) {
  Draw_SetDepth(ForcedDrawDepth ? ForcedDrawDepthValue : static_cast<float>(layer->depth));
}

// What wraps a layer: which of the view-port handling, the layer scripts and the drawing depth
// apply in a walk.
struct Wrapping {
  int32_t subtype;
  bool guiPass;
  bool scripts;
  bool depth;
};

// The begin script already runs under the layer's shader. Depth comes last, so in the event walks
// a depth set by that script does not carry over to the instances.
void Begin(RoomLayer* layer, const Wrapping& w) {
  if (w.guiPass) Room_LayerEnterGuiPass(layer);
  Draw_EffectsDrawLayerBegin(layer, w.subtype);
  Layer_SetShader(layer->shaderIndex);
  if (w.scripts) Layer_RunScript(layer->id, layer->beginScript, kDrawEventType, w.subtype);
  if (w.depth) SetLayerDepth(layer);
}

// The end script still draws with the layer's shader. The reset follows it, and only when the
// layer has a shader of its own, so otherwise the current shader stays.
void End(RoomLayer* layer, const Wrapping& w) {
  if (w.scripts) Layer_RunScript(layer->id, layer->endScript, kDrawEventType, w.subtype);
  if (layer->shaderIndex != -1) Direct_shader_reset();
  Draw_EffectsDrawLayerEnd(layer, w.subtype);
  if (w.guiPass) Room_LayerLeaveGuiPass(layer);
}

// Runs the event on one instance. The pre-draw walk clears the target first, once.
struct EventRun {
  int32_t subtype;
  bool clearFirst;
  bool cleared = false;

  // The clear waits for the first instance that really runs the event; if none does, the target
  // keeps its contents and `cleared` stays false. The OR fills the top byte, so 0x00123456 clears
  // as 0xFF123456.
  void Run(CInstance* inst) {
    if (clearFirst && !cleared) {
      // The window's picture begins afresh: the frame may be drawn straight on it from here.
      bw::Graphics_MoveFrameBeforeClear();
      Draw_Clear(Window_GetColour() | 0xFF000000u);
      cleared = true;
    }
    Instance_PerformEventCatching(inst, inst, kDrawEventType, subtype);
  }
};

// The instance elements at the head of a layer's list.
void RunOnLayer(RoomLayer* layer, EventRun& run) {
  // Relies on list order: instance elements come before other kinds, and active instances before
  // deactivated ones. Anything behind the first deactivated instance is not visited.
  for (LayerElement* e = layer->firstElement; e != nullptr && e->kind == kElementInstance;
       e = e->next) {
    CInstance* inst = static_cast<InstanceElement*>(e)->instance;
    if (inst == nullptr) continue;
    if (Deactivated(inst)) break;
    if (LayerWalksDrawable(inst) && inst->object->HasEvent(kDrawEventType, run.subtype)) run.Run(inst);
  }
}

// The one instance that can run the event, when there is exactly one and no layer has scripts;
// `several` tells that more may run it (the full walk is needed).
CInstance* SingleCandidate(int32_t subtype, bool* several) {
  *several = false;
  const int32_t n = Instance_EventListCount(kDrawEventType, subtype);
  const int32_t* objects = Instance_EventListItems(kDrawEventType, subtype);
  CInstance* found = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    const ObjectAsset* object = ObjectTable_Find(objects[i]);
    if (object == nullptr || object->instances.Head() == nullptr) continue;
    CInstance* first = object->instances.Head()->instance;
    if (first == nullptr || first->HasFlag(INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED)) continue;
    // Errs towards the full walk: with two objects listed, one live instance of either is enough
    // to set `several`, even if the other object has none. A null result with `several` false
    // means nothing can run the event.
    if (n >= 2 || object->instances.Count() > 1) {
      *several = true;
      return nullptr;
    }
    found = first;
  }
  return found;
}

void GeneralWalk(CRoom* room, int32_t mask, const Wrapping& w, EventRun& run) {
  for (RoomLayer* layer = room->lastLayer; layer != nullptr; layer = layer->prev) {
    if (!Selected(layer, mask)) continue;
    Begin(layer, w);
    RunOnLayer(layer, run);
    End(layer, w);
  }
}

// Both event walks.
void EventWalk(int32_t subtype, int32_t mask, bool preDraw, EventRun& run) {
  bw::Graphics_ViewOrProjectionChanged() = true;
  CRoom* room = g_currentRoom;
  if (room == nullptr) return;
  const bool layerScripts = Base_LayerScriptInstance() != nullptr;
  // The draw walk uses view-port handling and depth, and scripts only once their instance exists.
  // The pre-draw walk uses scripts alone; layers without one return early from Layer_RunScript.
  Wrapping w{subtype, !preDraw, preDraw || layerScripts, !preDraw};
  if (!layerScripts) {
    if (Instance_EventListCount(kDrawEventType, subtype) == 0) return;
    bool several = false;
    CInstance* single = SingleCandidate(subtype, &several);
    if (!several) {
      if (single == nullptr) return;
      RoomLayer* layer = RoomLayers_FindLayerById(room, single->layer);
      if (layer == nullptr || !layer->visible) return;
      if (!preDraw && (layer->drawPassBits & mask) == 0) return;
      Begin(layer, w);
      // Tested after Begin, so the layer's begin and end steps run even when the instance turns
      // out not to be drawable.
      if (!Deactivated(single) && LayerWalksDrawable(single) &&
          single->object->HasEvent(kDrawEventType, subtype))
        run.Run(single);
      End(layer, w);
      return;
    }
  }
  GeneralWalk(room, preDraw ? ~0 : mask, w, run);
}

}  // namespace

void Room_PerformDrawEvent(int32_t, int32_t subtype, int32_t mask) {
  EventRun run{subtype, false};
  EventWalk(subtype, mask, false, run);
}

// Returns whether the target was cleared, which can be false even with `clearFirst` set.
bool Room_PerformPreDrawEvent(int32_t, int32_t subtype, bool clearFirst) {
  EventRun run{subtype, clearFirst};
  EventWalk(subtype, ~0, true, run);
  return run.cleared;
}

void Room_DrawLayers(int32_t mask) {
  CRoom* room = g_currentRoom;
  if (room == nullptr) return;
  const Wrapping w{0, true, true, false};
  for (RoomLayer* layer = room->lastLayer; layer != nullptr; layer = layer->prev) {
    if (!Selected(layer, mask)) continue;
    // Set before Begin, unlike in the event walks, so the begin script starts at the layer's depth
    // and a depth it sets stays for the elements.
    SetLayerDepth(layer);
    Begin(layer, w);
    for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
      if (e->kind == kElementInstance) {
        CInstance* inst = static_cast<InstanceElement*>(e)->instance;
        if (inst == nullptr) continue;
        if (Deactivated(inst)) break;
        if (LayerWalksDrawable(inst) && (inst->instanceFlags & kSequenceDrawn) != kSequenceDrawn)
          Room_InstanceDrawOnLayer(inst);
        continue;
      }
      Room_ElementDraw(layer, e);
    }
    End(layer, w);
  }
  Graphics::FlushBatch();
}

bool Room_InstanceIsDrawable(const CInstance* inst) { return LayerWalksDrawable(inst); }

// The default drawing of an instance without a draw event: its sprite, when it has one.
void Room_InstanceDrawOnLayer(CInstance* inst) {
  if (inst->object->HasEvent(kDrawEventType, 0)) {
    RoomDrawState& state = Base_RoomDrawState();
    state.instanceBeingDrawn = inst;
    Instance_PerformEventCatching(inst, inst, kDrawEventType, 0);
    // Goes back to null, not to an earlier value.
    state.instanceBeingDrawn = nullptr;
    return;
  }
  Room_ElementDrawInstanceSprite(inst);
}

// Accepts a method, a script reference or a number; undefined and unset values do nothing.
void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t subtype) {
  const uint32_t kind = script.Kind();
  if (kind == KIND_UNDEFINED || kind == KIND_UNSET) return;
  EventContextScope scope;
  Base_EventContextSet({type, subtype, layerId});
  RValue result;
  result.flags = 0;
  Value_InitUndefined(&result);
  if (Value_IsMethodValue(&script)) {
    // Methods run with the camera registry's instance, not the shared layer one, so they learn the
    // layer only from the event context.
    Method_Invoke(CameraRegistry::ScriptInstance(), &result, &script, 0, nullptr);
  } else {
    const int32_t id = kind == KIND_REF ? Value_RefIndex(script.i64) : RValue_ToInt32(&script);
    if (id == -1) return;
    Room_LayerScriptEnsure();
    CInstance* self = Base_LayerScriptInstance();
    // The shared instance poses as a member of this layer for the length of the call and is
    // detached afterwards, so no layer id lingers between scripts.
    self->SetFlag(INSTANCE_ON_LAYER, true);
    self->layer = layerId;
    // Ids below the base are shifted up: 5 runs as 100005, while 100005 is passed unchanged.
    Script_Run(id < kScriptIndexBase ? id + kScriptIndexBase
                                                         : id,
               self, self, 0, &result, nullptr);
    self->SetFlag(INSTANCE_ON_LAYER, false);
    self->layer = -1;
  }
  RValue_ReleaseIfRef(&result);
}

// -1 means no shader and leaves the current one in place.
void Layer_SetShader(int32_t shader) {
  if (shader != -1) Direct_shader_set(shader);
}

}  // namespace bw
