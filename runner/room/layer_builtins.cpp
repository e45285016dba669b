// The layer built-ins: creating, finding, ordering and destroying layers, the target room and
// the forced draw depth; layer properties and scripts, instances on layers and element queries.
#include "runner/room/layer_builtins.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_types.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/frame_state.h"
#include "runner/room/layer_builtin_support.h"
#include "runner/base/room.h"
#include "runner/room/layer_room_data.h"
#include "runner/tiles/tilemap_cell_cache.h"
#include "runner/tiles/tilemaps.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/room/layer_script_instance.h"
#include "runner/layers/layer_records.h"
#include "runner/layers/layer_instances.h"
#include "runner/instance/instance_ties.h"

// Both globals lie outside the namespace and are written together by layer_force_draw_depth. The
// value keeps its last setting even while the flag is false.
bool ForcedDrawDepth = false;
float ForcedDrawDepthValue = 0;

namespace bw {

// The kind of the argument decides the lookup: a string is matched as a name even if it consists
// of digits, and anything else is read as a layer handle. The room is passed on untested, so
// callers check it first.
RoomLayer* Room_LayerArgFind(CRoom* room, const RValue* args, int index) {
  if (args[index].Kind() == KIND_STRING) return RoomLayers_FindLayerByName(room, Arg_GetString(args, index));
  const int32_t id = Arg_GetHandle(args, index, kHandleLayer, false);
  return RoomLayers_FindLayerById(room, id);
}

LayerElement* Room_ElementArgFind(CRoom* room, const RValue* args, int index) {
  // Unlike the layer lookup above, this one accepts a null room, so Room_ElementArgFindKind can
  // pass the target room straight in.
  if (room == nullptr) return nullptr;
  return RoomLayers_FindElement(room, Arg_GetInt32(args, index), nullptr);
}

LayerElement* Room_ElementArgFindKind(const RValue* args, int index, int32_t kind) {
  LayerElement* e = Room_ElementArgFind(Layer_GetTargetRoom(), args, index);
  // The kind test is what makes a caller's static_cast to the concrete element type valid; an
  // element of another kind counts as not found.
  return e != nullptr && e->kind == kind ? e : nullptr;
}


}  // namespace bw

namespace bw {
namespace {

// Requires the exact count. The message goes through "%s", so a percent sign in it is never read
// as a format.
bool LayerCount(int argc, int want, const char* message) {
  if (argc == want) return true;
  Runtime_ReportError("%s", message);
  return false;
}

void Console(const char* text) { Value_MainConsolePrintf("%s", text); }

// Limits a depth to -16000..16000, so 20000 becomes 16000.
float ClampDepth(float d) { return std::clamp(d, -16000.0f, 16000.0f); }

// A layer argument found in the target room; null (and nothing reported) otherwise.
RoomLayer* Layer(const RValue* args, int index, CRoom** roomOut = nullptr) {
  CRoom* room = Layer_GetTargetRoom();
  // Written before the null test, so the caller's pointer is set even when the lookup fails.
  if (roomOut != nullptr) *roomOut = room;
  if (room == nullptr) return nullptr;
  return Room_LayerArgFind(room, args, index);
}

// Keeps one entry per instance: the list is searched from the start, and an instance already
// queued is not added again.
void QueueDepthChange(CInstance* inst) {
  for (CInstance* e : g_depthChangeList)
    if (e == inst) return;
  g_depthChangeList.push_back(inst);
}

// The flag changes at once, while the instance is also queued in the pending activation list.
// There is no duplicate test here; the two callers pass only instances whose flag is about to
// change.
void QueueActivation(CInstance* inst, bool deactivate) {
  Instance_SetDeactivated(inst, deactivate);
  g_pendingLists.activation.push_back(inst);
}

}  // namespace

// ---- layer lifecycle and lookup ----

BW_LAYER_BUILTIN(F_layer_create) {
  // The handle -1 stands as the result if the argument check below fails.
  Value_InitRef(&result, kHandleLayer, -1);
  if (argc < 1) {
    Runtime_ReportError("layer_create() - must have at least 1 argument");
    return;
  }
  const int32_t depth = Arg_GetInt32(args, 0);
  const char* name = argc > 1 ? Arg_GetString(args, 1) : nullptr;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = RoomLayers_CreateLayer(room, depth, name);
  if (name != nullptr) {
    // The longer text has to be tested first because it contains the shorter one: "gui_gui_layer"
    // would otherwise match "gui_layer" and get 2 instead of 4. The match may lie anywhere in the
    // name and is case-sensitive, so "my_gui_layer_2" gives 2 and "Background" gives 1.
    layer->drawPassBits = std::strstr(name, "gui_gui_layer") != nullptr ? 4
                          : std::strstr(name, "gui_layer") != nullptr   ? 2
                                                                         : 1;
  } else {
    // Sixteen bytes is the exact worst case: "_layer" (6), "_" (1), eight hex digits and the
    // terminator. Layer id 26 gives "_layer_1a".
    char text[16];
    std::snprintf(text, sizeof text, "%s_%x", "_layer", static_cast<uint32_t>(layer->id));
    // The buffer is local, so the layer needs its own copy, and ownsName records that the string
    // belongs to it.
    layer->name = String_Duplicate(text);
    layer->ownsName = true;
  }
  Value_InitRef(&result, kHandleLayer, layer->id);
  (void)self;
  (void)other;
}

// The result is -1 whether or not a layer was destroyed; only the console line tells a failed
// lookup apart.
BW_LAYER_BUILTIN(F_layer_destroy) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_destroy() - wrong number of arguments")) return;
  CRoom* room = nullptr;
  RoomLayer* layer = Layer(args, 0, &room);
  if (layer == nullptr) {
    Console("layer_destroy() - layer not found in current room\n");
    return;
  }
  RoomLayers_DestroyLayer(room, layer->id);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_exists) {
  Value_ResultSetReal(result, 0);
  if (!LayerCount(argc, 1, "layer_exists() - wrong number of arguments")) return;
  if (Layer(args, 0) != nullptr) Value_ResultSetReal(result, 1);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_id) {
  Value_InitRef(&result, kHandleLayer, -1);
  CRoom* room = Layer_GetTargetRoom();
  // The room is tested before the argument count, so without a target room the handle -1 comes
  // back and no error is raised.
  if (room == nullptr) return;
  if (!LayerCount(argc, 1, "layer_get_id() - takes a single argument")) return;
  // The argument is read only as a name here, not as a handle like in the built-ins that go
  // through the shared layer lookup.
  const char* name = Arg_GetString(args, 0);
  if (RoomLayer* layer = RoomLayers_FindLayerByName(room, name)) Value_InitRef(&result, kHandleLayer, layer->id);
  (void)self;
  (void)other;
}

// Several layers can share a depth, so the answer is an array of handles in the room's layer
// order. The result is an array on failure too.
BW_LAYER_BUILTIN(F_layer_get_id_at_depth) {
  CRoom* room = Layer_GetTargetRoom();
  std::vector<int32_t> ids;
  if (room != nullptr && LayerCount(argc, 1, "layer_get_id_at_depth() - takes a single argument")) {
    const int32_t depth = Arg_GetInt32(args, 0);
    for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
      // Layers the runner created by itself are left out, as in layer_get_all.
      if (l->depth == depth && !l->autoCreated) ids.push_back(l->id);
    }
  }
  if (ids.empty()) {
    // No match, no room and a wrong argument count all end here, with an array holding the plain
    // number -1 and not a handle.
    Base_ResultSetRealArray(result, {-1});
    return;
  }
  Base_ResultSetRefArray(result, kHandleLayer, ids);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_name) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
  if (RoomLayer* layer = Layer(args, 0))
    Base_ResultSetString(result, layer->name != nullptr ? layer->name : "");
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_all) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
  CRoom* room = Layer_GetTargetRoom();
  // No target room leaves -1, whereas a room with only automatically created layers gives an empty
  // array.
  if (room == nullptr) return;
  std::vector<int32_t> ids;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    if (!l->autoCreated) ids.push_back(l->id);
  }
  Base_ResultSetRefArray(result, kHandleLayer, ids);
  (void)args;
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_depth) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_depth() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) {
    Console("layer_get_depth() - layer not found in current room\n");
    return;
  }
  Value_ResultSetReal(result, layer->depth);
  (void)self;
  (void)other;
}

// Moves a layer to another depth and brings the instances on it along. The result is -1 on all
// paths, including success.
BW_LAYER_BUILTIN(F_layer_depth) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_depth() - wrong number of parameters")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  RoomLayer* layer = Room_LayerArgFind(room, args, 0);
  if (layer == nullptr) {
    Console("layer_depth() - can't find specified layer\n");
    return;
  }
  const int32_t depth = Arg_GetInt32(args, 1);
  // An unchanged depth ends the call before anything is reordered or queued, so instances whose
  // own depth differs from the layer's keep it.
  if (depth == layer->depth) return;
  RoomLayers_SetLayerDepth(room, layer, depth, false);
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    if (e->kind != kElementInstance) continue;
    // An instance element may have no live instance behind it, for example one that
    // layer_add_instance made by id for another room.
    if (CInstance* inst = static_cast<InstanceElement*>(e)->instance) {
      // The instance carries its own copy of the depth, so it has to be written here and the
      // instance queued for the depth change.
      inst->depth = static_cast<float>(depth);
      QueueDepthChange(inst);
    }
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_set_target_room) {
  if (argc > 0) {
    // The index is stored as given, without a test that such a room exists.
    LayerTargetRoom = Arg_GetInt32(args, 0);
    // The cell built-ins' kept maps were found in the current room; they are kept again only
    // once no target room is set, so they need no test of it on every call.
    Tiles_TilemapCellsForget();
  }
  (void)result;
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_target_room) {
  // Gives the stored index as it is, so -1 after a reset.
  Value_ResultSetReal(result, LayerTargetRoom);
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

BW_LAYER_BUILTIN(F_layer_reset_target_room) {
  // -1 stands for no target room. The kept tilemap cells were dropped when a target was set, so
  // nothing is forgotten here.
  LayerTargetRoom = -1;
  (void)result;
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

BW_LAYER_BUILTIN(F_layer_force_draw_depth) {
  if (!LayerCount(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
  ForcedDrawDepth = Arg_GetBool(args, 0);
  // Stored even when the flag is switched off. The clamp applies to the stored value, so a request
  // for 50000 is read back as 16000 by layer_get_forced_depth.
  ForcedDrawDepthValue = ClampDepth(static_cast<float>(Arg_GetInt32(args, 1)));
  (void)result;
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_forced_depth) {
  // Gives the last stored depth whether or not forcing is on; layer_is_draw_depth_forced gives the
  // flag.
  Value_ResultSetReal(result, ForcedDrawDepthValue);
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

BW_LAYER_BUILTIN(F_layer_is_draw_depth_forced) {
  Value_ResultSetReal(result, ForcedDrawDepth ? 1 : 0);
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

// ---- layer properties and scripts ----

#define BW_LAYER_FLOAT_SETTER(fn, field)                                                  \
  BW_LAYER_BUILTIN(F_##fn) {                                                              \
    Value_ResultSetReal(result, -1);                                                           \
    if (!LayerCount(argc, 2, #fn "() - wrong number of arguments")) return;               \
    if (RoomLayer* layer = Layer(args, 0)) layer->field = Arg_GetFloat(args, 1);     \
    (void)self;                                                                           \
    (void)other;                                                                          \
  }
// A missing layer gives 0 here, the same as a layer whose field is 0, and nothing is written to
// the console.
#define BW_LAYER_FLOAT_GETTER(fn, field)                                                  \
  BW_LAYER_BUILTIN(F_##fn) {                                                              \
    Value_ResultSetReal(result, 0);                                                            \
    if (!LayerCount(argc, 1, #fn "() - wrong number of arguments")) return;               \
    if (RoomLayer* layer = Layer(args, 0)) Value_ResultSetReal(result, layer->field);     \
    (void)self;                                                                           \
    (void)other;                                                                          \
  }

// The first name builds both the function and its error text, the second picks the field: this
// line defines F_layer_x, which writes layer->xoffset and reports "layer_x() - wrong number of
// arguments". The setters leave -1 as the result even when the value was stored.
BW_LAYER_FLOAT_SETTER(layer_x, xoffset)
BW_LAYER_FLOAT_SETTER(layer_y, yoffset)
BW_LAYER_FLOAT_SETTER(layer_hspeed, hspeed)
BW_LAYER_FLOAT_SETTER(layer_vspeed, vspeed)
BW_LAYER_FLOAT_GETTER(layer_get_x, xoffset)
BW_LAYER_FLOAT_GETTER(layer_get_y, yoffset)
BW_LAYER_FLOAT_GETTER(layer_get_hspeed, hspeed)
BW_LAYER_FLOAT_GETTER(layer_get_vspeed, vspeed)

BW_LAYER_BUILTIN(F_layer_set_visible) {
  // Stays -1 after a successful change too; a missing layer shows only on the console.
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_set_visible() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) {
    Console("layer_set_visible() - could not find specified layer in current room\n");
    return;
  }
  layer->visible = Arg_GetBool(args, 1);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_visible) {
  // A hidden layer and a missing one both give 0, and the console line is the only difference.
  Value_ResultSetReal(result, 0);
  if (!LayerCount(argc, 1, "layer_get_visible() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) {
    Console("layer_get_visible() - could not find specified layer in current room\n");
    return;
  }
  Value_ResultSetReal(result, layer->visible ? 1 : 0);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_shader) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_shader() - wrong number of arguments")) return;
  // The shader index is stored unchecked, and an unknown layer is ignored without a message.
  if (RoomLayer* layer = Layer(args, 0)) layer->shaderIndex = Arg_GetInt32(args, 1);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_shader) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_shader() - wrong number of arguments")) return;
  if (RoomLayer* layer = Layer(args, 0)) Value_ResultSetReal(result, layer->shaderIndex);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_script_begin) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_script_begin() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) return;
  // The raw value is handed over with the built-in's name; the layer decides what counts as a
  // script.
  layer->SetBeginScript(args[1], "layer_script_begin");
  // Asked after the assignment, because the new value may leave the layer without a script, and
  // then no script support is needed.
  if (layer->HasBeginScript()) Room_LayerScriptEnsure();
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_script_end) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_script_end() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) return;
  layer->SetEndScript(args[1], "layer_script_end");
  // The same order as for the begin script: assign first, then ensure the support only if a script
  // is really set.
  if (layer->HasEndScript()) Room_LayerScriptEnsure();
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_script_begin) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_script_begin() - wrong number of arguments")) return;
  // Replaces the preset -1 with the stored script value; -1 remains only if the layer is not
  // found.
  if (RoomLayer* layer = Layer(args, 0)) RValue_Assign(&result, &layer->beginScript);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_script_end) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_script_end() - wrong number of arguments")) return;
  if (RoomLayer* layer = Layer(args, 0)) RValue_Assign(&result, &layer->endScript);
  (void)self;
  (void)other;
}

// ---- instances on layers ----

BW_LAYER_BUILTIN(F_layer_add_instance) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_add_instance() - wrong number of arguments")) return;
  CRoom* room = nullptr;
  RoomLayer* layer = Layer(args, 0, &room);
  if (layer == nullptr) {
    Runtime_ReportError("layer_add_instance() - could not find specified layer in current room");
    return;
  }
  if (room == g_currentRoom) {
    CInstance* inst = Instance_FindById(Arg_GetInt32(args, 1));
    if (inst == nullptr) {
      Runtime_ReportError("layer_add_instance() - could not find specified instance");
      return;
    }
    // Removed before it is added, so that the instance is never on two layers at once.
    Layers_RoomRemoveInstanceFromLayer(room, inst);
    RoomLayers_AddInstanceToLayer(room, layer, inst);
    return;
  }
  // Another room's record holds ids only: the element moves by id.
  const int32_t id = Arg_GetInt32(args, 1);
  auto* old = static_cast<InstanceElement*>(room->instanceElementIds.Find(id));
  if (old != nullptr && old->layer != nullptr) {
    RoomLayer* holder = RoomLayers_FindLayerById(room, old->layer->id);
    // The layer the element points to must also be the one the room knows under that id; otherwise
    // a message is printed and the old element is left where it is.
    if (holder == old->layer) {
      // Every way of reaching the old element (both id maps and the last-found shortcut) is
      // cleared before it goes back to the pool, since the pool may hand the same object out again
      // as a different element.
      room->elementIds.Remove(old->id);
      room->instanceElementIds.Remove(id);
      if (room->lastFoundElement == old) room->lastFoundElement = nullptr;
      Layers_LayerUnlinkElement(old);
      Layers_ElementPoolReturn(old);
      // An automatically created layer disappears with its last element. The target layer is
      // exempt even if it is now empty, because the new element is attached to it below.
      if (holder->autoCreated && holder->elementCount == 0 && holder != layer)
        RoomLayers_DestroyLayer(room, holder->id);
    } else {
      Value_MainConsolePrintf("Layer system integrity compromised, instance %d not on layer %d\n", id,
                         old->layer->id);
    }
  }
  // The move makes a fresh element with a new element id, so an id a script kept for the old
  // element no longer finds it. Only the instance id carries over.
  InstanceElement* e = ElementPool_TakeInstance();
  e->instanceId = id;
  e->id = Layers_RoomLayersNextElementId();
  // The room is passed so that the new element is entered in its id maps, unlike in
  // layer_element_move, where the entries already exist.
  RoomLayers_AttachElement(room, layer, e, false);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_has_instance) {
  Value_ResultSetBool(result, false);
  if (!LayerCount(argc, 2, "layer_has_instance() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) {
    Console("layer_has_instance() - could not find specified layer in current room\n");
    return;
  }
  const int32_t which = Arg_GetInt32(args, 1);
  // One argument serves two meanings: a number above 99999 is looked up as an instance id, and a
  // smaller one is compared as an object index. So 100001 asks for one instance, while 12 asks for
  // any instance of object 12.
  if (which > 99999) {
    const CInstance* inst = Instance_FindById(which);
    if (inst == nullptr) {
      Console("layer_has_instance() - could not find specified instance\n");
      return;
    }
    // Both conditions are needed: the layer id stored in the instance counts only while the
    // on-layer flag is set.
    Value_ResultSetBool(result, inst->HasFlag(INSTANCE_ON_LAYER) && inst->layer == layer->id);
    return;
  }
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    if (e->kind != kElementInstance) continue;
    const CInstance* inst = static_cast<InstanceElement*>(e)->instance;
    if (inst == nullptr) continue;
    // Instances of objects descended from the given one match too, and the first match ends the
    // search.
    if (inst->objectIndex == which || (inst->object != nullptr && inst->object->IsDescendantOf(which))) {
      Value_ResultSetBool(result, true);
      return;
    }
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_destroy_instances) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_destroy_instances() - takes one argument")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  RoomLayer* layer = Room_LayerArgFind(room, args, 0);
  if (layer == nullptr) {
    Console("layer_destroy_instances() - can't find specified layer\n");
    return;
  }
  // Copied up front, because the layer itself may be gone after a removal and its id could then no
  // longer be read from it.
  const int32_t layerId = layer->id;
  for (LayerElement* e = layer->firstElement; e != nullptr;) {
    if (e->kind != kElementInstance) {
      e = e->next;
      continue;
    }
    // The predecessor has to be read before the removal, since the removed element must not be
    // touched afterwards.
    LayerElement* before = e->prev;
    RoomLayers_RemoveElement(room, e->id, false, true);
    // The destroy events may have taken the layer away.
    if (RoomLayers_FindLayerById(room, layerId) != layer) return;
    // Continues behind the predecessor if it is still on this layer, otherwise from the start.
    // Starting over is harmless: removed instances are gone and other kinds are skipped. With a
    // sprite A and instances B and C, removing B continues at A's next, which is C; with B first
    // in the list, it continues at the new first element.
    e = before != nullptr && before->layer == layer ? before->next : layer->firstElement;
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_instance_activate_layer) {
  Value_ResultSetReal(result, 0);
  if (!LayerCount(argc, 1, "instance_activate_layer() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) return;
  // Runs from the tail, while instance_deactivate_layer runs from the head. Together they treat
  // the list as active instances in front and deactivated ones behind.
  for (LayerElement* e = layer->lastElement; e != nullptr; e = e->prev) {
    if (e->kind != kElementInstance) continue;
    CInstance* inst = static_cast<InstanceElement*>(e)->instance;
    if (inst == nullptr) continue;
    // The first instance already active ends the walk, so anything further towards the head is
    // left as it is.
    if (!inst->HasFlag(INSTANCE_DEACTIVATED)) break;
    QueueActivation(inst, false);
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_instance_deactivate_layer) {
  Value_ResultSetReal(result, 0);
  if (!LayerCount(argc, 1, "instance_deactivate_layer() - wrong number of arguments")) return;
  RoomLayer* layer = Layer(args, 0);
  if (layer == nullptr) return;
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    if (e->kind != kElementInstance) continue;
    CInstance* inst = static_cast<InstanceElement*>(e)->instance;
    if (inst == nullptr) continue;
    // The mirror of the test in instance_activate_layer: the first instance already deactivated
    // ends the walk.
    if (inst->HasFlag(INSTANCE_DEACTIVATED)) break;
    QueueActivation(inst, true);
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_instance_get_instance) {
  Value_ResultSetReal(result, -4);
  if (!LayerCount(argc, 1, "layer_instance_get_instance() - wrong number of arguments")) return;
  if (LayerElement* e = Room_ElementArgFindKind(args, 0, kElementInstance)) {
    // The result already holds a value, and Value_InitRef treats its target as fresh, so the old
    // content is released first.
    RValue_ReleaseIfRef(&result);
    // Uses the id stored in the element and not the instance pointer, so it also works for
    // elements that hold only an id.
    Value_InitRef(&result, kHandleInstance, static_cast<InstanceElement*>(e)->instanceId);
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_all_elements) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_all_elements() - takes one argument")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  RoomLayer* layer = Room_LayerArgFind(room, args, 0);
  if (layer == nullptr) {
    Console("layer_get_all_elements() - can't find specified layer\n");
    return;
  }
  std::vector<int32_t> ids;
  // The element count is an upper bound, as destroyed instances are left out below.
  ids.reserve(static_cast<size_t>(layer->elementCount));
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    if (e->kind == kElementInstance) {
      const CInstance* inst = static_cast<InstanceElement*>(e)->instance;
      // Instances destroyed or waiting to be destroyed are hidden from scripts. An element without
      // a live instance is still listed.
      if (inst != nullptr && inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED)) continue;
    } else if (e->kind == kElementTilemap) {
      Room_TilemapEnsureOwnCells(static_cast<TilemapElement*>(e));
    }
    ids.push_back(e->id);
  }
  // Element ids are returned as plain numbers, unlike layer ids, which layer_get_all returns as
  // handles.
  Base_ResultSetRealArray(result, ids);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_element_layer) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) {
    Console("layer_get_element_layer() - room is invalid\n");
    return;
  }
  LayerElement* e = Room_ElementArgFind(room, args, 0);
  if (e == nullptr) {
    Console("layer_get_element_layer() - can't find specified element\n");
    return;
  }
  if (e->layer == nullptr) {
    Console("layer_get_element_layer() - element is not on a valid layer\n");
    return;
  }
  // The layer's id comes back as a plain number here, not as a layer handle.
  Value_ResultSetReal(result, e->layer->id);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_get_element_type) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) {
    Console("layer_get_element_type() - room is invalid\n");
    return;
  }
  LayerElement* e = Room_ElementArgFind(room, args, 0);
  if (e == nullptr) {
    Console("layer_get_element_type() - can't find specified element\n");
    return;
  }
  // The stored kind is returned unchanged, so the numbers scripts see are the values of the
  // element kind constants.
  Value_ResultSetReal(result, e->kind);
  (void)self;
  (void)other;
}

// Moves an element to another layer of the same room and keeps its element id, unlike
// layer_add_instance for other rooms. The result is -1 even when the move succeeds.
BW_LAYER_BUILTIN(F_layer_element_move) {
  Value_ResultSetReal(result, -1);
  if (!LayerCount(argc, 2, "layer_element_move() - takes two parameters")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) {
    Console("layer_element_move() - room is invalid\n");
    return;
  }
  LayerElement* e = Room_ElementArgFind(room, args, 0);
  if (e == nullptr) {
    Console("layer_element_move() - can't find specified element\n");
    return;
  }
  RoomLayer* target = Room_LayerArgFind(room, args, 1);
  if (target == nullptr) {
    Console("layer_element_move() - can't find target layer\n");
    return;
  }
  // Already there: leaving now keeps the element's place in the layer's list.
  if (e->layer == target) return;
  // Unlinked first, because the element's own links are reused when it is attached to the target.
  Layers_LayerUnlinkElement(e);
  CInstance* inst = e->kind == kElementInstance ? static_cast<InstanceElement*>(e)->instance : nullptr;
  if (inst != nullptr) {
    // The instance keeps its own record of the layer, which layer_has_instance reads, so it must
    // follow the element.
    inst->layer = target->id;
    inst->instanceFlags |= INSTANCE_ON_LAYER;
    // The two flags mirror the target's drawPassBits: 1 clears both, 2 sets only the first, 4 sets
    // both. These are the values layer_create derives from a layer's name.
    inst->SetFlag(INSTANCE_TREE_A, target->drawPassBits != 1);
    inst->SetFlag(INSTANCE_TREE_B, target->drawPassBits == 4);
  }
  // Attached without the maps: the element keeps its entries.
  RoomLayers_AttachElement(nullptr, target, e, false);
  // Comes last, when the element is already on its new layer, and gets the real room, which the
  // attach call above was not given.
  if (inst != nullptr) RoomLayers_RefreshInstanceElement(room, inst);
  (void)self;
  (void)other;
}

}  // namespace bw
