// Effect (FX) built-ins and the effect of a room layer.
#include "runner/draw/fx_builtins.h"

#include <climits>

#include "runner/value/memory/handle_type.h"
#include "runner/draw/effects.h"
#include "runner/value/heap/rvalue_copy_shared.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
constexpr const char* kFxSingleLayer = "bwAffectsSingleLayerOnly";

void FxSetReal(RValue& result, double v) {
  Value_ReleaseIfRef(&result);
  Value_InitReal(&result, v);
}
EffectInstance* Effect(const RValue& v) { return static_cast<EffectInstance*>(v.obj); }

// Checks the count and that argument 0 is an effect; reports and returns null otherwise.
EffectInstance* EffectArg(RValue* args, bool countOk, const char* countError,
                          const char* notEffectError) {
  if (!countOk) {
    Value_RuntimeReportError("%s", countError);
    return nullptr;
  }
  if (!Draw_FXIsEffectInstance(&args[0])) {
    Value_RuntimeReportError("%s", notEffectError);
    return nullptr;
  }
  return Effect(args[0]);
}

// The layer of argument 0 in the target room: by name, or by handle with any index allowed.
RoomLayer* LayerArg(RValue* args, CRoom** roomOut) {
  CRoom* room = Base_LayerGetTargetRoom();
  *roomOut = room;
  if (args[0].Kind() == KIND_STRING) return Base_RoomLayersFindLayerByName(room, Value_StringText(&args[0]));
  const int32_t id = Value_ArgGetHandleInRange(args, 0, bw::kHandleLayer, INT32_MAX, nullptr, true, false);
  return Base_RoomLayersFindLayerById(room, id);
}
}  // namespace

void F_fx_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Value_RuntimeReportError("fx_create() - wrong number of arguments");
    return;
  }
  EffectInstance* effect = EffectsManager::CreateInstance(Value_ArgGetString(args, 0));
  if (effect == nullptr) return;
  Value_ReleaseIfRef(&result);
  result.obj = effect;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

void F_fx_get_name(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e = EffectArg(args, argc == 1, "fx_get_name() - wrong number of arguments",
                                     "fx_get_name() - parameter should be an FX object");
  if (e == nullptr || e->description == nullptr) return;
  Value_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitString(&result, e->description->name.c_str());
}

void F_fx_get_parameter(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_get_parameter() - wrong number of arguments",
                     "fx_get_parameter() - first parameter should be an FX object");
  if (e == nullptr) return;
  if (const RValue* value = Draw_FXGetParameter(e, Value_ArgGetString(args, 1))) Value_CopyShared(&result, value);
}

void F_fx_get_parameter_names(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_parameter_names() - wrong number of arguments",
                     "fx_get_parameter_names() - parameter should be an FX object");
  Draw_FXGetParameterNames(e, &result);
}

void F_fx_get_parameters(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_parameters() - wrong number of arguments",
                     "fx_get_parameters() - parameter should be an FX object");
  if (e == nullptr) return;
  if (VxObjectBase* values = Draw_FXGetParameters(e)) {
    Value_ReleaseIfRef(&result);
    result.obj = values;
    result.flags = 0;
    result.kind = KIND_OBJECT;
  }
}

void F_fx_get_single_layer(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, 0.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_single_layer() - wrong number of arguments",
                     "fx_get_single_layer() - parameter should be an FX object");
  if (e == nullptr) return;
  const RValue* flag = Draw_FXGetSingleLayer(e);
  FxSetReal(result, flag != nullptr && Value_ArgGetBool(flag, 0) ? 1.0 : 0.0);
}

void F_fx_set_parameter(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc >= 3, "fx_set_parameter() - wrong number of arguments",
                     "fx_set_parameter() - first parameter should be an FX object");
  if (e == nullptr) return;
  const char* name = Value_ArgGetString(args, 1);
  if (argc == 3) {
    Draw_FXSetParameter(e, name, &args[2]);
    return;
  }
  // Several values make one array parameter.
  RValue values;
  values.flags = 0;
  values.arr = Value_ScriptArrayCreate();
  values.kind = KIND_ARRAY;
  Value_ScriptArrayResize(values.arr, argc - 2);
  for (int i = 2; i < argc; ++i) Value_CopyInit(&values.arr->elements[i - 2], &args[i]);
  Draw_FXSetParameter(e, name, &values);
  Value_ReleaseIfRef(&values);
}

void F_fx_set_parameters(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_set_parameters() - wrong number of arguments",
                     "fx_set_parameters() - first parameter should be an FX object");
  if (e == nullptr) return;
  if (args[1].Kind() != KIND_OBJECT || args[1].obj == nullptr) {
    Value_RuntimeReportError("fx_set_parameters() - second parameter should be a parameter struct");
    return;
  }
  Draw_FXSetParameters(e, args[1].obj);
}

void F_fx_set_single_layer(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_set_single_layer() - wrong number of arguments",
                     "fx_set_single_layer() - first parameter should be an FX object");
  if (e == nullptr) return;
  const uint8_t flag = Value_ArgGetBool(args, 1) ? 1 : 0;
  e->SetParameterFromData(kFxSingleLayer, EffectParameterInfo::kBool, 1, &flag);
}

void F_layer_set_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 2) {
    Value_RuntimeReportError("layer_set_fx() - wrong number of arguments");
    return;
  }
  if (!Draw_FXIsEffectInstance(&args[1])) {
    Value_RuntimeReportError("layer_set_fx() - second parameter should be an FX object");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  if (layer == nullptr) return;
  layer->SetEffect(args[1]);
  room->AddEffectLayer(layer->id);
}

void F_layer_get_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Value_RuntimeReportError("layer_get_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  if (layer != nullptr && Draw_FXIsEffectInstance(&layer->effect))
    Value_CopyShared(&result, &layer->effect);
}

void F_layer_clear_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Value_RuntimeReportError("layer_clear_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  if (layer == nullptr) return;
  RValue undefined;
  undefined.flags = 0;
  Value_InitUndefined(&undefined);
  layer->SetEffect(undefined);
  room->RemoveEffectLayer(layer->id);
}

void F_layer_enable_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 2) {
    Value_RuntimeReportError("layer_enable_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  if (layer != nullptr) layer->effectToBeEnabled = Value_ArgGetBool(args, 1);
}

void F_layer_fx_is_enabled(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Value_RuntimeReportError("layer_fx_is_enabled() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  FxSetReal(result, layer == nullptr || layer->effectToBeEnabled ? 1.0 : 0.0);
}

}  // namespace bw
