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

// Turns script calls on particle systems into calls on the particle records, one built-in routine
// at a time. A routine reads its arguments through the readers at the top, which report a bad
// system, asset or layer, then passes plain indexes on to the record functions. Creation carries
// -1 as its "no system" index, so a failed lookup still produces a reference as result. Layers
// given by a script are resolved to a record first, and the record's id is what gets passed on.
RoomLayer* bw::Layer_FromArgument(const RValue* args, int index) {
  CRoom* room = bw::Layer_GetTargetRoom();
  // The running built-in's name is fetched up front because both error messages below start with
  // it.
  const char* builtin = bw::BuiltinFunction_Name(bw::Value_CurrentBuiltin());
  // A string is looked up as a layer name; any other kind goes to the handle reader and is looked
  // up as an id.
  if (args[index].Kind() == KIND_STRING) {
    const char* name = bw::Arg_GetString(args, index);
    RoomLayer* layer = bw::RoomLayers_FindLayerByName(room, name);
    // Messages count arguments from 1, so index 0 is reported as argument 1. The null result is
    // still returned, and callers have to test for it.
    if (layer == nullptr)
      bw::Runtime_ReportError("%s invalid argument %d layer name (%s) does not exist", builtin, index + 1, name);
    return layer;
  }
  const int32_t id = Arg_GetHandle(args, index, bw::kHandleLayer, false);
  RoomLayer* layer = bw::RoomLayers_FindLayerById(room, id);
  if (layer == nullptr)
    bw::Runtime_ReportError("%s invalid argument %d layer ID (%d) does not exist", builtin, index + 1, id);
  return layer;
}

namespace bw {
namespace {

// Passing both the table size and the slot array lets the reader judge the index against the live
// table. Setters call this before they read their other arguments.
int32_t PartSystemArg(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, kHandleParticleSystemInstance, PartSystem_TableSize(),
                                   Draw_PartSystemSlots(), false, false);
}

// The asset argument at index; -1 (reported) when no such asset exists.
int32_t PartAssetArg(const RValue* args, int index) {
  const int32_t asset = Arg_GetHandleChecked(args, index, kHandleParticleSystemResource,
                                                  &PartSystemAsset_Exists, false, false);
  // The index is tested again after the reader, so a caller can rely on -1 being the one value
  // that stands for a missing asset.
  if (PartSystemAsset_Exists(asset)) return asset;
  Runtime_ReportError("%s particle system resource %d does not exist",
                           BuiltinFunction_Name(Value_CurrentBuiltin()), asset);
  return -1;
}

// Needed where the argument count varies and the routine itself must make sure args[0] is there
// before reading it.
bool PartArgCountAtLeast(int argc, int least) {
  if (argc >= least) return true;
  Runtime_ReportError("%s() - wrong number of arguments", BuiltinFunction_Name(Value_CurrentBuiltin()));
  return false;
}

}  // namespace

// Gives each routine the same signature, so they can all be registered as the same routine type.
// Casts to void mark parameters a routine does not use.
#define BW_PART_SYSTEM_BUILTIN(name) \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args)

// No argument: an empty persistent system at depth 0. An asset: a persistent system made from
// it; a missing asset makes no system (index -1), so a failing call in a loop leaves nothing.
BW_PART_SYSTEM_BUILTIN(part_system_create) {
  int32_t system = -1;
  if (argc == 0) {
    // The -1 stands for "no layer"; the true makes the system persistent.
    system = PartSystem_CreateOnLayer(-1, true);
  } else {
    const int32_t asset = PartAssetArg(args, 0);
    if (asset != -1) system = Draw_PartSystemAssetInstantiate(asset, -1, true, nullptr);
  }
  // Reached on failure too: with a missing asset the result is a reference holding index -1.
  Value_ResultSetRef(result, kHandleParticleSystemInstance, system);
}

BW_PART_SYSTEM_BUILTIN(part_system_destroy) {
  (void)result;
  (void)argc;
  // Uses the plain handle reader, which is given no table size, so the index goes to
  // PartSystem_Destroy without the range check the setters make.
  PartSystem_Destroy(Arg_GetHandle(args, 0, kHandleParticleSystemInstance, false));
}

BW_PART_SYSTEM_BUILTIN(part_system_exists) {
  (void)argc;
  // The last flag is true here and false in part_system_destroy: asking whether something exists
  // must not raise an error for a bad handle.
  const int32_t system = Arg_GetHandle(args, 0, kHandleParticleSystemInstance, true);
  Value_ResultSetReal(result, PartSystem_Exists(system) ? 1 : 0);
}

BW_PART_SYSTEM_BUILTIN(part_system_clear) {
  (void)result;
  (void)argc;
  PartSystem_Clear(PartSystemArg(args, 0), true);
}

BW_PART_SYSTEM_BUILTIN(part_system_draw_order) {
  (void)result;
  (void)argc;
  // The system is read in its own statement because C++ leaves the order of evaluating call
  // arguments open; this way it is always read before argument 1.
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetOldToNew(system, Arg_GetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_depth) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  PartSystem_SetDepth(system, Arg_GetFloat(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_colour) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  // The signed value is reinterpreted modulo 2^32, so its bits are kept: -1 becomes 0xFFFFFFFF.
  const auto colour = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  Draw_PartSystemSetColour(system, colour, Arg_GetFloat(args, 2));
}

BW_PART_SYSTEM_BUILTIN(part_system_position) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetPosition(system, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BW_PART_SYSTEM_BUILTIN(part_system_angle) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAngle(system, Arg_GetFloat(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_automatic_update) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAutomaticUpdate(system, Arg_GetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_automatic_draw) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetAutomaticDraw(system, Arg_GetBool(args, 1));
}

// layer, optional persistent (default false), optional asset.
BW_PART_SYSTEM_BUILTIN(part_system_create_layer) {
  int32_t system = -1;
  if (PartArgCountAtLeast(argc, 1)) {
    // When the layer is not found, the error is already reported and system stays -1, so nothing
    // is created.
    if (RoomLayer* layer = Layer_FromArgument(args, 0)) {
      // The count is tested first so that args[1] is not read when the script left it out;
      // persistence is then false.
      const bool persistent = argc >= 2 && Arg_GetBool(args, 1);
      // With one or two arguments an empty system is made on the layer. With three, the asset
      // decides: a missing one leaves system at -1.
      if (argc < 3) {
        system = PartSystem_CreateOnLayer(layer->id, persistent);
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
  // The layer comes back as a plain number, not as a layer reference.
  Value_ResultSetReal(result, PartSystem_GetLayer(PartSystemArg(args, 0)));
}

BW_PART_SYSTEM_BUILTIN(part_system_layer) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  // An unknown layer leaves the system where it is, after the error has been reported.
  if (RoomLayer* layer = Layer_FromArgument(args, 1)) PartSystem_SetLayer(system, layer->id);
}

BW_PART_SYSTEM_BUILTIN(part_system_global_space) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  Draw_PartSystemSetGlobalSpace(system, Arg_GetBool(args, 1));
}

BW_PART_SYSTEM_BUILTIN(part_system_get_info) {
  (void)argc;
  // The true says that the index names a live system; particle_get_info passes false for an asset.
  PartSystem_GetInfo(result, PartSystemArg(args, 0), true);
}

// A live system's reference describes that system; anything else is read as an asset.
BW_PART_SYSTEM_BUILTIN(particle_get_info) {
  (void)argc;
  // The kind is tested first, since i64 holds a packed reference only for KIND_REF. A plain number
  // 3 is therefore read as asset 3, even while a system 3 is live.
  const bool live =
      args[0].Kind() == KIND_REF && Value_RefTypeCode(args[0].i64) == kHandleParticleSystemInstance;
  const int32_t index = live ? PartSystemArg(args, 0)
                             : Arg_GetHandleChecked(args, 0, kHandleParticleSystemResource,
                                                         &PartSystemAsset_Exists, false, false);
  PartSystem_GetInfo(result, index, live);
}

BW_PART_SYSTEM_BUILTIN(particle_exists) {
  (void)argc;
  // Both trailing flags are true here, unlike in the routines that need the asset to exist. The
  // answer comes from the existence test below and is a boolean, where part_system_exists gives a
  // real 0 or 1.
  const int32_t asset = Arg_GetHandleChecked(args, 0, kHandleParticleSystemResource,
                                                  &PartSystemAsset_Exists, true, true);
  Value_ResultSetBool(result, PartSystemAsset_Exists(asset));
}

BW_PART_SYSTEM_BUILTIN(part_particles_burst) {
  (void)result;
  (void)argc;
  const int32_t system = PartSystemArg(args, 0);
  // Separate declarators are evaluated in order, so x is read before y and both before the asset.
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2);
  const int32_t asset = Arg_GetHandleChecked(args, 3, kHandleParticleSystemResource,
                                                  &PartSystemAsset_Exists, false, false);
  Particles_BurstAsset(system, x, y, asset);
}

#undef BW_PART_SYSTEM_BUILTIN

}  // namespace bw
