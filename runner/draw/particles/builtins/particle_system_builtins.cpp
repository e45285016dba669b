// The particle system built-ins: the system argument is checked against the system table (the
// argument readers report a bad one), layers are found by name or id in the layer-target room.
#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/effects/particle_info.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/base/layers.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"

RoomLayer* bw::Draw_LayerFromArgument(const RValue* args, int index) {
  CRoom* room = bw::Base_LayerGetTargetRoom();
  const char* builtin = bw::Value_BuiltinFunctionName(bw::Value_CurrentBuiltin());
  if (args[index].Kind() == KIND_STRING) {
    const char* name = bw::Value_ArgGetString(args, index);
    RoomLayer* layer = bw::Base_RoomLayersFindLayerByName(room, name);
    if (layer == nullptr)
      bw::Value_RuntimeReportError("%s invalid argument %d layer name (%s) does not exist", builtin, index + 1, name);
    return layer;
  }
  const int32_t id = Value_ArgGetHandle(args, index, bw::kHandleLayer, false);
  RoomLayer* layer = bw::Base_RoomLayersFindLayerById(room, id);
  if (layer == nullptr)
    bw::Value_RuntimeReportError("%s invalid argument %d layer ID (%d) does not exist", builtin, index + 1, id);
  return layer;
}

namespace bw {
namespace {

int32_t PartSystemArg(const RValue* args, int index) {
  return Value_ArgGetHandleInRange(args, index, kHandleParticleSystemInstance, Draw_PartSystemTableSize(),
                                   Draw_PartSystemSlots(), false, false);
}

// The asset argument at index; -1 (reported) when no such asset exists.
int32_t PartAssetArg(const RValue* args, int index) {
  const int32_t asset = Value_ArgGetHandleChecked(args, index, kHandleParticleSystemResource,
                                                  &Draw_PartSystemAssetExists, false, false);
  if (Draw_PartSystemAssetExists(asset)) return asset;
  Value_RuntimeReportError("%s particle system resource %d does not exist",
                           Value_BuiltinFunctionName(Value_CurrentBuiltin()), asset);
  return -1;
}

bool PartArgCountAtLeast(int argc, int least) {
  if (argc >= least) return true;
  Value_RuntimeReportError("%s() - wrong number of arguments", Value_BuiltinFunctionName(Value_CurrentBuiltin()));
  return false;
}

}  // namespace

#define BW_PART_SYSTEM_BUILTIN(name) \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args)

// No argument: an empty persistent system at depth 0. An asset: a persistent system made from
// it; a missing asset makes no system (index -1), so a failing call in a loop leaves nothing.
BW_PART_SYSTEM_BUILTIN(part_system_create) {
  int32_t system = -1;
  if (argc == 0) {
    system = Draw_PartSystemCreateOnLayer(-1, true);
  } else {
    const int32_t asset = PartAssetArg(args, 0);
    if (asset != -1) system = Draw_PartSystemAssetInstantiate(asset, -1, true, nullptr);
  }
  Value_ResultSetRef(result, kHandleParticleSystemInstance, system);
}

BW_PART_SYSTEM_BUILTIN(part_system_destroy) {
  (void)result;
  (void)argc;
  Draw_PartSystemDestroy(Value_ArgGetHandle(args, 0, kHandleParticleSystemInstance, false));
}

BW_PART_SYSTEM_BUILTIN(part_system_exists) {
  (void)argc;
  const int32_t system = Value_ArgGetHandle(args, 0, kHandleParticleSystemInstance, true);
  Value_ResultSetReal(result, Draw_PartSystemExists(system) ? 1 : 0);
}

BW_PART_SYSTEM_BUILTIN(part_system_clear) {
  (void)result;
  (void)argc;
  Draw_PartSystemClear(PartSystemArg(args, 0), true);
}

BW_PART_SYSTEM_BUILTIN(part_system_draw_order) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetOldToNew(system, Value_ArgGetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_depth) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetDepth(system, Value_ArgGetFloat(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_colour) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  const auto colour = static_cast<uint32_t>(Value_ArgGetInt32(args, 1));
  Draw_PartSystemSetColour(system, colour, Value_ArgGetFloat(args, 2));
}

BW_PART_SYSTEM_BUILTIN(part_system_position) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetPosition(system, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2));
}

BW_PART_SYSTEM_BUILTIN(part_system_angle) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAngle(system, Value_ArgGetFloat(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_automatic_update) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAutomaticUpdate(system, Value_ArgGetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_automatic_draw) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAutomaticDraw(system, Value_ArgGetBool(args, 1));
}

// layer, optional persistent (default false), optional asset.
BW_PART_SYSTEM_BUILTIN(part_system_create_layer) {
  int32_t system = -1;
  if (PartArgCountAtLeast(argc, 1)) {
    if (RoomLayer* layer = Draw_LayerFromArgument(args, 0)) {
      const bool persistent = argc >= 2 && Value_ArgGetBool(args, 1);
      if (argc < 3) {
        system = Draw_PartSystemCreateOnLayer(layer->id, persistent);
      } else {
        const int32_t asset = PartAssetArg(args, 2);
        if (asset != -1) system = Draw_PartSystemAssetInstantiate(asset, layer->id, persistent, nullptr);
      }
    }
  }
  Value_ResultSetRef(result, kHandleParticleSystemInstance, system);
}

BW_PART_SYSTEM_BUILTIN(part_system_get_layer) {
  (void)argc;
  Value_ResultSetReal(result, Draw_PartSystemGetLayer(PartSystemArg(args, 0)));
}

BW_PART_SYSTEM_BUILTIN(part_system_layer) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  if (RoomLayer* layer = Draw_LayerFromArgument(args, 1)) Draw_PartSystemSetLayer(system, layer->id);
}

BW_PART_SYSTEM_BUILTIN(part_system_global_space) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetGlobalSpace(system, Value_ArgGetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_get_info) {
  (void)argc;
  Draw_PartSystemGetInfo(result, PartSystemArg(args, 0), true);
}

// A live system's reference describes that system; anything else is read as an asset.
BW_PART_SYSTEM_BUILTIN(particle_get_info) {
  (void)argc;
  const bool live =
      args[0].Kind() == KIND_REF && Value_RefTypeCode(args[0].i64) == kHandleParticleSystemInstance;
  const int32_t index = live ? PartSystemArg(args, 0)
                             : Value_ArgGetHandleChecked(args, 0, kHandleParticleSystemResource,
                                                         &Draw_PartSystemAssetExists, false, false);
  Draw_PartSystemGetInfo(result, index, live);
}

BW_PART_SYSTEM_BUILTIN(particle_exists) {
  (void)argc;
  const int32_t asset = Value_ArgGetHandleChecked(args, 0, kHandleParticleSystemResource,
                                                  &Draw_PartSystemAssetExists, true, true);
  Value_ResultSetBool(result, Draw_PartSystemAssetExists(asset));
}

BW_PART_SYSTEM_BUILTIN(part_particles_burst) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  const float x = Value_ArgGetFloat(args, 1), y = Value_ArgGetFloat(args, 2);
  const int32_t asset = Value_ArgGetHandleChecked(args, 3, kHandleParticleSystemResource,
                                                  &Draw_PartSystemAssetExists, false, false);
  Draw_ParticlesBurstAsset(system, x, y, asset);
}

#undef BW_PART_SYSTEM_BUILTIN

}  // namespace bw
