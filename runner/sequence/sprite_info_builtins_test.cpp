// sprite_get_info, sprite_get_uvs and sprite_get_texture: the info struct's members, the UV
// values of a frame on its page, and texture handles that the texture built-ins accept.

#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/draw/sprite_info_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/draw/texture_builtins.h"
#include "runner/base/instance.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw::sprite_draw_test {
namespace sprite_info_cases {

// Calls the sprite and texture built-ins as plain functions on sprites built by the fixture, and
// compares the script values that come back. Numbers are wrapped as script values, passed through
// one calling helper, and the result is read either as a list of reals or by looking up struct
// members by name. Those lookups give pointers into the result, so a test releases an array or
// struct only after its last read. The sprites differ in where their image data lives (a shared
// page, their own textures, a skeleton, a sequence), because that decides which members and values
// are expected.
class SpriteInfo : public SpriteDrawTest {
 protected:
  static RValue N(double v) {
    RValue r;
    r.flags = 0;
    RValue_InitReal(&r, v);
    return r;
  }
  // The result starts as undefined, so a built-in that returns without writing it reads as
  // undefined. `args` is taken by value, which keeps the argument array alive and writable for the
  // whole call. The caller owns what comes back and releases it when it is an array or struct.
  static RValue CallWith(BuiltinRoutine fn, CInstance* self, std::vector<RValue> args) {
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    fn(result, self, nullptr, static_cast<int>(args.size()), args.data());
    return result;
  }
  // A value that is not an array gives an empty list, so a wrong kind shows up as a failed
  // comparison instead of a read through `arr`. The elements' own kinds are not checked.
  static std::vector<double> Reals(const RValue& v) {
    std::vector<double> out;
    if (v.Kind() != KIND_ARRAY) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
    return out;
  }
  // Null means the struct has no such member, which differs from a member that holds undefined.
  // `s` must already be known to be an object, since `obj` is read unchecked.
  static const RValue* Member(const RValue& s, const char* name) {
    return VxObjectBase::FindSlotByName(s.obj, name);
  }
};

TEST_F(SpriteInfo, UvsOfAFrameOnItsPage) {
  const int32_t page = Texture(1024, 1024, Solid(1024, 1024, kWhite));
  // Frames 0 and 3 are the same and differ from 1 and 2, so an index that was clamped to the last
  // frame instead of wrapped would give other UVs.
  CSprite* s = PageSprite(64, 32, 0, 0, page,
                          {{0, 0, 64, 32, 0, 0, 64, 32}, {512, 256, 64, 32, 0, 0, 64, 32},
                           {0, 0, 16, 16, 4, 2, 16, 16}, {0, 0, 64, 32, 0, 0, 64, 32}});
  struct Case {
    double frame;
    std::vector<double> uvs;
  };
  // For frame 1 the edges are 512/1024 = 0.5 and 256/1024 = 0.25, then (512+64)/1024 = 0.5625 and
  // (256+32)/1024 = 0.28125. Frame 2 ends in its trim offset 4, 2 and the share of the sprite it
  // covers, 16/64 = 0.25 and 16/32 = 0.5. These are exact binary fractions, so comparing with
  // equality is sound.
  const Case cases[] = {
      {1, {0.5, 0.25, 0.5625, 0.28125, 0, 0, 1, 1}},
      {5, {0.5, 0.25, 0.5625, 0.28125, 0, 0, 1, 1}},  // 5 modulo 4
      {2, {0, 0, 0.015625, 0.015625, 4, 2, 0.25, 0.5}},  // trimmed to 16 x 16 inside 64 x 32
  };
  for (const Case& c : cases) {
    RValue r = CallWith(F_sprite_get_uvs, nullptr, {N(s->index), N(c.frame)});
    EXPECT_EQ(Reals(r), c.uvs) << c.frame;
    RValue_ReleaseIfRef(&r);
  }
  // -1 is the calling instance's current frame.
  auto* inst = new CInstance(0, 0, 420001, -1, false);
  // The fraction is dropped: 1.7 must select frame 1. Rounding would select frame 2, whose UVs
  // start at 0, 0.
  inst->imageIndex = 1.7f;
  RValue r = CallWith(F_sprite_get_uvs, inst, {N(s->index), N(-1)});
  EXPECT_EQ(Reals(r), (std::vector<double>{0.5, 0.25, 0.5625, 0.28125, 0, 0, 1, 1}));
  RValue_ReleaseIfRef(&r);
  // Frames of their own textures have no region on a page.
  CSprite* own = TextureSprite(4, 4, 0, 0, {Solid(4, 4, kRed)});
  r = CallWith(F_sprite_get_uvs, nullptr, {N(own->index), N(0)});
  EXPECT_EQ(Reals(r), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
  RValue_ReleaseIfRef(&r);
}

TEST_F(SpriteInfo, KindsWithoutTexturesAreReported) {
  // Only `kind` is changed on these sprites and no vector or skeleton data is attached, so the
  // reports have to follow from the kind alone.
  CSprite* vector = NewSprite(8, 8, 0, 0);
  vector->kind = SpriteKind::Vector;
  CSprite* skeleton = NewSprite(8, 8, 0, 0);
  skeleton->kind = SpriteKind::Skeleton;
  EXPECT_EQ(ErrorOf([&] { CallWith(F_sprite_get_uvs, nullptr, {N(skeleton->index), N(0)}); }),
            "sprite_get_uvs: not supported for vector sprites");
  EXPECT_EQ(ErrorOf([&] { CallWith(F_sprite_get_texture, nullptr, {N(vector->index), N(0)}); }),
            "sprite_get_texture: not supported for vector sprites");
  EXPECT_EQ(ErrorOf([&] { CallWith(F_sprite_get_texture, nullptr, {N(skeleton->index), N(0)}); }),
            "sprite_get_texture: not supported for skeleton based sprites");
  {
    // With errors suppressed the report returns to the built-in, which makes its fallback result
    // visible: the real -1, not a pointer.
    ErrorSuppressionScope quiet;
    RValue r = CallWith(F_sprite_get_texture, nullptr, {N(vector->index), N(0)});
    EXPECT_EQ(r.Kind(), uint32_t(KIND_REAL));
    EXPECT_EQ(r.real, -1.0);
    // The direct form still hands out the pointer once the report returns.
    Direct_sprite_get_texture(r, skeleton->index, 0);
    EXPECT_EQ(r.Kind(), uint32_t(KIND_PTR));
  }
  // The result value lives inside the lambda because only the error text is compared.
  EXPECT_EQ(ErrorOf([&] {
              RValue r;
              r.flags = 0;
              Value_InitUndefined(&r);
              Direct_sprite_get_texture(r, 9999, 0);
            }),
            "Trying to get texture from non-existing sprite.");
}

// The pointer is the frame's page entry (or its own texture index), and the texture built-ins
// take it as such.
TEST_F(SpriteInfo, TextureHandlesWorkWithTheTextureBuiltins) {
  // The page is not square, so dividing by the wrong side would show: 64/256 = 0.25 and 96/256 =
  // 0.375 across, 32/128 = 0.25 down.
  const int32_t page = Texture(256, 128, Solid(256, 128, kWhite));
  CSprite* s = PageSprite(32, 32, 0, 0, page, {{64, 0, 32, 32, 0, 0, 32, 32}});
  // The sprite has one frame, so index 3 wraps to 0 and the handle must be the entry of frame 0.
  RValue t = CallWith(F_sprite_get_texture, nullptr, {N(s->index), N(3)});
  ASSERT_EQ(t.Kind(), uint32_t(KIND_PTR));
  EXPECT_EQ(t.ptr, s->frames[0]);
  RValue uvs = CallWith(F_texture_get_uvs, nullptr, {t});
  EXPECT_EQ(Reals(uvs), (std::vector<double>{0.25, 0, 0.375, 0.25, 0, 0, 1, 1}));
  RValue_ReleaseIfRef(&uvs);
  RValue direct;
  direct.flags = 0;
  Value_InitUndefined(&direct);
  Direct_sprite_get_texture(direct, s->index, 0);
  EXPECT_EQ(direct.ptr, t.ptr);
  CSprite* own = TextureSprite(4, 4, 0, 0, {Solid(4, 4, kRed)});
  RValue index = CallWith(F_sprite_get_texture, nullptr, {N(own->index), N(0)});
  ASSERT_EQ(index.Kind(), uint32_t(KIND_PTR));
  // Here the pointer's bits are the texture index itself, not an address, so it must be compared
  // as an integer and not dereferenced.
  EXPECT_EQ(reinterpret_cast<intptr_t>(index.ptr), own->textures[0]);
  RValue width = CallWith(F_texture_get_width, nullptr, {index});
  // The texture is 4 pixels wide yet the answer is 1, so the width is not a pixel count.
  EXPECT_EQ(width.real, 1.0);
}

TEST_F(SpriteInfo, InfoDescribesABitmapSprite) {
  const int32_t page = Texture(64, 64, Solid(64, 64, kWhite));
  CSprite* s = PageSprite(16, 8, 3, 2, page,
                          {{0, 0, 16, 8, 0, 0, 16, 8}, {16, 0, 16, 8, 0, 0, 16, 8},
                           {32, 0, 12, 6, 2, 1, 12, 6}});
  // This one field feeds two members: the value 2 must read back as `use_mask` 0 and
  // `rotated_bounds` 1.
  s->collisionKind = 2;
  s->maskCount = 3;
  RValue info = CallWith(F_sprite_get_info, nullptr, {N(s->index)});
  ASSERT_EQ(info.Kind(), uint32_t(KIND_OBJECT));
  EXPECT_EQ(Member(info, "width")->real, 16);
  EXPECT_EQ(Member(info, "xoffset")->real, 3);
  EXPECT_EQ(Member(info, "transparent")->Kind(), uint32_t(KIND_BOOL));
  EXPECT_EQ(Member(info, "num_subimages")->real, 3);
  EXPECT_EQ(Member(info, "frame_speed")->real, 30);
  EXPECT_EQ(Member(info, "use_mask")->real, 0);
  EXPECT_EQ(Member(info, "rotated_bounds")->real, 1);
  EXPECT_EQ(Member(info, "num_masks")->real, 3);
  EXPECT_EQ(Text(*Member(info, "name")), std::string(s->name));
  const RValue* frames = Member(info, "frames");
  ASSERT_EQ(frames->Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(frames->arr->length, 3);
  // The third frame is the trimmed one, so its crop width 12 and the sprite's full width 16 can be
  // told apart.
  const RValue& third = frames->arr->elements[2];
  EXPECT_EQ(Member(third, "x")->real, 32);
  EXPECT_EQ(Member(third, "x_offset")->real, 2);
  EXPECT_EQ(Member(third, "crop_width")->real, 12);
  EXPECT_EQ(Member(third, "original_width")->real, 16);
  EXPECT_EQ(Member(third, "texture")->real, page);
  // `bones` is missing altogether from a bitmap sprite's struct, while the next three members
  // exist and hold undefined. Reading their kind goes through the pointer, so they have to be
  // present.
  EXPECT_EQ(Member(info, "bones"), nullptr);
  EXPECT_EQ(Member(info, "nineslice")->Kind(), uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(Member(info, "messages")->Kind(), uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(Member(info, "frame_info")->Kind(), uint32_t(KIND_UNDEFINED));
  RValue_ReleaseIfRef(&info);
}

// A sequence's message store with no keyframes gives the real 0; a sprite-frames track lists its
// keyframes.
TEST_F(SpriteInfo, InfoReadsTheSpritesSequence) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kRed, kGreen});
  CSequence* seq = Sequence_Create();
  seq->playbackSpeed = 12;
  // An empty store is not the same as no sequence: it gives the real 0, where a sprite without a
  // sequence gives undefined.
  seq->messageEventKeyframes = new CKeyFrameStore<CStringTrackKey>();
  // 13 is the sprite-frames track type. The track, the keyframe and the key must all be created
  // with it, and the cast to `CSpriteFramesTrackKey` below relies on that.
  CSequenceBaseTrack* track = Sequence_TrackCreate(13);
  ASSERT_NE(track, nullptr);
  seq->AddTrack(track);
  KeyframeBase* kf = Sequence_KeyframeCreate(13);
  ASSERT_NE(kf, nullptr);
  kf->frame = 2;
  kf->length = 3;
  auto* key = static_cast<CSpriteFramesTrackKey*>(Sequence_TrackKeyCreate(13));
  ASSERT_NE(key, nullptr);
  key->imageIndex = 1;
  kf->channelMap.Insert(0, key);
  track->store->keyframes.push_back(kf);
  s->sequence = seq;
  RValue info = CallWith(F_sprite_get_info, nullptr, {N(s->index)});
  // The speed now comes from the sequence's `playbackSpeed`; the bitmap sprite without a sequence
  // reports 30.
  EXPECT_EQ(Member(info, "frame_speed")->real, 12);
  EXPECT_EQ(Member(info, "messages")->Kind(), uint32_t(KIND_REAL));
  EXPECT_EQ(Member(info, "messages")->real, 0);
  const RValue* frames = Member(info, "frame_info");
  ASSERT_EQ(frames->Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(frames->arr->length, 1);
  EXPECT_EQ(Member(frames->arr->elements[0], "frame")->real, 2);
  EXPECT_EQ(Member(frames->arr->elements[0], "duration")->real, 3);
  EXPECT_EQ(Member(frames->arr->elements[0], "image_index")->real, 1);
  s->sequence = nullptr;
  RValue_ReleaseIfRef(&info);
}

// Skeleton members follow the data's order; a slot lists every skin's attachment names once,
// sorted; the root bone has no parent.
TEST_F(SpriteInfo, InfoDescribesASkeletonSprite) {
  CSprite* s = NewSprite(16, 16, 0, 0);
  s->kind = SpriteKind::Skeleton;
  s->frameCount = 1;
  std::unique_ptr<SkeletonSpriteData> data = skeleton_test::Load(5);
  ASSERT_TRUE(data->IsValid()) << data->GetError();
  // Ownership passes to the raw pointer in the sprite only after the data is known to be valid; if
  // the check above fails, the `unique_ptr` still frees it.
  s->skeleton = data.release();
  RValue info = CallWith(F_sprite_get_info, nullptr, {N(s->index)});
  EXPECT_EQ(Member(info, "frames"), nullptr);
  EXPECT_EQ(Member(info, "num_atlas")->real, 1);
  // The 5 given to `Load` comes back as the single atlas texture.
  EXPECT_EQ(Reals(*Member(info, "atlas_textures")), (std::vector<double>{5}));
  EXPECT_EQ(Member(info, "premultiplied")->Kind(), uint32_t(KIND_BOOL));
  const RValue* animations = Member(info, "animation_names");
  ASSERT_EQ(animations->Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(animations->arr->length, 3);
  EXPECT_EQ(Text(animations->arr->elements[0]), "walk");
  const RValue* skins = Member(info, "skin_names");
  ASSERT_EQ(skins->arr->length, 2);
  EXPECT_EQ(Text(skins->arr->elements[1]), "alt");
  const RValue* bones = Member(info, "bones");
  ASSERT_EQ(bones->arr->length, 2);
  // The root bone still has a `parent` member, holding undefined, so scripts can read it on any
  // bone here.
  EXPECT_EQ(Member(bones->arr->elements[0], "parent")->Kind(), uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(Text(*Member(bones->arr->elements[1], "parent")), "root");
  EXPECT_EQ(Member(bones->arr->elements[1], "x")->real, 20);
  const RValue* slots = Member(info, "slots");
  ASSERT_EQ(slots->arr->length, 3);
  const RValue& hand = slots->arr->elements[1];
  EXPECT_EQ(Text(*Member(hand, "bone")), "arm");
  // `dark_red` is left out of this slot entirely instead of being set to undefined.
  EXPECT_EQ(Member(hand, "dark_red"), nullptr);
  const RValue* names = Member(hand, "attachments");
  ASSERT_EQ(names->Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(names->arr->length, 3);
  EXPECT_EQ(Text(names->arr->elements[0]), "body");
  EXPECT_EQ(Text(names->arr->elements[1]), "hand");
  EXPECT_EQ(Text(names->arr->elements[2]), "ring");
  RValue_ReleaseIfRef(&info);
}

}  // namespace sprite_info_cases
}  // namespace bw::sprite_draw_test
