// The bus and effect built-ins: buses and effect structs made by scripts, and emitters routed to
// buses. Every built-in runs on the main thread, reads its arguments, calls an engine wrapper
// (which returns its off value while audio is off or down) and stores the result; argument misuse
// is a runtime error.
#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

void Object(RValue& result, VxObjectBase* object) {
  if (object == nullptr) return;
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.obj = object;
  result.kind = KIND_OBJECT;
}

// A bus struct argument; null for any other value.
AudioBusStruct* BusArg(const RValue* args, int index) {
  const RValue& v = args[index];
  if (v.Kind() != KIND_OBJECT || v.obj == nullptr || v.obj->objectKind != OBJECT_KIND_AUDIO_BUS)
    return nullptr;
  return static_cast<AudioBusStruct*>(v.obj);
}

void F_audio_bus_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Object(result, Audio_BusCreate());
}
void F_audio_bus_get_emitters(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetRealArray(result, Audio_BusGetEmitterIds(BusArg(args, 0)));
}
void F_audio_bus_clear_emitters(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_BusClearEmitters(BusArg(args, 0));
}
void F_audio_effect_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t type = Arg_GetInt32(args, 0);
  VxObjectBase* parameters = nullptr;
  if (argc > 1 && args[1].Kind() == KIND_OBJECT) parameters = args[1].obj;
  Object(result, Audio_EffectStructCreate(type, parameters));
}
void F_audio_emitter_bus(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Audio_EmitterSetBus(Arg_GetInt32(args, 0), BusArg(args, 1));
}
void F_audio_emitter_get_bus(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Object(result, Audio_EmitterGetBus(Arg_GetInt32(args, 0)));
}

}  // namespace
}  // namespace bw

void bw::Audio_BusBuiltinsRegister() {
  Function_Add("audio_bus_create", F_audio_bus_create, 0);
  Function_Add("audio_bus_get_emitters", F_audio_bus_get_emitters, 1);
  Function_Add("audio_bus_clear_emitters", F_audio_bus_clear_emitters, 1);
  Function_Add("audio_effect_create", F_audio_effect_create, -1);
  Function_Add("audio_emitter_bus", F_audio_emitter_bus, 2);
  Function_Add("audio_emitter_get_bus", F_audio_emitter_get_bus, 1);
}
