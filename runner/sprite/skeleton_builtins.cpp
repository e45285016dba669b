// The skeleton built-ins: thin routines that find self's skeleton state or a skeleton sprite's
// data and call them.
//
// The pattern every routine keeps: the failure result is set first, so a call on an instance
// without a skeleton (or on no instance, after the instance check's error) returns it; the
// queries of a track's frame or position first bring the skeleton up to the instance's current
// image_index (SyncWithInstance), so they answer for the frame the instance shows now, not the
// one last drawn. Script calls, main thread only.
#include "runner/sprite/skeleton_builtins.h"

#include <cmath>
#include <string>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/sprite/skeleton_skin.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

using bw::Value_ResultSetBool;
using bw::Value_ResultSetReal;

void SetString(RValue& result, const char* text) { RValue_AssignString(&result, text); }

// Hands the array to the result. The old value is released first, which is why a routine may set a
// placeholder array and later replace it by a second call.
void SetArray(RValue& result, ScriptArray* array) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = array;
}

ScriptArray* NewArray(int32_t length) {
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, length);
  return array;
}

// self's skeleton state after the instance check; null when self is not an instance or its
// sprite is not a skeleton sprite.
SkeletonState* SelfState(CInstance* self) {
  // The check reports the error for a self that is not an instance; the test after it is still
  // needed so that the call ends with null instead of using self as one.
  Builtin_RequireInstance(self);
  if (!bw::Value_IsInstanceObject(self)) return nullptr;
  return Sprite_InstanceGetSkeletonInstance(self);
}

// The skeleton data of the sprite named by argument 0, or null after the runtime error given.
SkeletonSpriteData* SpriteData(const RValue* args, const char* error) {
  // Used by the routines that take a sprite argument and need no instance. The error text is
  // passed in so that the message names the built-in the script called.
  CSprite* sprite = Sprite_Get(Sprite_ArgStrict(args, 0));
  if (sprite == nullptr || sprite->kind != 2 || sprite->skeleton == nullptr) {
    Runtime_ReportErrorText(error);
    return nullptr;
  }
  return sprite->skeleton;
}

// A ds_list index that names an existing list (DsList_Get reports the error).
bool ListArg(const RValue* args, int index, int32_t* list) {
  *list = Arg_GetInt32(args, index);
  // *list is written even when the list does not exist, so callers must go by the return value.
  return DsList_Get(*list) != nullptr;
}

// Frames before the wrap, image index after: the frame reset of a failed animation change. The
// routine still returns 1 then (the call itself was made).
void ResetFrame(CInstance* self, SkeletonState* state) {
  // The instance's frame and track 0 are rewound together; resetting just one would leave
  // image_index and the track at different frames.
  self->imageIndex = 0;
  self->frameDelta = 0;
  state->SetTrackFrame(0, 0);
}

// ---- animation tracks: self's skeleton state ----

void F_skeleton_animation_set(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  // The result tells whether self had a skeleton, not whether the animation was found: 0 without
  // one, 1 once the call has been made.
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // The registered count is 1, so the loop flag is optional and its presence has to be read from
  // argc.
  const bool loop = argc > 1 ? Arg_GetBool(args, 1) : true;
  if (!s->SetAnimation(Arg_GetString(args, 0), loop, self)) ResetFrame(self, s);
  Value_ResultSetReal(result, 1);
}

void F_skeleton_animation_set_ext(RValue& result, CInstance* self, CInstance*, int argc,
                                  RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const char* name = Arg_GetString(args, 0);
  const int32_t track = Arg_GetInt32(args, 1);
  const bool loop = argc > 2 ? Arg_GetBool(args, 2) : true;
  // ResetFrame rewinds image_index and track 0, so a failure on another track must not call it:
  // that would restart an animation that is still playing properly.
  if (!s->SetAnimationOnTrack(name, track, loop, self) && track == 0) ResetFrame(self, s);
  Value_ResultSetReal(result, 1);
}

// Serves both skeleton_animation_get, registered with no arguments, and
// skeleton_animation_get_ext, registered with one. Without an argument it answers for track 0.
void F_skeleton_animation_get(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  SetString(result, "");
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = argc == 1 ? Arg_GetInt32(args, 0) : 0;
  SetString(result, s->GetTrackAnimationName(track));
}

void F_skeleton_animation_mix(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  s->SetMix(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetFloat(args, 2));
  // Says that self had a skeleton to set the mix on. It tells the script nothing about whether the
  // two animation names were known.
  Value_ResultSetReal(result, 1);
}

void F_skeleton_animation_clear(RValue& result, CInstance* self, CInstance*, int argc,
                                RValue* args) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = Arg_GetInt32(args, 0);
  // Both trailing arguments are optional. A call with just a track clears it without the empty
  // animation and with a mix of 0.
  const bool toEmpty = argc > 1 ? Arg_GetBool(args, 1) : false;
  const float mix = argc > 2 ? Arg_GetFloat(args, 2) : 0.0f;
  s->ClearTrack(track, toEmpty, mix);
}

void F_skeleton_animation_get_duration(RValue& result, CInstance* self, CInstance*, int,
                                       RValue* args) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  Value_ResultSetReal(result, s->GetAnimationDuration(Arg_GetString(args, 0)));
}

void F_skeleton_animation_get_frames(RValue& result, CInstance* self, CInstance*, int,
                                     RValue* args) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  Value_ResultSetReal(result, s->GetAnimationFrames(Arg_GetString(args, 0)));
}

void F_skeleton_animation_get_frame(RValue& result, CInstance* self, CInstance*, int,
                                    RValue* args) {
  // The -1 lets a script tell a missing skeleton from frame 0, which is a valid answer.
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = Arg_GetInt32(args, 0);
  // The track number is read before this, but the frame must be read after it, as the sync may
  // move the track.
  s->SyncWithInstance(self);
  Value_ResultSetReal(result, s->GetTrackFrame(track));
}

// Unlike the frame query, this does not sync first: the track's frame is about to be overwritten
// anyway.
void F_skeleton_animation_set_frame(RValue& result, CInstance* self, CInstance*, int,
                                    RValue* args) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  s->SetTrackFrame(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
}

// Gives the whole frame number over the frame count, limited to 0..1. With 30 frames and the track
// at 7.9, the frame is cut to 7 and the result is 7 / 30, about 0.233.
void F_skeleton_animation_get_position(RValue& result, CInstance* self, CInstance*, int,
                                       RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = Arg_GetInt32(args, 0);
  s->SyncWithInstance(self);
  const int32_t n = static_cast<int32_t>(s->GetTrackFrameCount(nullptr, track));
  // Also guards the division below. A track with no frames leaves the -1 set at the start.
  if (n == 0) return;
  double p = static_cast<double>(static_cast<int32_t>(s->GetTrackFrame(track))) / n;
  Value_ResultSetReal(result, p < 0 ? 0 : (p > 1 ? 1 : p));
}

void F_skeleton_animation_set_position(RValue& result, CInstance* self, CInstance*, int,
                                       RValue* args) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = Arg_GetInt32(args, 0);
  double p = Arg_GetReal(args, 1);
  // trunc rounds towards zero, so a negative position keeps a negative fraction here, and the next
  // step lifts it into range.
  p -= std::trunc(p);
  if (p < 0) p += 1;
  const int32_t n = static_cast<int32_t>(s->GetTrackFrameCount(nullptr, track));
  if (n == 0) return;
  int32_t frame = static_cast<int32_t>(n * p);
  // Needed although p is a fraction: adding 1 to a tiny negative p can round to exactly 1, and n *
  // p would then be n, one past the last frame.
  if (frame > n - 1) frame = n - 1;
  if (frame < 0) frame = 0;
  s->SetTrackFrame(track, static_cast<float>(frame));
}

void F_skeleton_animation_is_finished(RValue& result, CInstance* self, CInstance*, int,
                                      RValue* args) {
  Value_ResultSetBool(result, false);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const int32_t track = Arg_GetInt32(args, 0);
  // Whether a track has finished depends on its present frame, so the sync must come before the
  // question.
  s->SyncWithInstance(self);
  Value_ResultSetBool(result, s->IsTrackFinished(track));
}

void F_skeleton_animation_is_looping(RValue& result, CInstance* self, CInstance*, int,
                                     RValue* args) {
  Value_ResultSetBool(result, false);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // Looping is a setting of the track and not a matter of its frame, so no sync is made.
  Value_ResultSetBool(result, s->IsTrackLooping(Arg_GetInt32(args, 0)));
}

// Returns an array in every case. When nothing is found it has the single element -1, so a script
// can test the first element without checking the length.
void F_skeleton_animation_get_event_frames(RValue& result, CInstance* self, CInstance*, int,
                                           RValue* args) {
  ScriptArray* array = NewArray(1);
  RValue_InitReal(&array->elements[0], -1);
  // The placeholder is stored before the lookups so that each early return below already has its
  // answer in place.
  SetArray(result, array);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  std::vector<float> frames;
  if (!s->GetEventFrames(Arg_GetString(args, 0), Arg_GetString(args, 1), &frames) ||
      frames.empty())
    return;
  array = NewArray(static_cast<int32_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) RValue_InitReal(&array->elements[i], frames[i]);
  // Releases the one-element placeholder as it stores the real array, so the two are never held at
  // once by the result.
  SetArray(result, array);
}

// ---- lists of a skeleton sprite's data, by sprite argument, into a ds_list ----

// The four list built-ins of a sprite's data.
template <void (SkeletonSpriteData::*List)(int32_t) const>
bool SpriteList(RValue& result, const RValue* args, const char* error) {
  // The list method is a template argument, so each built-in below differs only in that method and
  // its error text. The bool tells the caller that the list was filled; F_skeleton_slot_data uses
  // it to replace the -1.
  Value_ResultSetReal(result, -1);
  SkeletonSpriteData* data = SpriteData(args, error);
  int32_t list;
  // The order matters: the sprite is judged first, and the list argument is not read at all when
  // the sprite has failed. list has a value only once ListArg has run.
  if (data == nullptr || !ListArg(args, 1, &list)) return false;
  (data->*List)(list);
  return true;
}
void F_skeleton_animation_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SpriteList<&SkeletonSpriteData::ListAnimationNames>(
      result, args, "skeleton_animation_list: Sprite is not a Skeleton");
}
void F_skeleton_skin_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SpriteList<&SkeletonSpriteData::ListSkinNames>(result, args,
                                                 "skeleton_skin_list: Sprite is not a Skeleton");
}
void F_skeleton_bone_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SpriteList<&SkeletonSpriteData::ListBoneNames>(result, args,
                                                 "skeleton_bone_list: Sprite is not a Skeleton");
}
void F_skeleton_slot_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SpriteList<&SkeletonSpriteData::ListSlotNames>(result, args,
                                                 "skeleton_slot_list: Sprite is not a Skeleton");
}
void F_skeleton_slot_data(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (SpriteList<&SkeletonSpriteData::ListSlotData>(
          result, args, "skeleton_slot_map: Sprite is not a Skeleton"))
    Value_ResultSetReal(result, 1);
}

void F_skeleton_slot_data_instance(RValue& result, CInstance* self, CInstance*, int,
                                   RValue* args) {
  Value_ResultSetReal(result, -1);
  // Returns quietly for a null self, before SelfState could report the instance error.
  if (self == nullptr) return;
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  int32_t list;
  if (!ListArg(args, 0, &list)) return;
  // Adds one new ds_map per slot of self's current state, where skeleton_slot_data reads the
  // sprite's shared data instead.
  s->ListSlotStates(list);
  Value_ResultSetReal(result, 1);
}

// ---- skins and attachments: self's skeleton state ----

void F_skeleton_skin_get(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  SetString(result, "");
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  SetString(result, s->GetSkinName());
}

// Accepts either a skin object, as skeleton_skin_create returns, or a skin name. Any value that is
// not such an object is read as a name.
void F_skeleton_skin_set(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const RValue& v = args[0];
  // The objectKind test is what makes the static_cast below valid: KIND_OBJECT alone covers other
  // sorts of object too.
  if (v.Kind() == KIND_OBJECT && v.obj != nullptr &&
      v.obj->objectKind == OBJECT_KIND_SKELETON_SKIN) {
    s->SetSkinObject(static_cast<CSkeletonSkin*>(v.obj));
    return;
  }
  s->SetSkinByName(Arg_GetString(args, 0));
  Value_ResultSetReal(result, 1);
}

// Builds a skin from a name and an array of skin names. The result is undefined until a skin
// exists, so a script can test for failure.
void F_skeleton_skin_create(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  RValue_ReleaseIfRef(&result);
  Value_InitUndefined(&result);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // Held as a string of its own, since it is used only after the whole array has been walked and
  // errors may have been reported.
  const std::string name = Arg_GetString(args, 0);
  const RValue& list = args[1];
  // Must come before list.arr is touched: that member has meaning only for an array value.
  if (list.Kind() != KIND_ARRAY) {
    Runtime_ReportError("skeleton_skin_create argument 2 incorrect type (%s) expecting an Array",
                             RValue_KindName(&list));
    return;
  }
  std::vector<std::string> skins;
  // An array value may have no array behind it, as the result of skeleton_find_slot shows. It
  // counts as empty, and the skin is then made from no names.
  const int32_t length = list.arr != nullptr ? list.arr->length : 0;
  for (int32_t i = 0; i < length; ++i) {
    const RValue& e = list.arr->elements[i];
    if (e.Kind() != KIND_STRING) {
      Runtime_ReportError(
          "skeleton_skin_create argument 2 [array element %d] incorrect type (%s) expecting a "
          "String",
          i, RValue_KindName(&e));
      // A wrong element is left out and the rest still go in, so the names passed on can be fewer
      // than the array's length.
      continue;
    }
    const char* text = Value_StringText(&e);
    // A string value can have a null text, and building a std::string from a null pointer is
    // undefined behaviour.
    skins.emplace_back(text != nullptr ? text : "");
  }
  CSkeletonSkin* skin = s->CreateSkin(name.c_str(), skins);
  if (skin == nullptr) return;
  // The undefined value is released before the object takes its place. The flags are cleared along
  // with the kind so that nothing of the former value remains.
  RValue_ReleaseIfRef(&result);
  result.obj = skin;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

void F_skeleton_attachment_get(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  SetString(result, "");
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  SetString(result, s->GetSlotAttachmentName(Arg_GetString(args, 0)));
}

// The second argument decides the action: a string names an attachment, -1 empties the slot, and
// anything else is taken as a sprite, from which an attachment of the same name is made if needed.
void F_skeleton_attachment_set(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const std::string slot = Arg_GetString(args, 0);
  const RValue& a = args[1];
  std::string name;
  bool empty = false;
  // Strings are tested first, so the text "-1" is an attachment name and does not empty the slot.
  if (a.Kind() == KIND_STRING) {
    name = Arg_GetString(args, 1);
  } else if ((a.Kind() == KIND_REAL && a.real == -1) || (a.Kind() == KIND_INT32 && a.i32 == -1) ||
             (a.Kind() == KIND_INT64 && a.i64 == -1)) {
    // Script numbers arrive as real, int32 or int64, so -1 has to be recognised in all three forms
    // before the value could be taken for a sprite.
    empty = true;
  } else {
    CSprite* sprite = Sprite_Get(Sprite_ArgStrict(args, 1));
    if (sprite == nullptr) return;
    name = sprite->name != nullptr ? sprite->name : "";
    // The attachment is made on first use and found by the sprite's name afterwards. It uses frame
    // 0, the sprite's origin as x and y, scale 1, no rotation, and white at full alpha.
    if (s->FindAttachment(slot.c_str(), name.c_str(), false) == nullptr)
      s->CreateAttachmentFromSprite(name.c_str(), sprite, 0, static_cast<float>(sprite->xOrigin),
                                    static_cast<float>(sprite->yOrigin), 1, 1, 0, 0xFFFFFF, 1,
                                    false);
  }
  // Emptying passes a null name, which stays distinct from an empty string that a script may pass
  // itself.
  s->SetAttachment(slot.c_str(), empty ? nullptr : name.c_str(), false);
  Value_ResultSetReal(result, 1);
}

// The four create and replace forms: name, sprite, frame, x, y, xscale, yscale, rotation
// [, colour, alpha].
void CreateAttachment(RValue& result, CInstance* self, RValue* args, bool coloured, bool replace) {
  // Shared body of the create and replace built-ins. `coloured` must match the registered argument
  // count: the plain forms have 8 arguments, so indices 8 and 9 may be read only for the forms
  // with 10.
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const std::string name = Arg_GetString(args, 0);
  CSprite* sprite = Sprite_Get(Sprite_ArgUnranged(args, 1));
  const int32_t frame = Arg_GetInt32(args, 2);
  // A missing sprite or a negative frame ends the call without a message from here; the script
  // sees just the -1.
  if (sprite == nullptr || frame < 0) return;
  // Only kind 0, a bitmap sprite, has images an attachment can be cut from. The refusal goes to
  // the debug console and not to the runtime error, so the script carries on.
  if (sprite->kind != 0) {
    Console_DebugPrintf(
        "ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
        sprite->name != nullptr ? sprite->name : "");
    return;
  }
  const float x = Arg_GetFloat(args, 3), y = Arg_GetFloat(args, 4);
  const float xs = Arg_GetFloat(args, 5), ys = Arg_GetFloat(args, 6);
  const float rotation = Arg_GetFloat(args, 7);
  // The plain forms use white and full alpha, which leave the image's own colours as they are.
  const uint32_t colour = coloured ? Arg_GetUInt32(args, 8) : 0xFFFFFFu;
  const float alpha = coloured ? Arg_GetFloat(args, 9) : 1.0f;
  s->CreateAttachmentFromSprite(name.c_str(), sprite, frame, x, y, xs, ys, rotation, colour, alpha,
                                replace);
  Value_ResultSetReal(result, 1);
}
void F_skeleton_attachment_create(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  CreateAttachment(result, self, args, false, false);
}
void F_skeleton_attachment_create_colour(RValue& result, CInstance* self, CInstance*, int,
                                         RValue* args) {
  CreateAttachment(result, self, args, true, false);
}
void F_skeleton_attachment_replace(RValue& result, CInstance* self, CInstance*, int,
                                   RValue* args) {
  CreateAttachment(result, self, args, false, true);
}
void F_skeleton_attachment_replace_colour(RValue& result, CInstance* self, CInstance*, int,
                                          RValue* args) {
  CreateAttachment(result, self, args, true, true);
}

void F_skeleton_attachment_destroy(RValue& result, CInstance* self, CInstance*, int,
                                   RValue* args) {
  RValue_ReleaseIfRef(&result);
  // The result stays undefined whether or not the attachment was there.
  Value_InitUndefined(&result);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const char* name = Arg_GetString(args, 0);
  // A name that is not found gives a console message and no runtime error, so destroying twice
  // does not stop the script.
  if (!s->DestroyCustomAttachment(name))
    Value_MainConsolePrintf(
        "skeleton_attachment_destroy: Attempted to destroy non-existant attachment '%s'\n", name);
}

// Gives a bool when self has a skeleton and undefined when it has none, so the two cases can be
// told apart.
void F_skeleton_attachment_exists(RValue& result, CInstance* self, CInstance*, int,
                                  RValue* args) {
  RValue_ReleaseIfRef(&result);
  Value_InitUndefined(&result);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // The null slot name means that no particular slot is asked about: the search goes by attachment
  // name.
  Value_ResultSetBool(result, s->FindAttachment(nullptr, Arg_GetString(args, 0), true) != nullptr);
}

// ---- slots and bones: colours as 0xBBGGRR words, bone values through ds_maps ----

void F_skeleton_slot_colour_get(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // A double holds any 32-bit value exactly, so the top byte survives. An opaque red slot gives
  // 0xFF0000FF, which the script sees as 4278190335, not 255; an unknown slot gives 0xFFFFFFFF.
  Value_ResultSetReal(result, static_cast<double>(s->GetSlotColour(Arg_GetString(args, 0))));
}

void F_skeleton_slot_colour_set(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const std::string slot = Arg_GetString(args, 0);
  const uint32_t colour = Arg_GetUInt32(args, 1);
  const float alpha = Arg_GetFloat(args, 2);
  // Two calls are needed because SetSlotColour keeps the slot's alpha and ignores the top byte of
  // the colour. Either call does nothing for an unknown slot, and the result is 1 all the same.
  s->SetSlotColour(slot.c_str(), colour);
  s->SetSlotAlpha(slot.c_str(), alpha);
  Value_ResultSetReal(result, 1);
}

void F_skeleton_slot_alpha_get(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // An unknown slot reads as 1, the same as an opaque one, so only the -1 for a missing skeleton
  // stands out.
  Value_ResultSetReal(result, s->GetSlotAlpha(Arg_GetString(args, 0)));
}

// The four bone map routines: 1 on success, 0 otherwise.
template <bool (SkeletonState::*Map)(const char*, int32_t)>
void BoneData(RValue& result, CInstance* self, RValue* args) {
  // The -1 remains when self has no skeleton state. Once there is one, 0 means that the bone or
  // the ds_map was not found, and 1 that the map was read or filled.
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const std::string bone = Arg_GetString(args, 0);
  Value_ResultSetReal(result, (s->*Map)(bone.c_str(), Arg_GetInt32(args, 1)) ? 1 : 0);
}
// Same as BoneData, but it passes self on: the state methods need the instance's image angle to
// convert world positions.
template <bool (SkeletonState::*Map)(CInstance*, const char*, int32_t)>
void BoneState(RValue& result, CInstance* self, RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  const std::string bone = Arg_GetString(args, 0);
  Value_ResultSetReal(result, (s->*Map)(self, bone.c_str(), Arg_GetInt32(args, 1)) ? 1 : 0);
}
void F_skeleton_bone_data_get(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  BoneData<&SkeletonState::GetBoneData>(result, self, args);
}
// Changes setup data that the sprite shares, so the effect is not limited to self.
// skeleton_bone_state_set changes the pose of self alone.
void F_skeleton_bone_data_set(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  BoneData<&SkeletonState::SetBoneData>(result, self, args);
}
void F_skeleton_bone_state_get(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  BoneState<&SkeletonState::GetBoneState>(result, self, args);
}
void F_skeleton_bone_state_set(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  BoneState<&SkeletonState::SetBoneState>(result, self, args);
}

void F_skeleton_collision_draw_set(RValue& result, CInstance* self, CInstance*, int,
                                   RValue* args) {
  Value_ResultSetReal(result, -1);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  // Just stores the flag on self's state; nothing is drawn by this call.
  s->drawCollision = Arg_GetBool(args, 0);
  Value_ResultSetReal(result, 1);
}

// ---- bounds and the slot search, in room space ----

void F_skeleton_get_minmax(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  // Starts at zero so that an instance without a skeleton still yields four numbers.
  float box[4] = {0, 0, 0, 0};
  SkeletonState* s = SelfState(self);
  // The box is zeroed again on failure because the call was given the elements to write and may
  // have changed some of them before returning false.
  if (s != nullptr && !s->GetBoundsMinMax(&box[0], &box[1], &box[2], &box[3]))
    box[0] = box[1] = box[2] = box[3] = 0;
  ScriptArray* array = NewArray(4);
  for (int i = 0; i < 4; ++i) RValue_InitReal(&array->elements[i], box[i]);
  SetArray(result, array);
}

void F_skeleton_get_num_bounds(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, 0);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  Value_ResultSetReal(result, s->GetBoundsCount());
}

// Returns the vertex count, the polygon's name and then two numbers per vertex. A failed lookup
// gives the two-element form: count 0 and an empty name.
void F_skeleton_get_bounds(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  ScriptArray* array = NewArray(2);
  RValue_InitReal(&array->elements[0], 0);
  RValue_InitString(&array->elements[1], "");
  SetArray(result, array);
  SkeletonState* s = SelfState(self);
  if (s == nullptr) return;
  std::string name;
  int32_t count = 0;
  std::vector<float> vertices;
  if (!s->GetBoundsPolygon(Arg_GetInt32(args, 0), &name, &count, &vertices)) return;
  // A triangle has count 3 and needs 8 elements: 0 and 1 hold the count and the name, and 2 to 7
  // hold the coordinates.
  array = NewArray(2 + 2 * count);
  RValue_InitReal(&array->elements[0], count);
  RValue_InitString(&array->elements[1], name.c_str());
  // The second test keeps the loop inside the vector if it holds fewer than 2 * count numbers.
  for (int32_t i = 0; i < 2 * count && static_cast<size_t>(i) < vertices.size(); ++i)
    RValue_InitReal(&array->elements[2 + i], vertices[i]);
  SetArray(result, array);
}

void F_skeleton_find_slot(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  // The list is the output; the result is an array value with no array behind it.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = nullptr;
  SkeletonState* s = SelfState(self);
  // Past this point self is known to be a real instance, which is what allows self->spriteIndex to
  // be read below.
  if (s == nullptr) return;
  const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
  int32_t list;
  if (!ListArg(args, 2, &list)) return;
  // The search is made by the sprite, with self supplying the pose and placement, and matches go
  // into the list. If the sprite is gone, the list is left alone.
  if (CSprite* sprite = Sprite_Get(self->spriteIndex))
    sprite->FindSkeletonSlotsAt(self, px, py, list);
}

// A skeleton sprite's data for the drawing built-ins, null (nothing drawn) for any other sprite.
SkeletonSpriteData* DrawData(const RValue* args, CSprite** sprite) {
  *sprite = Sprite_Get(Sprite_ArgStrict(args, 0));
  // Reports no error of its own, unlike SpriteData: a draw call with another kind of sprite is
  // simply skipped. *sprite is set even then, so callers must test the returned data.
  if (*sprite == nullptr || (*sprite)->kind != 2) return nullptr;
  SkeletonSpriteData* data = (*sprite)->skeleton;
  return data != nullptr && data->IsValid() ? data : nullptr;
}

// ---- drawing a skeleton sprite by argument: a named animation and skin at a frame or a time ----

void F_draw_skeleton(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  // The drawing built-ins have no answer for the script: the -1 set here stands whether or not
  // anything was drawn.
  Value_ResultSetReal(result, -1);
  CSprite* sprite;
  SkeletonSpriteData* data = DrawData(args, &sprite);
  if (data == nullptr) return;
  const std::string animation = Arg_GetString(args, 1);
  const std::string skin = Arg_GetString(args, 2);
  // self is passed as owner only when the sprite drawn is the one it currently has.
  // Value_IsInstanceObject has to come first, since self may be something without a spriteIndex.
  CInstance* owner =
      bw::Value_IsInstanceObject(self) && self->spriteIndex == sprite->index ? self : nullptr;
  data->DrawAnimation(animation.c_str(), skin.c_str(), Arg_GetFloat(args, 3),
                      Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                      Arg_GetFloat(args, 7), Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9),
                      Arg_GetFloat(args, 10), owner, sprite);
}

// Argument 3 is a time here, where draw_skeleton takes a frame. No owner is passed, so the drawing
// does not depend on who calls it.
void F_draw_skeleton_time(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  CSprite* sprite;
  SkeletonSpriteData* data = DrawData(args, &sprite);
  if (data == nullptr) return;
  const std::string animation = Arg_GetString(args, 1);
  const std::string skin = Arg_GetString(args, 2);
  data->DrawAtTime(animation.c_str(), skin.c_str(), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                   Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                   Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9), Arg_GetFloat(args, 10));
}

void F_draw_skeleton_collision(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  CSprite* sprite;
  SkeletonSpriteData* data = DrawData(args, &sprite);
  if (data == nullptr) return;
  // There is no skin argument, so the numbers after the animation sit one index lower than in
  // draw_skeleton, and the colour is argument 8.
  const std::string animation = Arg_GetString(args, 1);
  data->DrawCollision(animation.c_str(), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                      Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                      Arg_GetFloat(args, 7), Arg_GetUInt32(args, 8), sprite);
}

// Registered with four arguments but reads eleven: a call that passes fewer has nothing to read
// past its own arguments, so it draws nothing.
void F_draw_skeleton_instance(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (argc < 11) return;
  const int32_t id = Arg_GetInt32(args, 0);
  // A missing instance, or one without a skeleton, gets a console message naming the id, and the
  // script goes on.
  CInstance* inst = Instance_FindById(id);
  if (inst == nullptr) {
    Value_MainConsolePrintf("skeleton_draw_instance: could not find specified instance %d\n", id);
    return;
  }
  SkeletonState* state = Sprite_InstanceGetSkeletonInstance(inst);
  if (state == nullptr) {
    Value_MainConsolePrintf(
        "skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
    return;
  }
  CSprite* sprite = Sprite_Get(inst->spriteIndex);
  // The state came from the instance and the data comes from its current sprite, so the sprite is
  // checked in its own right before its skeleton is used.
  if (sprite == nullptr || sprite->kind != 2 || sprite->skeleton == nullptr) return;
  const std::string animation = Arg_GetString(args, 1);
  const std::string skin = Arg_GetString(args, 2);
  // Draws with the given instance's state, where draw_skeleton starts from the sprite's data and
  // takes an instance only as an optional owner.
  sprite->skeleton->DrawInstance(state, animation.c_str(), skin.c_str(), Arg_GetFloat(args, 3),
                                 Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                                 Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                                 Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9),
                                 Arg_GetFloat(args, 10));
}

}  // namespace
}  // namespace bw

// Binds each script name to its routine with an argument count. Optional arguments are not in that
// count: skeleton_animation_set is registered with 1 and finds its loop flag through argc. A
// routine that reads an index without testing argc relies on the count given here, so the two must
// be changed together.
void bw::Sprite_SkeletonBuiltinsRegister() {
  Function_Add("skeleton_animation_set", F_skeleton_animation_set, 1);
  Function_Add("skeleton_animation_set_ext", F_skeleton_animation_set_ext, 2);
  Function_Add("skeleton_animation_get", F_skeleton_animation_get, 0);
  Function_Add("skeleton_animation_get_ext", F_skeleton_animation_get, 1);
  Function_Add("skeleton_animation_mix", F_skeleton_animation_mix, 3);
  Function_Add("skeleton_animation_clear", F_skeleton_animation_clear, 1);
  Function_Add("skeleton_animation_get_duration", F_skeleton_animation_get_duration, 1);
  Function_Add("skeleton_animation_get_frames", F_skeleton_animation_get_frames, 1);
  Function_Add("skeleton_animation_get_frame", F_skeleton_animation_get_frame, 1);
  Function_Add("skeleton_animation_set_frame", F_skeleton_animation_set_frame, 2);
  Function_Add("skeleton_animation_get_position", F_skeleton_animation_get_position, 1);
  Function_Add("skeleton_animation_set_position", F_skeleton_animation_set_position, 2);
  Function_Add("skeleton_animation_is_finished", F_skeleton_animation_is_finished, 1);
  Function_Add("skeleton_animation_is_looping", F_skeleton_animation_is_looping, 1);
  Function_Add("skeleton_animation_get_event_frames", F_skeleton_animation_get_event_frames, 2);
  Function_Add("skeleton_animation_list", F_skeleton_animation_list, 2);
  Function_Add("skeleton_skin_list", F_skeleton_skin_list, 2);
  Function_Add("skeleton_bone_list", F_skeleton_bone_list, 2);
  Function_Add("skeleton_slot_list", F_skeleton_slot_list, 2);
  Function_Add("skeleton_slot_data", F_skeleton_slot_data, 2);
  Function_Add("skeleton_slot_data_instance", F_skeleton_slot_data_instance, 1);
  Function_Add("skeleton_skin_get", F_skeleton_skin_get, 2);
  Function_Add("skeleton_skin_set", F_skeleton_skin_set, 2);
  Function_Add("skeleton_skin_create", F_skeleton_skin_create, 2);
  Function_Add("skeleton_attachment_get", F_skeleton_attachment_get, 2);
  Function_Add("skeleton_attachment_set", F_skeleton_attachment_set, 2);
  Function_Add("skeleton_attachment_create", F_skeleton_attachment_create, 8);
  Function_Add("skeleton_attachment_create_colour", F_skeleton_attachment_create_colour, 10);
  // The two spellings share one routine, so a change to the count of one must be made to the other
  // as well.
  Function_Add("skeleton_attachment_create_color", F_skeleton_attachment_create_colour, 10);
  Function_Add("skeleton_attachment_replace", F_skeleton_attachment_replace, 8);
  Function_Add("skeleton_attachment_replace_colour", F_skeleton_attachment_replace_colour, 10);
  Function_Add("skeleton_attachment_replace_color", F_skeleton_attachment_replace_colour, 10);
  Function_Add("skeleton_attachment_destroy", F_skeleton_attachment_destroy, 1);
  Function_Add("skeleton_attachment_exists", F_skeleton_attachment_exists, 1);
  Function_Add("skeleton_slot_colour_get", F_skeleton_slot_colour_get, 1);
  Function_Add("skeleton_slot_color_get", F_skeleton_slot_colour_get, 1);
  Function_Add("skeleton_slot_colour_set", F_skeleton_slot_colour_set, 3);
  Function_Add("skeleton_slot_color_set", F_skeleton_slot_colour_set, 3);
  Function_Add("skeleton_slot_alpha_get", F_skeleton_slot_alpha_get, 1);
  Function_Add("skeleton_bone_data_get", F_skeleton_bone_data_get, 2);
  Function_Add("skeleton_bone_data_set", F_skeleton_bone_data_set, 2);
  Function_Add("skeleton_bone_state_get", F_skeleton_bone_state_get, 2);
  Function_Add("skeleton_bone_state_set", F_skeleton_bone_state_set, 2);
  Function_Add("skeleton_collision_draw_set", F_skeleton_collision_draw_set, 1);
  Function_Add("skeleton_get_minmax", F_skeleton_get_minmax, 0);
  Function_Add("skeleton_get_num_bounds", F_skeleton_get_num_bounds, 0);
  Function_Add("skeleton_get_bounds", F_skeleton_get_bounds, 1);
  Function_Add("skeleton_find_slot", F_skeleton_find_slot, 3);
  // Eleven covers indices 0 to 10, with the alpha last; draw_skeleton_collision needs 9 because it
  // has neither skin nor alpha.
  Function_Add("draw_skeleton", F_draw_skeleton, 11);
  Function_Add("draw_skeleton_time", F_draw_skeleton_time, 11);
  Function_Add("draw_skeleton_collision", F_draw_skeleton_collision, 9);
  Function_Add("draw_skeleton_instance", F_draw_skeleton_instance, 4);
}
