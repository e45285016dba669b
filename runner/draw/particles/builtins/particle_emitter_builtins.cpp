// The particle and emitter built-ins, and stepping and drawing a system from script. A system
// argument is checked against the system table and an emitter against that system's slots (the
// argument readers report a bad one); nothing is read from a system or emitter that failed.
#include <cmath>
#include <cstddef>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The system argument; -1 (reported by the reader) when it names no system.
int32_t SystemArg(const RValue* args, int index) {
  // The table size is an exclusive bound: with one system in the table, index 4 is reported as
  // "requested 4 max is 1".
  const int32_t system = Arg_GetHandleInRange(args, index, kHandleParticleSystemInstance,
                                                   PartSystem_TableSize(), Draw_PartSystemSlots(), false, false);
  // Checked again because a report can return to the caller when the error hook does; the bad
  // index then becomes -1, the one value callers test for.
  return PartSystem_Exists(system) ? system : -1;
}

// The emitter argument of a valid system; -1 (reported) when outside its slots.
int32_t EmitterArg(const RValue* args, int index, int32_t system) {
  // The system is dereferenced at once, so callers must have ruled out -1 first.
  const PartSystem* s = Draw_PartSystemGet(system);
  const auto count = static_cast<int32_t>(s->emitters.size());
  const int32_t emitter = Arg_GetHandleInRange(args, index, kHandleParticleEmitter, count,
                                                    reinterpret_cast<void* const*>(s->emitters.data()), false, false);
  // As with systems, a report that returns must not let an index outside the slots through; for a
  // count of 1 only 0 passes.
  return emitter >= 0 && emitter < count ? emitter : -1;
}

// The system and emitter of the first two arguments; false when either failed.
bool SystemAndEmitter(const RValue* args, int32_t* system, int32_t* emitter) {
  *system = SystemArg(args, 0);
  // Stops before EmitterArg, which needs a valid system; *emitter is then left unset, so callers
  // may use the outputs only after true.
  if (*system == -1) return false;
  *emitter = EmitterArg(args, 1, *system);
  return *emitter != -1;
}

// The type argument; -1 (reported) when it names no type. Types have one table for all systems, so
// no system is needed here.
int32_t TypeArg(const RValue* args, int index) {
  const int32_t type = Arg_GetHandleInRange(args, index, kHandleParticleType, PartType_TableSize(),
                                                 Draw_PartTypeSlots(), false, false);
  return PartType_Exists(type) ? type : -1;
}

// A delay or interval unit: seconds (0) or frames (1); any other is reported and then counts
// in seconds.
int32_t UnitArg(const RValue* args, int index) {
  const int32_t unit = Arg_GetInt32(args, index);
  // Only reports: the unit is returned unchanged, so when the report returns, a unit of 7 is
  // stored as 7. The message counts from 1, so index 4 is named as argument 5.
  if (unit != kPartUnitSeconds && unit != kPartUnitFrames)
    Runtime_ReportError("%s invalid argument %d expecting a time source unit",
                             BuiltinFunction_Name(Value_CurrentBuiltin()), index + 1);
  return unit;
}

}  // namespace

// The self and other instances are unnamed because no routine here uses them. The argument counts
// are fixed at registration, so the bodies index args without looking at argc.
#define BW_PART_BUILTIN(name) \
  void F_##name([[maybe_unused]] RValue& result, CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args)

// There is no early return here: after a report that returns, PartSystem_Update is called with -1
// and has to cope with it. The other one-line routines that pass SystemArg straight on work the
// same way.
BW_PART_BUILTIN(part_system_update) { PartSystem_Update(SystemArg(args, 0)); }

BW_PART_BUILTIN(part_system_drawit) { Draw_PartSystemDrawIt(SystemArg(args, 0)); }

BW_PART_BUILTIN(part_particles_create) {
  const int32_t system = SystemArg(args, 0);
  if (system == -1) return;
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2);
  // Read before the count, so a bad type ends the call with the count unread and no particle made.
  const int32_t type = TypeArg(args, 3);
  if (type == -1) return;
  Particles_Create(system, x, y, type, Arg_GetInt32(args, 4));
}

BW_PART_BUILTIN(part_particles_create_colour) {
  const int32_t system = SystemArg(args, 0);
  if (system == -1) return;
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2);
  const int32_t type = TypeArg(args, 3);
  if (type == -1) return;
  // The colour takes argument 4 and moves the count to 5. It is read as a signed integer, and the
  // cast keeps its bits.
  const auto colour = static_cast<uint32_t>(Arg_GetInt32(args, 4));
  Particles_CreateColour(system, x, y, type, colour, Arg_GetInt32(args, 5));
}

BW_PART_BUILTIN(part_particles_clear) { Particles_Clear(SystemArg(args, 0)); }

BW_PART_BUILTIN(part_particles_count) { Value_ResultSetReal(result, Particles_Count(SystemArg(args, 0))); }

BW_PART_BUILTIN(part_emitter_create) {
  const int32_t system = SystemArg(args, 0);
  // The result is an emitter reference even on failure, then with index -1, so a script gets the
  // same kind of value either way.
  Value_ResultSetRef(result, kHandleParticleEmitter, system == -1 ? -1 : PartEmitter_Create(system));
}

BW_PART_BUILTIN(part_emitter_destroy) {
  // Both handles are read without a range check, so destroying an emitter that isn't there raises
  // no error, unlike the other emitter routines that change something.
  const int32_t system = Arg_GetHandle(args, 0, kHandleParticleSystemInstance, false);
  PartEmitter_Destroy(system, Arg_GetHandle(args, 1, kHandleParticleEmitter, false));
}

BW_PART_BUILTIN(part_emitter_destroy_all) { PartEmitter_DestroyAll(SystemArg(args, 0)); }

BW_PART_BUILTIN(part_emitter_enable) {
  int32_t system, emitter;
  if (SystemAndEmitter(args, &system, &emitter)) PartEmitter_Enable(system, emitter, Arg_GetBool(args, 2));
}

BW_PART_BUILTIN(part_emitter_exists) {
  // Read without a range check, as asking about a bad reference is this routine's purpose: it
  // answers 0 and reports nothing.
  const int32_t system = Arg_GetHandle(args, 0, kHandleParticleSystemInstance, true);
  const int32_t emitter = Arg_GetHandle(args, 1, kHandleParticleEmitter, true);
  Value_ResultSetReal(result, PartEmitter_Exists(system, emitter) ? 1 : 0);
}

BW_PART_BUILTIN(part_emitter_clear) {
  int32_t system, emitter;
  if (SystemAndEmitter(args, &system, &emitter)) PartEmitter_Clear(system, emitter);
}

BW_PART_BUILTIN(part_emitter_region) {
  int32_t system, emitter;
  if (!SystemAndEmitter(args, &system, &emitter)) return;
  // The bounds come as xmin, xmax, ymin, ymax, not as two corners: 1, 11, 2, 22 gives xmax 11 and
  // ymin 2. Shape and distribution follow.
  PartEmitter_SetRegion(system, emitter, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                            Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetInt32(args, 6),
                            Arg_GetInt32(args, 7));
}

BW_PART_BUILTIN(part_emitter_burst) {
  int32_t system, emitter;
  if (!SystemAndEmitter(args, &system, &emitter)) return;
  const int32_t type = TypeArg(args, 2);
  if (type == -1) return;
  // The fraction is dropped towards zero, so 4.7 bursts 4 particles.
  PartEmitter_Burst(system, emitter, type, std::trunc(Arg_GetFloat(args, 3)));
}

BW_PART_BUILTIN(part_emitter_stream) {
  int32_t system, emitter;
  if (!SystemAndEmitter(args, &system, &emitter)) return;
  const int32_t type = TypeArg(args, 2);
  if (type == -1) return;
  // Truncation keeps the sign: 2.9 is stored as 2 and -2.5 as -2, where rounding down would give
  // -3.
  PartEmitter_Stream(system, emitter, type, std::trunc(Arg_GetFloat(args, 3)));
}

BW_PART_BUILTIN(part_emitter_delay) {
  int32_t system, emitter;
  if (!SystemAndEmitter(args, &system, &emitter)) return;
  // Read into locals first because C++ leaves the order of evaluating call arguments open; this
  // way a bad minimum is reported before a bad maximum, and both before a bad unit.
  const float min = Arg_GetFloat(args, 2), max = Arg_GetFloat(args, 3);
  PartEmitter_SetDelay(system, emitter, min, max, UnitArg(args, 4));
}

BW_PART_BUILTIN(part_emitter_interval) {
  int32_t system, emitter;
  if (!SystemAndEmitter(args, &system, &emitter)) return;
  const float min = Arg_GetFloat(args, 2), max = Arg_GetFloat(args, 3);
  // A bad unit doesn't cancel the call: once its report returns, the interval is set with the unit
  // as given.
  PartEmitter_SetInterval(system, emitter, min, max, UnitArg(args, 4));
}

BW_PART_BUILTIN(part_emitter_relative) {
  int32_t system, emitter;
  if (SystemAndEmitter(args, &system, &emitter)) PartEmitter_SetRelative(system, emitter, Arg_GetBool(args, 2));
}

#undef BW_PART_BUILTIN

}  // namespace bw
