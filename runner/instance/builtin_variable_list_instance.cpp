// The instance built-in variables: fields of the instance they are applied to.

#include <cmath>
#include <cstddef>
#include <string_view>

#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/base/frame_state.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/base/room.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/instance/builtin_variable_lists.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/instance.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/instance/instance_ties.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {


// Gives scripts their per-instance variables by name: a getter turns part of the instance record
// into an RValue, and a setter reads a number or handle back out of one.
// BuiltinVariables_RegisterInstance puts each name with its pair into the built-in variable table,
// and a null setter marks a name that has none. Plain setters just store a float, while those for
// position, speed, scale, sprite, path or layer hand over to functions that do more than the
// store. A few getters ignore the instance and read runner-wide state. Getters and setters return
// true when done, and the index argument matters only to alarm.
inline void Real(RValue* out, double v) {
  out->real = v;
  out->flags = 0;
  out->kind = KIND_REAL;
}
// Packs a typed handle into one 64-bit value, the kind code in the upper half and the index in the
// lower. The index goes through uint32_t first because a negative one would otherwise sign-extend
// over the code: -1 must fill only the low 32 bits with ones.
inline void Ref(RValue* out, uint32_t code, int32_t index) {
  out->i64 = int64_t((uint64_t(code) << 32) | uint32_t(index));
  out->flags = 0;
  out->kind = KIND_REF;
}
// Takes the stored double directly when the value is already a real, and leaves the other kinds to
// RValue_ToReal.
inline double Num(const RValue* v) { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); }
// Rounded to nearest, ties to even.
inline double Round(double v) { return std::nearbyint(v); }
// T1: the number in single precision, rounded, is not 0.
inline bool T1(const RValue* v) { return std::nearbyint(float(Num(v))) != 0.0f; }
// T2: the rounded number is 1 or more.
inline bool T2(const RValue* v) { return Round(Num(v)) >= 1.0; }
// The flag macros below pass their truth test's result here. The two tests differ on negatives: -1
// is true for T1 (visible, persistent) but false for T2 (timeline_running, timeline_loop).
inline void SetFlag(CInstance* i, uint32_t bit, bool on) { i->SetFlag(bit, on); }
// Sends an index outside 0..limit-1 to 0, not to the nearest end. The unsigned comparison catches
// negatives too, since they become huge: with limit 12, index 11 stays 11 while 12 and -1 both
// give 0.
inline int32_t ClampIndex(int32_t index, int32_t limit) {
  return uint32_t(index) < uint32_t(limit) ? index : 0;
}

// The comma form used throughout runs the call first and then yields true as the result.
bool GetX(CInstance* i, int32_t, RValue* o) { return Real(o, i->x), true; }
// Moves through Instance_SetPosition instead of writing the field, and passes the present y so
// that only x changes. The number is narrowed to float, so 0.1 reads back as about 0.1000000015.
bool SetX(CInstance* i, int32_t, RValue* v) { return bw::Instance_SetPosition(i, float(Num(v)), i->y), true; }
bool GetY(CInstance* i, int32_t, RValue* o) { return Real(o, i->y), true; }
bool SetY(CInstance* i, int32_t, RValue* v) { return bw::Instance_SetPosition(i, i->x, float(Num(v))), true; }

// For fields whose write needs no follow-up: the setter stores the float and nothing else. A field
// that other state depends on belongs in the setter form further down, which calls an Instance_
// function.
#define BW_INSTANCE_FIELD(name, field)                                                  \
  bool Get_##name(CInstance* i, int32_t, RValue* o) { return Real(o, i->field), true; } \
  bool Set_##name(CInstance* i, int32_t, RValue* v) { return i->field = float(Num(v)), true; }
// These eight, with x and y, are the names given a float offset at the end of the registration. If
// one of their getters ever does more than return the field, its offset entry must go, because a
// read in place skips the getter.
BW_INSTANCE_FIELD(xprevious, xprevious)
BW_INSTANCE_FIELD(yprevious, yprevious)
BW_INSTANCE_FIELD(xstart, xstart)
BW_INSTANCE_FIELD(ystart, ystart)
BW_INSTANCE_FIELD(friction, friction)
BW_INSTANCE_FIELD(gravity, gravity)
BW_INSTANCE_FIELD(gravity_direction, gravityDirection)
BW_INSTANCE_FIELD(image_speed, imageSpeed)
#undef BW_INSTANCE_FIELD

#define BW_INSTANCE_SETTER_FIELD(name, field, setter)                                   \
  bool Get_##name(CInstance* i, int32_t, RValue* o) { return Real(o, i->field), true; } \
  bool Set_##name(CInstance* i, int32_t, RValue* v) { return Instance_##setter(i, float(Num(v))), true; }
BW_INSTANCE_SETTER_FIELD(hspeed, hspeed, SetHSpeed)
BW_INSTANCE_SETTER_FIELD(vspeed, vspeed, SetVSpeed)
BW_INSTANCE_SETTER_FIELD(direction, direction, SetDirection)
BW_INSTANCE_SETTER_FIELD(speed, speed, SetSpeed)
BW_INSTANCE_SETTER_FIELD(image_xscale, xscale, SetImageXScale)
BW_INSTANCE_SETTER_FIELD(image_yscale, yscale, SetImageYScale)
BW_INSTANCE_SETTER_FIELD(image_angle, angle, SetImageAngle)
#undef BW_INSTANCE_SETTER_FIELD

#define BW_INSTANCE_FLAG(name, bit, truth)                                                   \
  bool Get_##name(CInstance* i, int32_t, RValue* o) { return Real(o, (i->instanceFlags & bit) ? 1 : 0), true; } \
  bool Set_##name(CInstance* i, int32_t, RValue* v) { return SetFlag(i, bit, truth(v)), true; }
BW_INSTANCE_FLAG(visible, 0x10u, T1)
BW_INSTANCE_FLAG(persistent, 0x40u, T1)
BW_INSTANCE_FLAG(timeline_running, 0x800u, T2)
BW_INSTANCE_FLAG(timeline_loop, 0x1000u, T2)
#undef BW_INSTANCE_FLAG

#define BW_INSTANCE_READ_FLAG(name, bit) \
  bool Get_##name(CInstance* i, int32_t, RValue* o) { return Real(o, (i->instanceFlags & bit) ? 1 : 0), true; }
BW_INSTANCE_READ_FLAG(in_collision_tree, 0x8000u)
BW_INSTANCE_READ_FLAG(managed, 0x200000u)
BW_INSTANCE_READ_FLAG(in_sequence, 0x20000u)
#undef BW_INSTANCE_READ_FLAG

bool GetObjectIndex(CInstance* i, int32_t, RValue* o) { return Ref(o, bw::kHandleObject, i->objectIndex), true; }
// Yields a typed instance handle, except for a record whose class name is exactly "Object", which
// reads as the plain number -1. The null test has to come first, since a string_view cannot be
// built from a null pointer.
bool GetId(CInstance* i, int32_t, RValue* o) {
  if (i->className != nullptr && std::string_view(i->className) == "Object") return Real(o, -1), true;
  return Ref(o, bw::kHandleInstance, i->id), true;
}
// There are 12 alarms, 0..11, and any other index reads alarm 0.
bool GetAlarm(CInstance* i, int32_t n, RValue* o) { return Real(o, i->GetAlarm(ClampIndex(n, 12))), true; }
// Uses the same index rule as the getter, so writing alarm 12 changes alarm 0. The value is
// converted without being rounded first, unlike path_endaction and timeline_index.
bool SetAlarm(CInstance* i, int32_t n, RValue* v) {
  return i->SetAlarm(ClampIndex(n, 12), Value_TruncateToInt32(Num(v))), true;
}
bool GetSolid(CInstance* i, int32_t, RValue* o) { return Real(o, (i->instanceFlags & 0x20) ? 1 : 0), true; }
// Changes the solid bit and also the instance's place in collision, which depends on more than
// this bit.
bool SetSolid(CInstance* i, int32_t, RValue* v) {
  // T1 rounds first, with ties to even, so 0.5 counts as false and 0.6 as true.
  if (T1(v)) {
    // Bit 0x8 is the one BboxRefresh tests, so setting it along with solid makes the next bbox
    // read compute the box anew. Both bits are in place before the update is queued.
    i->instanceFlags |= 0x20 | 0x8;
    Instance_QueueCollisionUpdate(i);
  } else {
    i->instanceFlags &= ~0x20u;
    // Losing solid is not enough to leave collision: the object's own flags 0x08 or 0x20 can still
    // keep the instance there, as can the global keep-all flag. An instance without an object has
    // only the global flag to keep it in.
    const bool objectCollides = i->object != nullptr && (i->object->flags & (0x08 | 0x20)) != 0;
    if (!KeepAllInCollisionFlag && !objectCollides) Instance_RemoveFromCollision(i);
  }
  return true;
}
bool GetDepth(CInstance* i, int32_t, RValue* o) { return Real(o, i->depth), true; }
// Stores the new depth at once and notes the instance in g_depthChangeList.
bool SetDepth(CInstance* i, int32_t, RValue* v) {
  const float d = float(Num(v));
  // Compared after narrowing to float, so a write that would store the same value adds nothing to
  // the list.
  if (d == i->depth) return true;
  i->depth = d;
  // Keeps each instance in the list at most once. Writing depth 5 and then 7 leaves one entry, and
  // the instance holds 7 when the list is read. The search is linear, so its cost grows with the
  // number of instances already listed.
  for (CInstance* e : g_depthChangeList)
    if (e == i) return true;
  g_depthChangeList.push_back(i);
  return true;
}
// Computes the bounding box only when bit 0x8 marks it as stale, which lets several changes share
// one computation. The bbox getters must call this before they read an edge.
bool BboxRefresh(CInstance* i) {
  if (i->instanceFlags & 0x8) Instance_ComputeBoundingBox(i, true);
  return true;
}
// The comma operator guarantees that the refresh ends before the edge is read, and the other three
// edges rely on the same order.
bool GetBboxLeft(CInstance* i, int32_t, RValue* o) { return BboxRefresh(i), Real(o, i->bboxLeft), true; }
bool GetBboxRight(CInstance* i, int32_t, RValue* o) { return BboxRefresh(i), Real(o, i->bboxRight), true; }
bool GetBboxTop(CInstance* i, int32_t, RValue* o) { return BboxRefresh(i), Real(o, i->bboxTop), true; }
bool GetBboxBottom(CInstance* i, int32_t, RValue* o) { return BboxRefresh(i), Real(o, i->bboxBottom), true; }

// A sprite handle argument; indices that name no sprite are allowed.
int32_t ReadSpriteHandle(RValue* v) { return Arg_GetHandleInRange(v, 0, bw::kHandleSprite, 0, nullptr, true, false); }
bool GetSpriteIndex(CInstance* i, int32_t, RValue* o) { return Ref(o, bw::kHandleSprite, i->spriteIndex), true; }
// Since ReadSpriteHandle lets through indices that name no sprite, Instance_SetSpriteIndex can be
// handed one.
bool SetSpriteIndex(CInstance* i, int32_t, RValue* v) { return Instance_SetSpriteIndex(i, ReadSpriteHandle(v)), true; }
bool GetMaskIndex(CInstance* i, int32_t, RValue* o) { return Ref(o, bw::kHandleSprite, i->maskIndex), true; }
bool SetMaskIndex(CInstance* i, int32_t, RValue* v) { return Instance_SetMaskIndex(i, ReadSpriteHandle(v)), true; }
// Reads through the sprite code and not from the raw imageIndex field, so the result need not
// equal the number last written.
bool GetImageIndex(CInstance* i, int32_t, RValue* o) { return Real(o, Sprite_InstanceGetImageIndex(i)), true; }
// Clears frameDelta along with the new frame, as image_single does. A change to how a frame is set
// has to cover both setters.
bool SetImageIndex(CInstance* i, int32_t, RValue* v) {
  i->imageIndex = float(Num(v));
  i->frameDelta = 0;
  return true;
}
// Folds two fields into one number: -1 while the image animates, at any nonzero speed including a
// negative one, and otherwise the frame it stands on.
bool GetImageSingle(CInstance* i, int32_t, RValue* o) {
  return Real(o, i->imageSpeed != 0 ? -1.0 : double(Sprite_InstanceGetImageIndex(i))), true;
}
bool SetImageSingle(CInstance* i, int32_t, RValue* v) {
  const double n = Num(v);
  // A negative number starts the animation at speed 1 and leaves the current frame alone. Zero or
  // more stops it on that frame: writing 3 sets imageIndex 3 and imageSpeed 0.
  if (n < 0) {
    i->imageSpeed = 1;
    return true;
  }
  i->imageIndex = float(n);
  i->frameDelta = 0;
  i->imageSpeed = 0;
  return true;
}
bool GetImageNumber(CInstance* i, int32_t, RValue* o) { return Real(o, Sprite_InstanceGetImageNumber(i)), true; }
// The sign of the scale is kept, so a sprite 32 wide at xscale -2 reads as -64. Without a sprite
// the result is 0.
bool GetSpriteWidth(CInstance* i, int32_t, RValue* o) {
  const CSprite* s = Sprite_Get(i->spriteIndex);
  return Real(o, s ? s->width * i->xscale : 0), true;
}
bool GetSpriteHeight(CInstance* i, int32_t, RValue* o) {
  const CSprite* s = Sprite_Get(i->spriteIndex);
  return Real(o, s ? s->height * i->yscale : 0), true;
}
// Scales the sprite's origin in the same way as its width, so a mirrored instance has an offset of
// the opposite sign.
bool GetSpriteXOffset(CInstance* i, int32_t, RValue* o) {
  const CSprite* s = Sprite_Get(i->spriteIndex);
  return Real(o, s ? s->xOrigin * i->xscale : 0), true;
}
bool GetSpriteYOffset(CInstance* i, int32_t, RValue* o) {
  const CSprite* s = Sprite_Get(i->spriteIndex);
  return Real(o, s ? s->yOrigin * i->yscale : 0), true;
}
bool GetImageAlpha(CInstance* i, int32_t, RValue* o) { return Real(o, i->alpha), true; }
// The value is stored without clamping. UpdatePlainDrawFlag has to follow the store so that it
// sees the new alpha, and image_blend keeps the same order.
bool SetImageAlpha(CInstance* i, int32_t, RValue* v) {
  i->alpha = float(Num(v));
  return i->UpdatePlainDrawFlag(), true;
}
bool GetImageBlend(CInstance* i, int32_t, RValue* o) { return Real(o, i->blend), true; }
bool SetImageBlend(CInstance* i, int32_t, RValue* v) {
  // Read as a 32-bit integer and not through float, which holds whole numbers exactly only up to
  // 2^24 and could lose low bits of a larger value.
  i->blend = Arg_GetUInt32(v, 0);
  return i->UpdatePlainDrawFlag(), true;
}

// pathTimeline is null for an instance that has no path or timeline record, so each getter of this
// family supplies its own value for that case, here a path handle of -1.
bool GetPathIndex(CInstance* i, int32_t, RValue* o) {
  return Ref(o, bw::kHandlePath, i->pathTimeline ? i->pathTimeline->pathIndex : -1), true;
}
bool GetPathPosition(CInstance* i, int32_t, RValue* o) {
  return Real(o, i->pathTimeline ? i->pathTimeline->pathPosition : 0), true;
}
// The setters of this family make no null test of their own and pass the value to a method of the
// instance.
bool SetPathPosition(CInstance* i, int32_t, RValue* v) { return i->SetPathPosition(float(Num(v))), true; }
bool GetPathPositionPrevious(CInstance* i, int32_t, RValue* o) {
  return Real(o, i->pathTimeline ? i->pathTimeline->pathPositionPrevious : 0), true;
}
bool SetPathPositionPrevious(CInstance* i, int32_t, RValue* v) {
  return i->SetPathPositionPrevious(float(Num(v))), true;
}
// The `absent` argument is what a script reads while the instance has no pathTimeline record.
#define BW_PATH_FIELD(name, field, absent, setter)                                       \
  bool Get_##name(CInstance* i, int32_t, RValue* o) {                                    \
    return Real(o, i->pathTimeline ? double(i->pathTimeline->field) : (absent)), true;   \
  }                                                                                      \
  bool Set_##name(CInstance* i, int32_t, RValue* v) { return i->setter(float(Num(v))), true; }
BW_PATH_FIELD(path_speed, pathSpeed, 0, SetPathSpeed)
BW_PATH_FIELD(path_orientation, pathOrientation, 0, SetPathOrientation)
BW_PATH_FIELD(path_scale, pathScale, 1, SetPathScale)
BW_PATH_FIELD(timeline_position, timelinePosition, -1, SetTimelinePosition)
BW_PATH_FIELD(timeline_speed, timelineSpeed, -1, SetTimelineSpeed)
#undef BW_PATH_FIELD
bool GetPathEndAction(CInstance* i, int32_t, RValue* o) {
  return Real(o, i->pathTimeline ? i->pathTimeline->pathEndAction : 0), true;
}
// Rounds to the nearest whole number before converting, ties going to even: 1.5 and 2.5 both
// become 2.
bool SetPathEndAction(CInstance* i, int32_t, RValue* v) {
  return i->SetPathEndAction(Value_TruncateToInt32(std::nearbyint(float(Num(v))))), true;
}
// Gives a plain number, whereas path_index gives a typed handle.
bool GetTimelineIndex(CInstance* i, int32_t, RValue* o) {
  return Real(o, i->pathTimeline ? i->pathTimeline->timelineIndex : -1), true;
}
bool SetTimelineIndex(CInstance* i, int32_t, RValue* v) {
  return i->SetTimelineIndex(Value_TruncateToInt32(std::nearbyint(float(Num(v))))), true;
}
// From here to webgl_enabled the instance is ignored, so every instance reads the same value.
bool GetAsyncLoad(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleDsMap, g_gameVars.asyncLoadMap), true; }
bool GetEventData(CInstance*, int32_t, RValue* o) { return Ref(o, bw::kHandleDsMap, g_gameVars.eventDataMap), true; }
bool GetDisplayAA(CInstance*, int32_t, RValue* o) { return Real(o, g_gameVars.displayAALevels), true; }
bool GetDeltaTime(CInstance*, int32_t, RValue* o) { return Real(o, double(bw::Base_FrameTime().delta)), true; }
bool GetWebglEnabled(CInstance*, int32_t, RValue* o) { return Real(o, 1), true; }
// Reports a layer only if the instance is flagged as being on one (0x400) and the current room
// still has a layer with that id. In any other case the handle holds -1, even though the field may
// keep an id.
bool GetLayer(CInstance* i, int32_t, RValue* o) {
  const bool on = (i->instanceFlags & 0x400) != 0 &&
                  RoomLayers_FindLayerById(bw::g_currentRoom, i->layer) != nullptr;
  return Ref(o, bw::kHandleLayer, on ? i->layer : -1), true;
}
// Moves the instance between layers in a fixed order: read the handle, leave the old layer, store
// the new id, join the new layer.
bool SetLayer(CInstance* i, int32_t, RValue* v) {
  const int32_t layer = Arg_GetHandleInRange(v, 0, bw::kHandleLayer, 0, nullptr, true, false);
  if (bw::g_currentRoom != nullptr) {
    // Has to run before i->layer is overwritten, while the instance still carries the id of the
    // layer it is leaving.
    Layers_RoomRemoveInstanceFromLayer(bw::g_currentRoom, i);
  } else {
    // With no room there is no layer list to take the instance out of, so only its own layer bits
    // and id are reset.
    i->instanceFlags &= ~(0x400u | 0x2000000u | 0x4000000u);
    i->layer = -1;
  }
  // The id is kept even when the room has no such layer. The instance is then added to none, and
  // GetLayer answers -1.
  i->layer = layer;
  if (RoomLayer* target = RoomLayers_FindLayerById(bw::g_currentRoom, layer))
    RoomLayers_AddInstanceToLayer(bw::g_currentRoom, target, i);
  return true;
}
// Gives undefined, not 0 or -1, when no sequence owns the instance, so scripts can tell the two
// cases apart by type.
bool GetSequenceInstance(CInstance* i, int32_t, RValue* o) {
  o->flags = 0;
  if (i->sequenceInstance == nullptr) {
    o->i64 = 0;
    o->kind = KIND_UNDEFINED;
  } else {
    o->obj = i->sequenceInstance;
    o->kind = KIND_OBJECT;
  }
  return true;
}
bool GetDrawnBySequence(CInstance* i, int32_t, RValue* o) {
  return Real(o, (i->instanceFlags & bw::INSTANCE_DRAWN_BY_SEQUENCE) ? 1 : 0), true;
}
// Converts with Arg_GetBool, not with the rounding tests that the flag macros use.
bool SetDrawnBySequence(CInstance* i, int32_t, RValue* v) {
  return SetFlag(i, bw::INSTANCE_DRAWN_BY_SEQUENCE, Arg_GetBool(v, 0)), true;
}

}  // namespace
}  // namespace bw

// Fills the table with name, getter and setter. A getter and its setter have the same signature
// shape, so swapping the two arguments would still compile.
void bw::BuiltinVariables_RegisterInstance() {
  bw::Variable_Add("x", bw::GetX, bw::SetX);
  bw::Variable_Add("y", bw::GetY, bw::SetY);
  bw::Variable_Add("xprevious", bw::Get_xprevious, bw::Set_xprevious);
  bw::Variable_Add("yprevious", bw::Get_yprevious, bw::Set_yprevious);
  bw::Variable_Add("xstart", bw::Get_xstart, bw::Set_xstart);
  bw::Variable_Add("ystart", bw::Get_ystart, bw::Set_ystart);
  bw::Variable_Add("hspeed", bw::Get_hspeed, bw::Set_hspeed);
  bw::Variable_Add("vspeed", bw::Get_vspeed, bw::Set_vspeed);
  bw::Variable_Add("direction", bw::Get_direction, bw::Set_direction);
  bw::Variable_Add("speed", bw::Get_speed, bw::Set_speed);
  bw::Variable_Add("friction", bw::Get_friction, bw::Set_friction);
  bw::Variable_Add("gravity", bw::Get_gravity, bw::Set_gravity);
  bw::Variable_Add("gravity_direction", bw::Get_gravity_direction, bw::Set_gravity_direction);
  // A null setter, here and below, registers the name with a getter only.
  bw::Variable_Add("in_collision_tree", bw::Get_in_collision_tree, nullptr);
  bw::Variable_Add("object_index", bw::GetObjectIndex, nullptr);
  bw::Variable_Add("id", bw::GetId, nullptr);
  bw::Variable_Add("alarm", bw::GetAlarm, bw::SetAlarm);
  bw::Variable_Add("solid", bw::GetSolid, bw::SetSolid);
  bw::Variable_Add("visible", bw::Get_visible, bw::Set_visible);
  bw::Variable_Add("managed", bw::Get_managed, nullptr);
  bw::Variable_Add("persistent", bw::Get_persistent, bw::Set_persistent);
  bw::Variable_Add("depth", bw::GetDepth, bw::SetDepth);
  bw::Variable_Add("bbox_left", bw::GetBboxLeft, nullptr);
  bw::Variable_Add("bbox_right", bw::GetBboxRight, nullptr);
  bw::Variable_Add("bbox_top", bw::GetBboxTop, nullptr);
  bw::Variable_Add("bbox_bottom", bw::GetBboxBottom, nullptr);
  bw::Variable_Add("sprite_index", bw::GetSpriteIndex, bw::SetSpriteIndex);
  bw::Variable_Add("image_index", bw::GetImageIndex, bw::SetImageIndex);
  bw::Variable_Add("image_single", bw::GetImageSingle, bw::SetImageSingle);
  bw::Variable_Add("image_number", bw::GetImageNumber, nullptr);
  bw::Variable_Add("sprite_width", bw::GetSpriteWidth, nullptr);
  bw::Variable_Add("sprite_height", bw::GetSpriteHeight, nullptr);
  bw::Variable_Add("sprite_xoffset", bw::GetSpriteXOffset, nullptr);
  bw::Variable_Add("sprite_yoffset", bw::GetSpriteYOffset, nullptr);
  bw::Variable_Add("image_xscale", bw::Get_image_xscale, bw::Set_image_xscale);
  bw::Variable_Add("image_yscale", bw::Get_image_yscale, bw::Set_image_yscale);
  bw::Variable_Add("image_angle", bw::Get_image_angle, bw::Set_image_angle);
  bw::Variable_Add("image_alpha", bw::GetImageAlpha, bw::SetImageAlpha);
  bw::Variable_Add("image_blend", bw::GetImageBlend, bw::SetImageBlend);
  bw::Variable_Add("image_speed", bw::Get_image_speed, bw::Set_image_speed);
  bw::Variable_Add("mask_index", bw::GetMaskIndex, bw::SetMaskIndex);
  bw::Variable_Add("path_index", bw::GetPathIndex, nullptr);
  bw::Variable_Add("path_position", bw::GetPathPosition, bw::SetPathPosition);
  bw::Variable_Add("path_positionprevious", bw::GetPathPositionPrevious, bw::SetPathPositionPrevious);
  bw::Variable_Add("path_speed", bw::Get_path_speed, bw::Set_path_speed);
  bw::Variable_Add("path_scale", bw::Get_path_scale, bw::Set_path_scale);
  bw::Variable_Add("path_orientation", bw::Get_path_orientation, bw::Set_path_orientation);
  bw::Variable_Add("path_endaction", bw::GetPathEndAction, bw::SetPathEndAction);
  bw::Variable_Add("timeline_index", bw::GetTimelineIndex, bw::SetTimelineIndex);
  bw::Variable_Add("timeline_position", bw::Get_timeline_position, bw::Set_timeline_position);
  bw::Variable_Add("timeline_speed", bw::Get_timeline_speed, bw::Set_timeline_speed);
  bw::Variable_Add("timeline_running", bw::Get_timeline_running, bw::Set_timeline_running);
  bw::Variable_Add("timeline_loop", bw::Get_timeline_loop, bw::Set_timeline_loop);
  bw::Variable_Add("async_load", bw::GetAsyncLoad, nullptr);
  bw::Variable_Add("event_data", bw::GetEventData, nullptr);
  // Adds the phy_ names at this point of the sequence, between event_data and display_aa.
  bw::Instance_BuiltinVariablesRegisterInstancePhysics();
  bw::Variable_Add("display_aa", bw::GetDisplayAA, nullptr);
  bw::Variable_Add("delta_time", bw::GetDeltaTime, nullptr);
  bw::Variable_Add("webgl_enabled", bw::GetWebglEnabled, nullptr);
  bw::Variable_Add("layer", bw::GetLayer, bw::SetLayer);
  bw::Variable_Add("in_sequence", bw::Get_in_sequence, nullptr);
  bw::Variable_Add("sequence_instance", bw::GetSequenceInstance, nullptr);
  bw::Variable_Add("drawn_by_sequence", bw::GetDrawnBySequence, bw::SetDrawnBySequence);
  // The getters that give a float field whole, so that compiled code may read it in place.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define BW_FLOAT_FIELD(name, field) bw::Value_BuiltinVariableSetFloatField(name, int32_t(offsetof(CInstance, field)));
  BW_FLOAT_FIELD("x", x)
  BW_FLOAT_FIELD("y", y)
  BW_FLOAT_FIELD("xprevious", xprevious)
  BW_FLOAT_FIELD("yprevious", yprevious)
  BW_FLOAT_FIELD("xstart", xstart)
  BW_FLOAT_FIELD("ystart", ystart)
  BW_FLOAT_FIELD("friction", friction)
  BW_FLOAT_FIELD("gravity", gravity)
  BW_FLOAT_FIELD("gravity_direction", gravityDirection)
  BW_FLOAT_FIELD("image_speed", imageSpeed)
#undef BW_FLOAT_FIELD
#pragma GCC diagnostic pop
}
