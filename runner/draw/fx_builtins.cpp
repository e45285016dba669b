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

// Releases the old value before writing the number, so a built-in can store its failure result
// first and overwrite it later, even when the result holds a reference.
void FxSetReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}
// An unchecked downcast: call it only on a value that FX_IsEffectInstance has accepted.
EffectInstance* Effect(const RValue& v) { return static_cast<EffectInstance*>(v.obj); }

// Checks the count and that argument 0 is an effect; reports and returns null otherwise.
EffectInstance* EffectArg(RValue* args, bool countOk, const char* countError,
                          const char* notEffectError) {
  // The count is tested before the value because args[0] may not exist in a call without
  // arguments. Callers that need further arguments put their whole count test into countOk, so
  // after a non-null return those can be read too.
  if (!countOk) {
    Runtime_ReportError("%s", countError);
    return nullptr;
  }
  if (!FX_IsEffectInstance(&args[0])) {
    Runtime_ReportError("%s", notEffectError);
    return nullptr;
  }
  return Effect(args[0]);
}

// The layer of argument 0 in the target room: by name, or by handle with any index allowed.
RoomLayer* LayerArg(RValue* args, CRoom** roomOut) {
  // The room is handed back even when no layer is found, and it may be null. Callers use it only
  // after getting a layer. Argument 0 is read without a count check here, so argc has to be tested
  // before the call.
  CRoom* room = Layer_GetTargetRoom();
  *roomOut = room;
  if (args[0].Kind() == KIND_STRING) return RoomLayers_FindLayerByName(room, Value_StringText(&args[0]));
  const int32_t id = Arg_GetHandleInRange(args, 0, bw::kHandleLayer, INT32_MAX, nullptr, true, false);
  return RoomLayers_FindLayerById(room, id);
}
}  // namespace

void F_fx_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // The -1 stands as the answer for every early return below, so a script sees -1 both after a
  // reported error and for an effect that could not be made.
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("fx_create() - wrong number of arguments");
    return;
  }
  EffectInstance* effect = EffectsManager::CreateInstance(Arg_GetString(args, 0));
  // An effect type without a description ends here quietly: the script gets -1 and no error is
  // reported.
  if (effect == nullptr) return;
  RValue_ReleaseIfRef(&result);
  result.obj = effect;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

void F_fx_get_name(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e = EffectArg(args, argc == 1, "fx_get_name() - wrong number of arguments",
                                     "fx_get_name() - parameter should be an FX object");
  // A null effect has already been reported by EffectArg. An effect can also exist without a
  // description, and then there is no name to give and the result stays -1.
  if (e == nullptr || e->description == nullptr) return;
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitString(&result, e->description->name.c_str());
}

void F_fx_get_parameter(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_get_parameter() - wrong number of arguments",
                     "fx_get_parameter() - first parameter should be an FX object");
  if (e == nullptr) return;
  // A name the effect does not have gives no value and leaves -1, while a listed parameter that
  // was never set reads as undefined. Scripts can tell the two apart.
  if (const RValue* value = FX_GetParameter(e, Arg_GetString(args, 1))) RValue_CopyShared(&result, value);
}

void F_fx_get_parameter_names(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_parameter_names() - wrong number of arguments",
                     "fx_get_parameter_names() - parameter should be an FX object");
  FX_GetParameterNames(e, &result);
}

void F_fx_get_parameters(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_parameters() - wrong number of arguments",
                     "fx_get_parameters() - parameter should be an FX object");
  if (e == nullptr) return;
  // The struct is stored by pointer in place of the -1, which stays when no struct comes back.
  if (VxObjectBase* values = FX_GetParameters(e)) {
    RValue_ReleaseIfRef(&result);
    result.obj = values;
    result.flags = 0;
    result.kind = KIND_OBJECT;
  }
}

void F_fx_get_single_layer(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Unlike its neighbours this starts from 0, so a failed call reads as "not single layer" rather
  // than as -1, which a script would also have to test for.
  FxSetReal(result, 0.0);
  EffectInstance* e =
      EffectArg(args, argc == 1, "fx_get_single_layer() - wrong number of arguments",
                     "fx_get_single_layer() - parameter should be an FX object");
  if (e == nullptr) return;
  const RValue* flag = FX_GetSingleLayer(e);
  // An effect that has no such flag counts as off. The value is turned into exactly 1 or 0
  // whatever kind it was stored as.
  FxSetReal(result, flag != nullptr && Arg_GetBool(flag, 0) ? 1.0 : 0.0);
}

void F_fx_set_parameter(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  // Any number of values from one upwards is accepted; the two arguments before them are the
  // effect and the parameter name.
  EffectInstance* e =
      EffectArg(args, argc >= 3, "fx_set_parameter() - wrong number of arguments",
                     "fx_set_parameter() - first parameter should be an FX object");
  if (e == nullptr) return;
  const char* name = Arg_GetString(args, 1);
  // A single value is passed on as it is, so a caller may also give a ready-made array as the
  // third argument.
  if (argc == 3) {
    FX_SetParameter(e, name, &args[2]);
    return;
  }
  // Several values make one array parameter.
  RValue values;
  values.flags = 0;
  values.arr = ScriptArray_Create();
  values.kind = KIND_ARRAY;
  // The array gets its full length first because the loop writes the elements by index. With argc
  // 5 the length is 3 and args[2] to args[4] land in elements 0 to 2.
  Value_ScriptArrayResize(values.arr, argc - 2);
  for (int i = 2; i < argc; ++i) RValue_CopyInit(&values.arr->elements[i - 2], &args[i]);
  FX_SetParameter(e, name, &values);
  // Drops this function's own hold on the temporary array once the effect has been given the
  // values.
  RValue_ReleaseIfRef(&values);
}

void F_fx_set_parameters(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_set_parameters() - wrong number of arguments",
                     "fx_set_parameters() - first parameter should be an FX object");
  if (e == nullptr) return;
  // The kind is tested before obj is read, since obj means something only for an object value; an
  // object value may still carry a null pointer.
  if (args[1].Kind() != KIND_OBJECT || args[1].obj == nullptr) {
    Runtime_ReportError("fx_set_parameters() - second parameter should be a parameter struct");
    return;
  }
  FX_SetParameters(e, args[1].obj);
}

void F_fx_set_single_layer(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  EffectInstance* e =
      EffectArg(args, argc == 2, "fx_set_single_layer() - wrong number of arguments",
                     "fx_set_single_layer() - first parameter should be an FX object");
  if (e == nullptr) return;
  // SetParameterFromData reads raw data through a pointer, so the flag is narrowed to one byte
  // holding exactly 0 or 1 and passed as a single element.
  const uint8_t flag = Arg_GetBool(args, 1) ? 1 : 0;
  e->SetParameterFromData(kFxSingleLayer, EffectParameterInfo::kBool, 1, &flag);
}

void F_layer_set_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 2) {
    Runtime_ReportError("layer_set_fx() - wrong number of arguments");
    return;
  }
  // The effect is checked before the layer is looked up, so a wrong second argument is reported
  // even when the layer does not exist.
  if (!FX_IsEffectInstance(&args[1])) {
    Runtime_ReportError("layer_set_fx() - second parameter should be an FX object");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  // A layer that is not there is no error: the call simply does nothing. The result is -1 on
  // success as well, so it tells a script nothing about the outcome.
  if (layer == nullptr) return;
  layer->SetEffect(args[1]);
  // Keeps the room's list of layers with effects in step with the layer. Setting an effect again
  // on the same layer leaves one entry, not two. F_layer_clear_fx makes the opposite pair of
  // calls, and a change to one function needs the matching change in the other.
  room->AddEffectLayer(layer->id);
}

void F_layer_get_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("layer_get_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  // A layer without an effect holds some other value, undefined after a clear, so the test keeps
  // that from reaching the script and leaves -1.
  if (layer != nullptr && FX_IsEffectInstance(&layer->effect))
    RValue_CopyShared(&result, &layer->effect);
}

void F_layer_clear_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("layer_clear_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  if (layer == nullptr) return;
  // Clearing is setting an undefined value. It holds no reference, so this local needs no release
  // afterwards.
  RValue undefined;
  undefined.flags = 0;
  Value_InitUndefined(&undefined);
  layer->SetEffect(undefined);
  room->RemoveEffectLayer(layer->id);
}

void F_layer_enable_fx(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 2) {
    Runtime_ReportError("layer_enable_fx() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  // Only the switch changes; the effect stays on the layer and the layer stays in the room's list,
  // so enabling it again needs no new layer_set_fx.
  if (layer != nullptr) layer->effectToBeEnabled = Arg_GetBool(args, 1);
}

void F_layer_fx_is_enabled(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  FxSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("layer_fx_is_enabled() - wrong number of arguments");
    return;
  }
  CRoom* room = nullptr;
  RoomLayer* layer = LayerArg(args, &room);
  // A missing layer counts as enabled and gives 1, so the -1 set at the start remains only after a
  // wrong argument count.
  FxSetReal(result, layer == nullptr || layer->effectToBeEnabled ? 1.0 : 0.0);
}

}  // namespace bw
