// The particle type built-ins: the type argument is checked against the type table (the argument
// readers report a bad one), every other argument is stored as given.
#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {

// The type argument: a "particle_type" reference or a plain index naming a live type.
int32_t PartTypeArg(const RValue* args, int index) {
  // The slot array is passed along with the size, so an emptied slot is refused as well as an
  // index past the end. After types 0 and 1 are made and 1 is destroyed, index 1 is reported
  // although the table size is still 2.
  return Arg_GetHandleInRange(args, index, kHandleParticleType, PartType_TableSize(),
                                   Draw_PartTypeSlots(), false, false);
}

// A type index stored for spawning: the handle kind is checked, the range is not (the type may
// be made later).
int32_t PartTypeArgUnchecked(const RValue* args, int index) {
  // No table size is passed, so an index such as 40 is accepted while the table is much smaller.
  return Arg_GetHandle(args, index, kHandleParticleType, false);
}

// Shared by the six colour built-ins, which differ in mode and in the number of parameters. The
// count must not exceed 6, the size of params. For a mix it is 2, so args[1] and args[2] land in
// params[0] and params[1]; passing the count on lets the setter leave the type's later parameters
// as they were.
void PartTypeColourArgs(RValue* args, int32_t mode, int32_t count) {
  const int32_t type = PartTypeArg(args, 0);
  uint32_t params[6] = {};
  for (int32_t i = 0; i < count; ++i) params[i] = static_cast<uint32_t>(Arg_GetInt32(args, i + 1));
  Draw_PartTypeSetColour(type, mode, params, count);
}

// min, max, increment, wiggle from argument 1 on.
struct PartRange4 {
  // The order of the fields is the order of the script's arguments, and ReadPartRange4 fills them
  // by position, so the two must change together.
  float min, max, increment, wiggle;
};
// Braced initialisation evaluates from left to right, so the arguments are read in script order,
// which a plain function call would not promise. The caller needs args[1] to args[4] to be
// present.
PartRange4 ReadPartRange4(const RValue* args) {
  return {Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4)};
}

}  // namespace

// One signature for all routines, so that the registry can hold them as the same routine type.
#define BW_PART_TYPE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance*, CInstance*, int argc, RValue* args)

BW_PART_TYPE_BUILTIN(part_type_create) {
  (void)argc;
  (void)args;
  // The result is a typed reference rather than a bare number, so the readers can tell a particle
  // type from a handle of another kind.
  Value_ResultSetRef(result, kHandleParticleType, PartType_Create());
}

BW_PART_TYPE_BUILTIN(part_type_destroy) {
  (void)result;
  (void)argc;
  // The checked reader makes destroying a type twice an error for the script, although
  // PartType_Destroy itself ignores an empty slot.
  PartType_Destroy(PartTypeArg(args, 0));
}

BW_PART_TYPE_BUILTIN(part_type_exists) {
  (void)argc;
  // Reads the handle quietly and without a range, so -1, an emptied slot or a handle of another
  // kind gives 0 and no error.
  Value_ResultSetReal(result, PartType_Exists(Arg_GetHandle(args, 0, kHandleParticleType, true)) ? 1 : 0);
}

BW_PART_TYPE_BUILTIN(part_type_clear) {
  (void)result;
  (void)argc;
  // The slot and its index stay in use. The blend and the last three colour parameters also
  // survive the clearing.
  PartType_Clear(PartTypeArg(args, 0));
}

BW_PART_TYPE_BUILTIN(part_type_shape) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // Setting a shape also drops the type's sprite, setting it back to -1, while the stretch flag
  // stays.
  Draw_PartTypeSetShape(type, Arg_GetInt32(args, 1));
}

BW_PART_TYPE_BUILTIN(part_type_sprite) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // The slot array is null here, so the sprite is held to the size of the sprite table. A type has
  // no such gap, because PartTypeArg passes its slots.
  const int32_t sprite =
      Arg_GetHandleInRange(args, 1, kHandleSprite, Sprite_TableSize(), nullptr, false, false);
  Draw_PartTypeSetSprite(type, sprite, Arg_GetBool(args, 2), Arg_GetBool(args, 3), Arg_GetBool(args, 4));
}

BW_PART_TYPE_BUILTIN(part_type_subimage) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  Draw_PartTypeSetSubimage(type, Arg_GetInt32(args, 1));
}

BW_PART_TYPE_BUILTIN(part_type_size) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  // The second argument is a mask of axes: 1 is x, 2 is y, and 3 sets both to the same range.
  Draw_PartTypeSetSize(type, 3, r.min, r.max, r.increment, r.wiggle);
}

BW_PART_TYPE_BUILTIN(part_type_size_x) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  // Mask 1 writes the x range and leaves the y range as it was.
  Draw_PartTypeSetSize(type, 1, r.min, r.max, r.increment, r.wiggle);
}

BW_PART_TYPE_BUILTIN(part_type_size_y) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  // Mask 2 writes the y range and leaves the x range as it was.
  Draw_PartTypeSetSize(type, 2, r.min, r.max, r.increment, r.wiggle);
}

BW_PART_TYPE_BUILTIN(part_type_scale) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  Draw_PartTypeSetScale(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_life) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // Both limits are read as whole numbers, so 10.7 is stored as 10. They are not put in order: 30
  // and 10 are kept as minimum 30 and maximum 10.
  Draw_PartTypeSetLife(type, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_step) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // The number may be negative and is stored with its sign. It is read before the type, so
  // arguments are checked in script order.
  const int32_t number = Arg_GetInt32(args, 1);
  Draw_PartTypeSetStep(type, number, PartTypeArgUnchecked(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_death) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const int32_t number = Arg_GetInt32(args, 1);
  // The type to spawn is stored unchecked, as for part_type_step, so two types can refer to each
  // other whichever is made first.
  Draw_PartTypeSetDeath(type, number, PartTypeArgUnchecked(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_speed) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  // The increment may be negative, for particles that slow down.
  Draw_PartTypeSetSpeed(type, r.min, r.max, r.increment, r.wiggle);
}

BW_PART_TYPE_BUILTIN(part_type_direction) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  Draw_PartTypeSetDirection(type, r.min, r.max, r.increment, r.wiggle);
}

BW_PART_TYPE_BUILTIN(part_type_orientation) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  const PartRange4 r = ReadPartRange4(args);
  // The flag comes after the four range values, as argument 5: true makes the angle relative to
  // the motion.
  Draw_PartTypeSetOrientation(type, r.min, r.max, r.increment, r.wiggle, Arg_GetBool(args, 5));
}

BW_PART_TYPE_BUILTIN(part_type_gravity) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  Draw_PartTypeSetGravity(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_colour_mix) {
  (void)result;
  (void)argc;
  // A mix passes 2 parameters, as part_type_colour2 does, so the mode alone tells the two apart.
  PartTypeColourArgs(args, kPartColourMix, 2);
}
BW_PART_TYPE_BUILTIN(part_type_colour_rgb) {
  (void)result;
  (void)argc;
  PartTypeColourArgs(args, kPartColourRgb, 6);
}
BW_PART_TYPE_BUILTIN(part_type_colour_hsv) {
  (void)result;
  (void)argc;
  PartTypeColourArgs(args, kPartColourHsv, 6);
}
BW_PART_TYPE_BUILTIN(part_type_colour1) {
  (void)result;
  (void)argc;
  // One parameter is written. After an rgb call with 10 to 60, the type still holds 20 to 60
  // behind the new first colour.
  PartTypeColourArgs(args, kPartColourOne, 1);
}
BW_PART_TYPE_BUILTIN(part_type_colour2) {
  (void)result;
  (void)argc;
  PartTypeColourArgs(args, kPartColourTwo, 2);
}
BW_PART_TYPE_BUILTIN(part_type_colour3) {
  (void)result;
  (void)argc;
  PartTypeColourArgs(args, kPartColourThree, 3);
}

BW_PART_TYPE_BUILTIN(part_type_alpha1) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // One value fills all three alpha stages.
  Draw_PartTypeSetAlpha1(type, Arg_GetFloat(args, 1));
}

BW_PART_TYPE_BUILTIN(part_type_alpha2) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // The middle stage becomes the mean of the two: 1 and 0 store 1, 0.5 and 0.
  Draw_PartTypeSetAlpha2(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BW_PART_TYPE_BUILTIN(part_type_alpha3) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  Draw_PartTypeSetAlpha3(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

BW_PART_TYPE_BUILTIN(part_type_blend) {
  (void)result;
  (void)argc;
  const int32_t type = PartTypeArg(args, 0);
  // Clearing the type does not undo this, so a script that reuses a type has to switch the blend
  // off itself.
  Draw_PartTypeSetBlend(type, Arg_GetBool(args, 1));
}

#undef BW_PART_TYPE_BUILTIN

}  // namespace bw
