/*
 * Builds the results of three sprite queries: a struct describing a sprite, the UV numbers of one
 * frame, and a frame's texture as a pointer value. Each query finds the sprite from its argument
 * first and leaves the result untouched when there is none. The struct is filled from the top by
 * BuildInfo, which writes the plain members itself and passes the frame, skeleton and sequence
 * parts to the Put helpers. Those collect their rows in a ListValue and store it under one name at
 * the end. The sprite is only read, through const pointers.
 */
#include "runner/draw/sprite_info_builtins.h"

#include <cmath>
#include <string>
#include <vector>

#include "runner/draw/texture_argument.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/instance.h"
#include "runner/base/sequence_record.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/skeleton_kit_animation.h"
#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// ---- building the info struct ----

VxObjectBase* NewStruct(RValue* v) {
  // The caller's value is uninitialised or already released, so the flags are cleared here before
  // the struct is put in. The returned pointer is borrowed: `v` holds the reference.
  v->flags = 0;
  RValue_InitNewStruct(v);
  return v->obj;
}
// Stores the value under the name and lets go of the caller's reference.
void SpriteInfoPut(VxObjectBase* s, const char* name, RValue* v) {
  // The release that follows is the caller's share only, so the struct has to hold its own
  // reference by then. After this call the caller must not use the value again.
  VxObjectBase::SetValue(s, name, v, 0);
  RValue_ReleaseIfRef(v);
}
void PutReal(VxObjectBase* s, const char* name, double value) { s->SetReal(name, value, 0); }
void PutBool(VxObjectBase* s, const char* name, bool value) { s->SetBool(name, value, 0); }
void PutString(VxObjectBase* s, const char* name, const char* text) { s->SetString(name, text, 0); }
void PutUndefined(VxObjectBase* s, const char* name) {
  RValue v;
  v.flags = 0;
  Value_InitUndefined(&v);
  SpriteInfoPut(s, name, &v);
}

// A list member: the real 0 until its first element makes it an array.
class ListValue {
 public:
  // A list that never receives an element is therefore stored as the number 0, not as an empty
  // array. Scripts see that for a bitmap sprite with no page entries ("frames") or a skeleton
  // without skins ("skin_names").
  ListValue() {
    v_.flags = 0;
    RValue_InitReal(&v_, 0);
  }
  // Runs after StoreIn as well: the struct has its own hold on the array by then, and this drops
  // the list's. The variant that does not throw is used because this is a destructor.
  ~ListValue() { RValue_ReleaseIfRefNoThrow(&v_); }
  ListValue(const ListValue&) = delete;
  ListValue& operator=(const ListValue&) = delete;
  // Takes over the caller's reference: the element is appended and then released, so the array
  // alone keeps it alive.
  void Add(RValue* element) {
    // The array is made on the first element only; later calls find the kind already set and
    // append to the same array.
    if (v_.Kind() != KIND_ARRAY) Value_ResultSetNewArray(v_, 0);
    ArrayValue_Append(&v_, element);
    RValue_ReleaseIfRef(element);
  }
  void AddReal(double value) {
    RValue e;
    e.flags = 0;
    RValue_InitReal(&e, value);
    Add(&e);
  }
  void AddString(const char* text) {
    RValue e;
    e.flags = 0;
    RValue_InitString(&e, text);
    Add(&e);
  }
  // A new struct appended to the list, to be filled by the caller.
  VxObjectBase* AddStruct() {
    RValue e;
    VxObjectBase* s = NewStruct(&e);
    Add(&e);
    // Still valid after Add has released `e`, since the array holds the struct. Callers may go on
    // filling it while the list, or the struct it was stored in, is alive.
    return s;
  }
  void StoreIn(VxObjectBase* s, const char* name) { VxObjectBase::SetValue(s, name, &v_, 0); }

 private:
  RValue v_;
};

// One struct for each frame that has a texture page entry. Frames without one are skipped, so
// positions in the array can differ from frame numbers: with three frames and no entry for frame
// 1, element 1 describes frame 2.
void PutFrames(VxObjectBase* info, const CSprite* s) {
  ListValue frames;
  for (int32_t f = 0; f < s->frameCount; ++f) {
    const TexturePageEntry* entry = s->GetFrameTexture(f).entry;
    if (entry == nullptr) continue;
    // The fields are taken from a local record read through Draw_PageEntryRead, not straight from
    // the entry pointer.
    const TexturePageEntry e = Draw_PageEntryRead(entry);
    VxObjectBase* frame = frames.AddStruct();
    PutReal(frame, "x", e.x);
    PutReal(frame, "y", e.y);
    PutReal(frame, "w", e.width);
    PutReal(frame, "h", e.height);
    PutReal(frame, "x_offset", e.xOffset);
    PutReal(frame, "y_offset", e.yOffset);
    PutReal(frame, "crop_width", e.targetWidth);
    PutReal(frame, "crop_height", e.targetHeight);
    PutReal(frame, "original_width", e.boundingWidth);
    PutReal(frame, "original_height", e.boundingHeight);
    PutReal(frame, "texture", e.textureIndex);
  }
  frames.StoreIn(info, "frames");
}

void PutBones(VxObjectBase* info, const bw::kit::SkeletonData& data) {
  ListValue bones;
  for (const auto& b : data.bones) {
    VxObjectBase* bone = bones.AddStruct();
    // A bone without a parent still gets the member, as undefined, so scripts can read "parent" on
    // every bone without testing that it exists.
    if (b->parent != nullptr) {
      PutString(bone, "parent", b->parent->name.c_str());
    } else {
      PutUndefined(bone, "parent");
    }
    PutString(bone, "name", b->name.c_str());
    PutReal(bone, "index", b->index);
    PutReal(bone, "length", b->length);
    PutReal(bone, "x", b->x);
    PutReal(bone, "y", b->y);
    PutReal(bone, "rotation", b->rotation);
    PutReal(bone, "scale_x", b->scaleX);
    PutReal(bone, "scale_y", b->scaleY);
    PutReal(bone, "shear_x", b->shearX);
    PutReal(bone, "shear_y", b->shearY);
    PutReal(bone, "transform_mode", static_cast<double>(b->transformMode));
  }
  bones.StoreIn(info, "bones");
}

// Needs skeletonData to be non-null; PutSkeleton checks that before calling. The whole
// SkeletonSpriteData is passed, not just its data, because the attachment names are asked of it by
// slot name.
void PutSlots(VxObjectBase* info, const SkeletonSpriteData& skeleton) {
  ListValue slots;
  for (const auto& sd : skeleton.skeletonData->slots) {
    VxObjectBase* slot = slots.AddStruct();
    PutString(slot, "name", sd->name.c_str());
    PutReal(slot, "index", sd->index);
    PutString(slot, "bone", sd->boneData != nullptr ? sd->boneData->name.c_str() : "(none)");
    PutString(slot, "attachment", sd->attachmentName.c_str());
    PutReal(slot, "red", sd->color.r);
    PutReal(slot, "green", sd->color.g);
    PutReal(slot, "blue", sd->color.b);
    PutReal(slot, "alpha", sd->color.a);
    PutReal(slot, "blend_mode", static_cast<double>(sd->blendMode));
    // The four dark members exist only on slots with a dark colour, so a script has to test for
    // them before reading.
    if (sd->hasDarkColor) {
      PutReal(slot, "dark_red", sd->darkColor.r);
      PutReal(slot, "dark_green", sd->darkColor.g);
      PutReal(slot, "dark_blue", sd->darkColor.b);
      PutReal(slot, "dark_alpha", sd->darkColor.a);
    }
    // Always an array, empty when no skin gives the slot anything.
    RValue names;
    // Built by hand because a ListValue would leave the number 0 for a slot without attachments.
    names.flags = 0;
    Value_InitUndefined(&names);
    Value_ResultSetNewArray(names, 0);
    for (const std::string& n : skeleton.GetSlotAttachmentNames(sd->name.c_str())) {
      RValue text;
      text.flags = 0;
      RValue_InitString(&text, n.c_str());
      ArrayValue_Append(&names, &text);
      RValue_ReleaseIfRef(&text);
    }
    SpriteInfoPut(slot, "attachments", &names);
  }
  slots.StoreIn(info, "slots");
}

// The atlas members come from the sprite's own skeleton record and are written even when no
// skeleton data is present. In that case the animation, skin, bone and slot members are missing
// from the struct, not undefined.
void PutSkeleton(VxObjectBase* info, const SkeletonSpriteData& skeleton) {
  const int32_t pages = skeleton.GetAtlasPageCount();
  PutReal(info, "num_atlas", pages);
  ListValue textures;
  for (int32_t p = 0; p < pages; ++p) textures.AddReal(skeleton.GetAtlasPageTexture(p));
  textures.StoreIn(info, "atlas_textures");
  PutBool(info, "premultiplied", skeleton.IsPremultiplied());
  if (skeleton.skeletonData == nullptr) return;
  const bw::kit::SkeletonData& data = *skeleton.skeletonData;
  ListValue animations;
  for (const auto& a : data.animations) animations.AddString(a->name.c_str());
  animations.StoreIn(info, "animation_names");
  ListValue skins;
  for (const auto& s : data.skins) skins.AddString(s->name.c_str());
  skins.StoreIn(info, "skin_names");
  PutBones(info, data);
  PutSlots(info, skeleton);
}

// Gives one struct per message, not per keyframe: a keyframe at 5 holding two messages yields two
// structs, both with frame 5. A sequence with no message store gives undefined, while a store
// whose keys hold no messages gives the number 0 of an empty ListValue.
void PutMessages(VxObjectBase* info, const CSequence* sequence) {
  if (sequence->messageEventKeyframes == nullptr) {
    PutUndefined(info, "messages");
    return;
  }
  ListValue messages;
  for (const KeyframeBase* kf : sequence->messageEventKeyframes->keyframes) {
    const auto* key = Base_TrackKeyAs<const CMessageEventKey>(kf->channelMap.First(), 15);
    if (key == nullptr) continue;
    for (const std::string& text : key->messages) {
      VxObjectBase* m = messages.AddStruct();
      PutReal(m, "frame", kf->frame);
      PutString(m, "message", text.c_str());
    }
  }
  messages.StoreIn(info, "messages");
}

void PutFrameInfo(VxObjectBase* info, const CSequence* sequence) {
  // Only the first track of type 13 is used; later tracks of that type are not looked at. No such
  // track, or one without a keyframe store, gives undefined.
  const CSequenceBaseTrack* track = sequence->tracks;
  while (track != nullptr && track->type != 13) track = track->next;
  if (track == nullptr || track->store == nullptr) {
    PutUndefined(info, "frame_info");
    return;
  }
  ListValue frames;
  for (const KeyframeBase* k : track->store->keyframes) {
    const auto* key = Base_TrackKeyAs<const CSpriteFramesTrackKey>(k->channelMap.First(), 13);
    if (key == nullptr) continue;
    VxObjectBase* f = frames.AddStruct();
    PutReal(f, "frame", k->frame);
    PutReal(f, "duration", k->length);
    PutReal(f, "image_index", key->imageIndex);
  }
  frames.StoreIn(info, "frame_info");
}

// Fills an empty struct in place. Which members exist depends on the sprite: "frames" is written
// for bitmaps only and the skeleton members only for skeleton sprites with their data, while
// "nineslice", "messages" and "frame_info" are always there, undefined when the sprite has none.
void BuildInfo(VxObjectBase* info, const CSprite* s) {
  PutReal(info, "width", s->width);
  PutReal(info, "height", s->height);
  PutReal(info, "xoffset", s->xOrigin);
  PutReal(info, "yoffset", s->yOrigin);
  PutBool(info, "transparent", s->transparent);
  PutBool(info, "smooth", s->smooth);
  PutBool(info, "preload", s->preload);
  PutReal(info, "type", s->kind);
  PutReal(info, "bbox_left", s->bbox[0]);
  PutReal(info, "bbox_top", s->bbox[1]);
  PutReal(info, "bbox_right", s->bbox[2]);
  PutReal(info, "bbox_bottom", s->bbox[3]);
  PutString(info, "name", s->name != nullptr ? s->name : "");
  const bool bitmap = s->kind == SpriteKind::Bitmap;
  // A bitmap sprite whose first frame has no texture counts as having no images: with a frameCount
  // of 1 and no texture it reports 0. Other kinds report frameCount as it is.
  PutReal(info, "num_subimages", bitmap && s->GetFrameTexture(0).IsNone() ? 0 : s->frameCount);
  // A sequence, when the sprite has one, overrides the sprite's own speed and speed type. Both
  // lines must choose the same source, or the speed would be read in the wrong unit.
  PutReal(info, "frame_speed", s->sequence != nullptr ? s->sequence->playbackSpeed : s->playbackSpeed);
  PutReal(info, "frame_type", s->sequence != nullptr ? s->sequence->playbackSpeedType : s->speedType);
  // Two flags made from one number, so at most one is true; a collisionKind other than 1 or 2
  // gives false for both.
  PutBool(info, "use_mask", s->collisionKind == 1);
  PutBool(info, "rotated_bounds", s->collisionKind == 2);
  PutReal(info, "num_masks", s->hasRuntimeMasks ? s->runtimeMaskCount : s->maskCount);
  if (bitmap) PutFrames(info, s);
  if (s->kind == SpriteKind::Skeleton && s->skeleton != nullptr) PutSkeleton(info, *s->skeleton);
  if (s->nineSlice != nullptr) {
    info->SetObject("nineslice", s->nineSlice, 0);
  } else {
    PutUndefined(info, "nineslice");
  }
  if (s->sequence != nullptr) {
    PutMessages(info, s->sequence);
    PutFrameInfo(info, s->sequence);
  } else {
    PutUndefined(info, "frame_info");
    PutUndefined(info, "messages");
  }
}

// ---- uvs and textures ----

constexpr const char* kNoSprite = "Trying to get texture from non-existing sprite.";

// The pointer payload of a frame's texture: its page entry's address, else its texture index.
void* FramePointer(const CSprite* s, int32_t frame) {
  // The payload is either a real address or a small number in a pointer's clothes: a frame with no
  // entry and texture 7 gives the pointer value 7. Such a value must not be dereferenced before
  // the two cases are told apart.
  const FrameTexture t = s->GetFrameTexture(frame);
  if (t.entry != nullptr) return const_cast<TexturePageEntry*>(t.entry);
  return reinterpret_cast<void*>(static_cast<intptr_t>(t.texture));
}
void SetPointer(RValue& result, void* p) {
  // The old value has to be released before its kind is overwritten; afterwards nothing would know
  // it held a reference.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_PTR;
  result.ptr = p;
}

// Reports the kinds without textures of their own, setting the result to -1; true for those.
bool TexturelessKind(RValue& result, const CSprite* s) {
  if (Sprite_IsVector(s)) {
    // The result is set before the report because the report may not return here.
    Value_ResultSetReal(result, -1);
    Runtime_ReportError("sprite_get_texture: not supported for vector sprites");
    return true;
  }
  if (s->kind == SpriteKind::Skeleton) {
    Value_ResultSetReal(result, -1);
    Runtime_ReportError("sprite_get_texture: not supported for skeleton based sprites");
    return true;
  }
  return false;
}

}  // namespace

void F_sprite_get_info(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  if (s == nullptr) return;
  RValue_ReleaseIfRef(&result);
  BuildInfo(NewStruct(&result), s);
}

void F_sprite_get_uvs(RValue& result, CInstance* self, CInstance*, int, RValue* args) {
  // The frame is read before the sprite, so a bad frame argument is reported first.
  int32_t frame = Arg_GetInt32(args, 1);
  // Only a real instance can supply a frame: an image index of 2.7 gives frame 2. For a null self
  // or a struct the negative number goes on to GetFrameTexture unchanged.
  if (frame < 0 && bw::Value_IsInstanceObject(self))
    frame = static_cast<int32_t>(std::floor(Sprite_InstanceGetImageIndex(self)));
  const CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  if (s == nullptr) {
    Runtime_ReportError("%s", kNoSprite);
    return;
  }
  if (s->kind != SpriteKind::Bitmap) {
    Runtime_ReportError("sprite_get_uvs: not supported for vector sprites");
    return;
  }
  double uvs[8];
  // The whole-texture values are the fallback. They remain when the sprite has no frames, the
  // frame has no page entry, or the page's texture is not found, so the script gets eight numbers
  // in each of these cases.
  for (int i = 0; i < 8; ++i) uvs[i] = bw::kWholeTextureUVs[i];
  if (s->frames != nullptr) {
    if (const TexturePageEntry* entry = s->GetFrameTexture(frame).entry) {
      const TexturePageEntry e = Draw_PageEntryRead(entry);
      if (const TextureEntry* page = GR_Texture_Get(e.textureIndex, false, false, false, true))
        Draw_PageEntryUVs(e, *page, uvs);
    }
  }
  ArrayValue_FromReals(result, 8, uvs);
}

void F_sprite_get_texture(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Unlike sprite_get_uvs, a negative frame is not replaced by the instance's; it reaches
  // GetFrameTexture as given.
  const int32_t frame = Arg_GetInt32(args, 1);
  const CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  if (s == nullptr) {
    Runtime_ReportError("%s", kNoSprite);
    return;
  }
  if (TexturelessKind(result, s)) return;
  SetPointer(result, FramePointer(s, frame));
}

}  // namespace bw

// Takes a plain index instead of a script value, so no argument reader runs and a missing sprite
// meets the report below first.
void bw::Direct_sprite_get_texture(RValue& result, int32_t sprite, int32_t frame) {
  const CSprite* s = bw::Sprite_Get(sprite);
  if (s == nullptr) {
    bw::Runtime_ReportError("%s", bw::kNoSprite);
    return;
  }
  bw::TexturelessKind(result, s);
  // Runs for vector and skeleton sprites too, replacing the -1 that TexturelessKind put in the
  // result.
  bw::SetPointer(result, bw::FramePointer(s, frame));
}

namespace bw {

void Draw_SpriteInfoBuiltinsRegister() {
  // The last number is the argument count. The functions read their arguments without looking at
  // argc, so it must cover the highest index they use.
  Function_Add("sprite_get_info", F_sprite_get_info, 1);
  Function_Add("sprite_get_uvs", F_sprite_get_uvs, 2);
  Function_Add("sprite_get_texture", F_sprite_get_texture, 2);
}

}  // namespace bw
