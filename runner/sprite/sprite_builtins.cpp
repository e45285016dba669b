// Sprite built-ins: reading a sprite's geometry and playback settings, and changing its origin,
// box, masks, speed and nine-slice settings.
//
// Script calls, main thread only. Getters answer -1 for a missing sprite. Every change that moves
// a sprite's box, origin or masks marks the instances showing it (Sprite_MarkInstancesDirty), so
// their boxes and collision entries follow before the next collision test.
#include "runner/sprite/sprite_builtins.h"

#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/base/instance.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/sprite/sprite_hooks.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/nine_slice.h"
#include "runner/value/heap/string_values.h"
#include "runner/base/sequence_record.h"

// Reads and changes CSprite fields for scripts. A built-in that works on a sprite takes its index
// through one of three argument readers and looks it up with Sprite_Get, where null means there is
// no such sprite. Plain field getters share one template that pairs a reader with a field
// function. The offset, box and mask setters read their arguments first, then leave if the sprite
// is missing, change it, and last of all mark its instances through a hook that may be unset. That
// mark goes by table index, which is why those setters keep the index beside the pointer.
void bw::Sprite_MarkInstancesDirty(int32_t sprite) {
  // The instances and their collision queues are a floor above (Sprite_Hooks).
  if (bw::Sprite_Hooks().markInstancesDirty != nullptr) bw::Sprite_Hooks().markInstancesDirty(sprite);
}

namespace bw {

// The last two flags set how much is reported: both false here, the first true in the unranged
// reader, both true in the silent one. Table size and slots are fetched on each call, so the index
// is checked against the table as it is now, even after sprites were added.
int32_t Sprite_ArgStrict(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleSprite, Sprite_TableSize(), Sprite_TableSlots(),
                                   false, false);
}
int32_t Sprite_ArgUnranged(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleSprite, Sprite_TableSize(), Sprite_TableSlots(),
                                   true, false);
}
// For callers to whom a bad index is an ordinary answer, such as sprite_exists.
int32_t Sprite_ArgSilent(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleSprite, Sprite_TableSize(), Sprite_TableSlots(),
                                   true, true);
}

// The old value is released before it is overwritten, since afterwards its reference could no
// longer be reached.
void Sprite_ResultReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
}

// Callers pass -1 for "no sprite", so a script then gets a sprite reference holding -1 rather than
// a real.
void Sprite_ResultSpriteRef(RValue& result, int32_t index) {
  RValue_ReleaseIfRef(&result);
  Value_InitRef(&result, bw::kHandleSprite, index);
}

// Skeleton sprites are kind 2 and bitmap sprites kind 0, so a false answer does not mean bitmap:
// callers that cannot take skeletons must test for kind 2 as well.
bool Sprite_IsVector(const CSprite* s) { return s->kind == 1 || s->kind == 3; }

namespace {

// A getter of one field: -1 when the sprite is missing.
template <int32_t (*Read)(const RValue*, int), double (*Field)(const CSprite*)>
void Getter(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Read decides what is reported for a bad index, Field which value is answered. An origin or box
  // edge may itself be -1, so a script cannot tell that from a missing sprite by the result alone.
  const CSprite* s = Sprite_Get(Read(args, 0));
  Sprite_ResultReal(result, s ? Field(s) : -1.0);
}
double FrameCount(const CSprite* s) { return s->frameCount; }
double Width(const CSprite* s) { return s->width; }
double Height(const CSprite* s) { return s->height; }
double OriginX(const CSprite* s) { return s->xOrigin; }
double OriginY(const CSprite* s) { return s->yOrigin; }
double BBoxMode(const CSprite* s) { return s->bboxMode; }
// The box is stored as left, top, right, bottom, so right is element 2 and top is element 1.
double BBoxLeft(const CSprite* s) { return s->bbox[0]; }
double BBoxRight(const CSprite* s) { return s->bbox[2]; }
double BBoxTop(const CSprite* s) { return s->bbox[1]; }
double BBoxBottom(const CSprite* s) { return s->bbox[3]; }

// The index is written even when null comes back. A missing sprite gives only a console line here,
// and the caller chooses the result.
CSprite* StrictOrReport(const RValue* args, int32_t* index) {
  *index = Sprite_ArgStrict(args, 0);
  CSprite* s = Sprite_Get(*index);
  if (s == nullptr) Console_DebugPrintf("Sprite id %d not found\n", *index);
  return s;
}

// The result holds the object itself, not a copy, so a sprite's nine-slice fetched this way is the
// one the sprite uses.
void ResultStruct(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

}  // namespace

void F_sprite_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Sprite_ResultReal(result, Sprite_Exists(Sprite_ArgSilent(args, 0)) ? 1.0 : 0.0);
}

// Does not use the Getter template, which can answer only reals.
void F_sprite_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Sprite_GetName(Sprite_ArgUnranged(args, 0));
  RValue_ReleaseIfRef(&result);
  RValue_InitString(&result, name);
}

// Count and width use the unranged reader, height and the getters after it the strict one. An
// index outside the table is therefore reported by sprite_get_height but not by these two.
void F_sprite_get_number(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgUnranged, FrameCount>(r, a, b, n, args);
}
void F_sprite_get_width(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgUnranged, Width>(r, a, b, n, args);
}
void F_sprite_get_height(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, Height>(r, a, b, n, args);
}
void F_sprite_get_xoffset(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, OriginX>(r, a, b, n, args);
}
void F_sprite_get_yoffset(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, OriginY>(r, a, b, n, args);
}
void F_sprite_get_bbox_mode(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, BBoxMode>(r, a, b, n, args);
}
void F_sprite_get_bbox_left(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, BBoxLeft>(r, a, b, n, args);
}
void F_sprite_get_bbox_right(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, BBoxRight>(r, a, b, n, args);
}
void F_sprite_get_bbox_top(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, BBoxTop>(r, a, b, n, args);
}
void F_sprite_get_bbox_bottom(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  Getter<Sprite_ArgStrict, BBoxBottom>(r, a, b, n, args);
}

void F_sprite_get_speed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  int32_t index;
  const CSprite* s = StrictOrReport(args, &index);
  if (s == nullptr) return Sprite_ResultReal(result, -1.0);
  // A sequence's own speed wins over the sprite's field, and the speed type below follows the same
  // rule.
  Sprite_ResultReal(result, s->sequence ? s->sequence->playbackSpeed : s->playbackSpeed);
}

void F_sprite_get_speed_type(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  int32_t index;
  const CSprite* s = StrictOrReport(args, &index);
  if (s == nullptr) return Sprite_ResultReal(result, -1.0);
  Sprite_ResultReal(result, s->sequence ? s->sequence->playbackSpeedType : s->speedType);
}

void F_sprite_set_speed(RValue&, CInstance*, CInstance*, int, RValue* args) {
  int32_t index;
  CSprite* s = StrictOrReport(args, &index);
  const float speed = Arg_GetFloat(args, 1);
  const int32_t type = Arg_GetInt32(args, 2);
  if (s == nullptr) return;
  // Sprite and sequence are both written because the getters prefer the sequence; changing the
  // sprite alone would leave them answering the old speed. The speed passes through a float, so
  // 0.1 reads back as about 0.1000000015.
  s->playbackSpeed = speed;
  s->speedType = type;
  if (s->sequence) {
    s->sequence->playbackSpeed = speed;
    s->sequence->playbackSpeedType = type;
  }
}

void F_sprite_get_nineslice(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Set first so that each early return leaves -1; success overwrites it.
  Sprite_ResultReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
    return;
  }
  int32_t index;
  CSprite* s = StrictOrReport(args, &index);
  if (s == nullptr) return;
  // Reading creates the nine-slice on first use, so the script gets a struct it can edit and the
  // sprite keeps that same one.
  if (s->nineSlice == nullptr) s->SetNineSliceObject(new CNineSliceData());
  ResultStruct(result, s->nineSlice);
}

void F_sprite_set_nineslice(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Stays -1 on success too, so the result does not tell a script whether the change was made.
  Sprite_ResultReal(result, -1.0);
  if (argc != 2) {
    Runtime_ReportError("Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
    return;
  }
  int32_t index;
  CSprite* s = StrictOrReport(args, &index);
  if (s == nullptr) return;
  const RValue& v = args[1];
  // The order matters: obj is read only once the value is known to be an object, and objectKind is
  // tested before the static_cast, which checks nothing itself.
  if (v.Kind() == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_NINESLICE) {
    s->SetNineSliceObject(static_cast<CNineSliceData*>(v.obj));
  } else if (v.Kind() != KIND_OBJECT && Arg_GetInt32(args, 1) == -1) {
    // A plain -1 takes the nine-slice away, and a later sprite_get_nineslice then makes a new one.
    s->SetNineSliceObject(nullptr);
  } else {
    Console_DebugPrintf(
        "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
  }
}

// The new nine-slice belongs to no sprite until a script hands it to sprite_set_nineslice.
void F_sprite_nineslice_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  ResultStruct(result, new CNineSliceData());
}

void F_sprite_get_tpe(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Sprite_ResultReal(result, 0.0);
  Sprite_ArgStrict(args, 0);
  // argc is tested first, so args[1] is not read when it was not passed.
  if (argc < 2 || args[1].Kind() != KIND_REAL)
    Runtime_ReportError("%s argument %d should be a Real!", BuiltinFunction_Name(Value_CurrentBuiltin()), 1);
}

void F_sprite_set_offset(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  const int32_t x = Arg_GetInt32(args, 1);
  const int32_t y = Arg_GetInt32(args, 2);
  CSprite* s = Sprite_Get(index);
  if (s == nullptr) return;
  s->xOrigin = x;
  s->yOrigin = y;
  // Both origins must be stored before the bounds are refreshed from them, and the instances are
  // marked last.
  s->RefreshBounds();
  Sprite_MarkInstancesDirty(index);
}

void F_sprite_set_bbox(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  // Edges go on as left, top, right, bottom, exactly as given; reversed edges are not swapped here
  // as sprite_collision_mask does.
  const float rect[4] = {Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                         Arg_GetFloat(args, 4)};
  CSprite* s = Sprite_Get(index);
  if (s == nullptr) return;
  s->SetManualBBox(rect);
  Sprite_MarkInstancesDirty(index);
}

void F_sprite_set_bbox_mode(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  const int32_t mode = Arg_GetInt32(args, 1);
  CSprite* s = Sprite_Get(index);
  if (s == nullptr) return;
  // Mode 0 is the automatic box. The refusal comes before any change, so the skeleton sprite keeps
  // its mode.
  if (s->kind == 2 && mode == 0) {
    Runtime_ReportError(
        "sprite_set_bbox_mode: bboxmode_automatic cannot be set on Spine sprites (except via the IDE)");
    return;
  }
  s->SetBBoxMode(mode);
  Sprite_MarkInstancesDirty(index);
}

// Mask kinds as scripts give them: 0 precise (by pixel), 1 rectangle, 2 ellipse and 3 diamond
// (inscribed in the box), 4 the skeleton's polygons. A rectangle collides by box (collision kind
// 0) and every other kind by its mask (1); a skeleton sprite takes only rectangle or skeleton.
// The tolerance is an alpha level, moved into the alpha byte of the pixels it is compared with.
void F_sprite_collision_mask(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  const bool separate = Arg_GetInt32(args, 1) > 0;
  const int32_t mode = Arg_GetInt32(args, 2);
  float left = Arg_GetFloat(args, 3), top = Arg_GetFloat(args, 4);
  float right = Arg_GetFloat(args, 5), bottom = Arg_GetFloat(args, 6);
  const int32_t kind = Arg_GetInt32(args, 7);
  const int32_t tolerance = Arg_GetInt32(args, 8);
  // Reversed edges are put in order: left 10 and right 2 become 2 and 10.
  if (bottom < top) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  CSprite* s = Sprite_Get(index);
  if (s == nullptr || s->frameCount <= 0) return;
  const float rect[4] = {left, top, right, bottom};
  if (s->kind == 0) {
    if (kind == 4)
      Runtime_ReportError("sprite_collision_mask: kind cannot be bboxkind_spine for bitmap sprites");
    s->collisionKind = kind == 1 ? 0 : 1;
    // A tolerance of 128 becomes 0x80000000. Only the low eight bits survive the shift, so 256
    // acts as 0 and -1 as 255; casting to unsigned first keeps the shift well defined for such
    // values.
    s->SetCollisionMask(separate, mode, left, top, right, bottom, kind,
                        static_cast<uint32_t>(tolerance) << 24);
    Sprite_MarkInstancesDirty(index);
  } else if (s->kind == 2) {
    // Mode and kind are both checked before the first change, so a refused call leaves the
    // skeleton sprite as it was.
    if (mode != 1 && mode != 2) {
      Runtime_ReportError(
          "sprite_collision_mask: bboxmode must be bboxmode_fullimage or bboxmode_manual for Spine sprites");
      return;
    }
    if (kind != 1 && kind != 4) {
      Runtime_ReportError(
          "sprite_collision_mask: kind must be bboxkind_rectangular or bboxkind_spine for Spine sprites");
      return;
    }
    // Mode and rectangle are set before the box is computed, so that the computation sees both.
    s->SetBBoxMode(mode);
    s->SetManualBBox(rect);
    s->ComputeBoundingBox();
    // Only kinds 1 and 4 get this far; 4 is stored as collision kind 3, not the 1 that bitmap
    // sprites use for their masks.
    s->collisionKind = kind == 1 ? 0 : 3;
    Sprite_MarkInstancesDirty(index);
  } else {
    Runtime_ReportError("sprite_collision_mask: not supported for this sprite type");
  }
}

void F_sprite_set_alpha_from_sprite(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  const CSprite* source = Sprite_Get(Sprite_ArgStrict(args, 1));
  if (s == nullptr || source == nullptr) return;
  // Tests for anything but a bitmap sprite, so a skeleton sprite is refused with the same message.
  if (s->kind != 0) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite");
    return;
  }
  if (source->kind != 0) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a vector sprite");
    return;
  }
  s->SetAlphaFromSprite(source);
}

// Answers 0 without reading an argument, so a bad index is not reported; the _ext form does the
// same.
void F_sprite_set_cache_size(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Sprite_ResultReal(result, 0.0);
}
void F_sprite_set_cache_size_ext(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Sprite_ResultReal(result, 0.0);
}

}  // namespace bw

// Before a load the sprite table starts empty.
