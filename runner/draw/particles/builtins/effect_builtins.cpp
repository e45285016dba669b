// The effect built-ins: a preset into the effect system below or above the scene, or into the
// effect system of a layer (found by depth, id or name).
#include "runner/draw/particles/effects/effect_presets.h"
#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The arguments after the target: kind, x, y, size, colour, from `first` on, into the system.
void CreateFrom(int32_t system, const RValue* args, int first) {
  const int32_t kind = Arg_GetInt32(args, first);
  const float x = Arg_GetFloat(args, first + 1), y = Arg_GetFloat(args, first + 2);
  const int32_t size = Arg_GetInt32(args, first + 3);
  const auto colour = static_cast<uint32_t>(Arg_GetInt32(args, first + 4));
  Effect_Create(system, kind, x, y, size, colour);
}

}  // namespace

#define BW_EFFECT_BUILTIN(name) \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args)

BW_EFFECT_BUILTIN(effect_create_below) {
  (void)result;
  (void)argc;
  if (Draw_EffectSystemBelow() == -1) Effect_EnsureReady();
  CreateFrom(Draw_EffectSystemBelow(), args, 0);
}

BW_EFFECT_BUILTIN(effect_create_above) {
  (void)result;
  (void)argc;
  if (Draw_EffectSystemAbove() == -1) Effect_EnsureReady();
  CreateFrom(Draw_EffectSystemAbove(), args, 0);
}

// The first auto-created layer at exactly that depth, or a new one.
BW_EFFECT_BUILTIN(effect_create_depth) {
  (void)result;
  (void)argc;
  const auto depth = static_cast<int32_t>(Arg_GetFloat(args, 0));
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  RoomLayer* layer = RoomLayers_FindLayerAtDepth(room, depth, true);
  if (layer == nullptr) layer = RoomLayers_CreateDepthLayer(room, depth);
  if (layer == nullptr) return;
  CreateFrom(Draw_EffectLayerSystem(layer), args, 1);
}

BW_EFFECT_BUILTIN(effect_create_layer) {
  (void)result;
  (void)argc;
  RoomLayer* layer = Layer_FromArgument(args, 0);
  if (layer == nullptr) {
    Runtime_ReportError("Specified layer does not exist");
    return;
  }
  CreateFrom(Draw_EffectLayerSystem(layer), args, 1);
}

BW_EFFECT_BUILTIN(effect_clear) {
  (void)result;
  (void)argc;
  (void)args;
  Effect_Clear();
}

#undef BW_EFFECT_BUILTIN

}  // namespace bw
