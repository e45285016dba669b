// The skeleton built-ins on an instance of a skeleton sprite: their results, defaults and errors.
#include "runner/sprite/skeleton_builtins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/base/game_data_view.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_scrambler.h"
#include "runner/sprite/sprite_chunk.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/skeleton_skin.h"
#include "runner/sprite/skeleton_state.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/sprite_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"
#include "runner/instance/instance_ties.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw::skeleton_builtins_test {

// Runs the skeleton built-ins by name on one instance whose sprite was written to a data file in
// memory and read back through the sprite chunk reader. The fixture opens an event world after the
// sprite set-up and closes it before the sprite tear-down, since the instance lives in that world.
// A call finds the routine in the global function table, runs it with the instance as self and
// other, and gathers value, error text and console text in one outcome. Tests check that outcome
// and then look into the instance's SkeletonState for the effect.
struct World : event_test::EventWorld {
  // gtest leaves TestBody pure virtual, so an empty one is needed before this type can be a plain
  // member of another fixture.
  void TestBody() override {}
  using EventWorld::AddEvent;
  using EventWorld::AddInstance;
  using EventWorld::AddObject;
  // gtest runs SetUp and TearDown for the running test alone, not for a fixture held as a member,
  // so the owner has to run them through this pair.
  void Open() { SetUp(); }
  void Close() { TearDown(); }
};

RValue Real(double v) {
  RValue r;
  r.flags = 0;
  RValue_InitReal(&r, v);
  return r;
}
// The string made here is handed over with the value; Call releases its arguments after the
// routine has run.
RValue Str(const char* t) {
  RValue r;
  r.flags = 0;
  RValue_InitString(&r, t);
  return r;
}

class SkeletonBuiltins : public sprite_test::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // The position tests count on this speed: at 30 frames a second the one-second "walk" has 30
    // frames.
    Base_FrameSetSpeed(30);
    world_.Open();
    // The skeleton sprite comes from a game data file written by the data writer, as a game
    // ships it, so every test here runs on what the sprite chunk reader made of it.
    datawin::SpriteRecordDesc desc;
    desc.name = "sBones";
    // Kind 2 is what the reader turns into SpriteKind::Skeleton, which the assertion after loading
    // confirms.
    desc.kind = 2;
    desc.speedType = 1;
    desc.skeleton.format = 1;
    desc.skeleton.json = skeleton_test::kJson;
    desc.skeleton.atlas = skeleton_test::kAtlas;
    // The writer takes the scrambling as a function pointer, so the runner's own routine shapes
    // the bytes its reader is then given.
    desc.skeleton.scramble = &Sprite_SkeletonScramble;
    desc.skeleton.textureIndex = -1;
    desc.skeleton.pageWidth = desc.skeleton.pageHeight = 32;
    datawin::Writer writer;
    datawin::WriteSpriteChunk(writer, {desc});
    file_ = writer.Finish();
    uint32_t body = 0, length = 0;
    ASSERT_TRUE(datawin::FindWrittenChunk(file_, "SPRT", &body, &length));
    // The view covers the whole file, with body and length marking where the SPRT chunk lies in
    // it.
    Sprite_LoadChunk(ChunkView(file_.data(), static_cast<uint32_t>(file_.size()), body, length,
                               "SPRT"));
    sprite_ = Sprite_FindByName("sBones");
    CSprite* s = Sprite_Get(sprite_);
    // A failed assertion here ends SetUp, and gtest then skips the test body but still runs
    // TearDown, so inst_ may still be null there.
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->kind, SpriteKind::Skeleton);
    ASSERT_TRUE(s->skeleton != nullptr && s->skeleton->IsValid());
    // A bitmap sprite for the cases that must refuse anything but a skeleton, and as a picture for
    // new attachments.
    plain_ = BitmapSprite(2, 2, {0xFFFFFFFF});
    inst_ = world_.AddInstance(world_.AddObject(0));
    Instance_SetSpriteIndex(inst_, sprite_);
    // The function table is global and outlives a test, so one known name tells whether the group
    // has been registered already in this run.
    if (FindFunction("skeleton_animation_set") == nullptr) Sprite_SkeletonBuiltinsRegister();
  }
  void TearDown() override {
    world_.Close();
    // The game speed was set through a global function, so it has to be undone before another test
    // runs in the same process.
    FrameClock::Reset();
    SpriteTest::TearDown();
  }
  // A linear search for an exact, case-sensitive match that gives null for a name that is not
  // registered.
  static const BuiltinFunctionEntry* FindFunction(const char* name) {
    for (int32_t i = 0; i < g_builtinFunctions.count; ++i)
      if (std::strcmp(g_builtinFunctions.entries[i].name, name) == 0)
        return &g_builtinFunctions.entries[i];
    return nullptr;
  }
  // Calls the built-in by name with self as the instance.
  sprite_test::Outcome Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    // The routine is called straight from its table entry and the argument count is not compared
    // with argc. That is why skeleton_skin_get, registered with 2, can be called with none below.
    const BuiltinFunctionEntry* e = FindFunction(name);
    // ASSERT_NE needs a function returning void, so a missing name is recorded here and the
    // undefined outcome returned further down.
    EXPECT_NE(e, nullptr) << name;
    sprite_test::Outcome out;
    out.value.flags = 0;
    // A routine that writes no result leaves undefined here, which a test can tell from an answer
    // of 0.
    Value_InitUndefined(&out.value);
    if (e == nullptr) return out;
    CInstance* me = self != nullptr ? self : inst_;
    CurrentBuiltinScope current(e);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    out.error = code_test::ReportedError([&] {
      e->routine(out.value, me, me, static_cast<int>(args.size()), args.data());
    });
    // Standard output comes first and standard error after it, whatever order they were written
    // in, so tests search this text for a message and do not compare all of it.
    out.console = ::testing::internal::GetCapturedStdout();
    out.console += ::testing::internal::GetCapturedStderr();
    // The vector holds the caller's references, not new ones: a string or array passed in is spent
    // by the call and must not be passed again.
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    return out;
  }
  SkeletonState* State() { return Sprite_InstanceGetSkeletonInstance(inst_); }

  World world_;
  // Held for the whole test, so a pointer into the file's bytes taken while loading would stay
  // valid.
  std::vector<uint8_t> file_;
  int32_t sprite_ = -1, plain_ = -1;
  CInstance* inst_ = nullptr;
};

TEST_F(SkeletonBuiltins, EveryNameIsRegisteredWithItsArgumentCount) {
  // A selection of names with counts from 0 to 11. A missing one stops the test, because the entry
  // is read right after.
  const struct {
    const char* name;
    int argc;
  } table[] = {{"skeleton_animation_set", 1},       {"skeleton_animation_get", 0},
               {"skeleton_animation_get_ext", 1},   {"skeleton_skin_get", 2},
               {"skeleton_attachment_create_color", 10},
               {"skeleton_slot_color_get", 1},      {"skeleton_find_slot", 3},
               {"draw_skeleton", 11},                {"draw_skeleton_collision", 9},
               {"draw_skeleton_instance", 4}};
  for (const auto& t : table) {
    const BuiltinFunctionEntry* e = FindFunction(t.name);
    ASSERT_NE(e, nullptr) << t.name;
    EXPECT_EQ(e->argc, t.argc) << t.name;
  }
}

TEST_F(SkeletonBuiltins, AnimationSetWithAnUnknownNameResetsTheImageIndex) {
  // Any value but 0 would do; it shows that the built-in itself clears the index.
  inst_->imageIndex = 7;
  sprite_test::Outcome out = Call("skeleton_animation_set", {Str("nothing")});
  // The answer is 1 although the name is unknown, so a script cannot tell a miss from it; the
  // animation already playing stays.
  EXPECT_EQ(out.real(), 1.0);
  EXPECT_EQ(inst_->imageIndex, 0.0f);
  EXPECT_EQ(TakeText(Call("skeleton_animation_get", {})), "walk");
  Call("skeleton_animation_set_ext", {Str("run"), Real(1)});
  EXPECT_EQ(TakeText(Call("skeleton_animation_get_ext", {Real(1)})), "run");
  // A track index far past any use is refused instead of growing the track table to it.
  EXPECT_EQ(Call("skeleton_animation_set_ext", {Str("run"), Real(2000000000)}).real(), 1.0);
  // Tracks 0 and 1 exist, the second made by the "run" call above. The refused call answered 1 as
  // well, so this count is what proves the refusal.
  EXPECT_EQ(State()->animationState->TrackCount(), 2);
}

TEST_F(SkeletonBuiltins, PositionsConvertThroughTheTrackFrames) {
  // "walk" lasts a second: 30 frames at the game speed.
  State()->animationState->GetCurrent(0)->trackTime = 29.7f / 30;
  // Image index, state frame and track time are all put at the same moment, so the answer does not
  // hang on which of them is read.
  inst_->imageIndex = 29.7f;
  State()->frame = 29.7f;
  // The part frame is dropped: 29.7 gives frame 29, so 29/30 of a second.
  EXPECT_NEAR(Call("skeleton_animation_get_position", {Real(0)}).real(), 29.0 / 30, 1e-6);
  Call("skeleton_animation_set_position", {Real(0), Real(1.25)});
  // 1.25 seconds are 37.5 frames; less one round of 30 that is 7.5, cut to frame 7.
  EXPECT_NEAR(State()->animationState->GetCurrent(0)->trackTime, 7.0 / 30, 1e-5);
  Call("skeleton_animation_set_position", {Real(0), Real(-0.25)});
  // -0.25 seconds are -7.5 frames, which wrap to 22.5 and give frame 22. Cutting towards zero
  // before wrapping would give -7 and so 23.
  EXPECT_NEAR(State()->animationState->GetCurrent(0)->trackTime, 22.0 / 30, 1e-5);
  EXPECT_EQ(Call("skeleton_animation_get_frames", {Str("walk")}).real(), 30.0);
  EXPECT_EQ(Call("skeleton_animation_get_duration", {Str("run")}).real(), 1.0);
}

TEST_F(SkeletonBuiltins, SpriteListsCheckTheSpriteAndTheList) {
  const int32_t list = DsList_Create();
  // The animation list answers -1 even on success, while skeleton_slot_data below answers 1; the
  // filled list is the real sign.
  EXPECT_EQ(Call("skeleton_animation_list", {SpriteRef(sprite_), Real(list)}).real(), -1.0);
  EXPECT_EQ(DsList_Get(list)->Size(), 3);
  // The expected prefix is not always the name called: skeleton_slot_data reports as
  // skeleton_slot_map.
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"skeleton_animation_list", "skeleton_animation_list: Sprite is not a Skeleton"},
      {"skeleton_skin_list", "skeleton_skin_list: Sprite is not a Skeleton"},
      {"skeleton_slot_data", "skeleton_slot_map: Sprite is not a Skeleton"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Call(c.name, {SpriteRef(plain_), Real(list)}).error, c.error) << c.name;
  // The sprite is good here and the list is not, so the text comes from the data structures and
  // carries no built-in's name.
  EXPECT_EQ(Call("skeleton_bone_list", {SpriteRef(sprite_), Real(999)}).error,
            "Data structure with index does not exist.");
  // The list already holds three animation names. Left in place, they would satisfy the size check
  // below even if no slot were added.
  DsList_Clear(list);
  EXPECT_EQ(Call("skeleton_slot_data", {SpriteRef(sprite_), Real(list)}).real(), 1.0);
  EXPECT_EQ(DsList_Get(list)->Size(), 3);
}

TEST_F(SkeletonBuiltins, SkinCreateChecksItsArrayAndSkinSetTakesObjects) {
  EXPECT_EQ(Call("skeleton_skin_create", {Str("x"), Real(3)}).error,
            "skeleton_skin_create argument 2 incorrect type (number) expecting an Array");
  // An array holding "alt" and a number; each call takes (and releases) an array of its own.
  auto list = [] {
    // The array comes back inside an RValue of kind array. Call releases it, which is why the two
    // calls below cannot share one.
    ScriptArray* array = ScriptArray_Create();
    Value_ScriptArrayResize(array, 2);
    RValue_InitString(&array->elements[0], "alt");
    RValue_InitReal(&array->elements[1], 4);
    RValue v;
    v.flags = 0;
    v.kind = KIND_ARRAY;
    v.arr = array;
    return v;
  };
  // Elements are counted from 0, so the number in second place is reported as element 1.
  EXPECT_EQ(Call("skeleton_skin_create", {Str("bad"), list()}).error,
            "skeleton_skin_create argument 2 [array element 1] incorrect type (number) expecting "
            "a String");
  {
    // Past the report the element is left out and the skin still made.
    ErrorSuppressionScope quiet;
    sprite_test::Outcome made = Call("skeleton_skin_create", {Str("bad"), list()});
    EXPECT_EQ(made.value.Kind(), static_cast<uint32_t>(KIND_OBJECT));
  }
  RValue again;
  again.flags = 0;
  again.kind = KIND_ARRAY;
  ScriptArray* names = ScriptArray_Create();
  Value_ScriptArrayResize(names, 1);
  RValue_InitString(&names->elements[0], "alt");
  again.arr = names;
  sprite_test::Outcome made = Call("skeleton_skin_create", {Str("mine"), again});
  ASSERT_EQ(made.value.Kind(), static_cast<uint32_t>(KIND_OBJECT));
  auto* skin = static_cast<CSkeletonSkin*>(made.value.obj);
  // A skin object applies but answers -1; a name answers 1.
  EXPECT_EQ(Call("skeleton_skin_set", {made.value}).real(), -1.0);
  EXPECT_EQ(TakeText(Call("skeleton_skin_get", {})), "mine");
  // Applying the skin counts one use for the instance's state; choosing a skin by name gives that
  // use back, down to 0 below.
  EXPECT_EQ(skin->useCount, 1);
  EXPECT_EQ(Call("skeleton_skin_set", {Str("default")}).real(), 1.0);
  EXPECT_EQ(skin->useCount, 0);
}

TEST_F(SkeletonBuiltins, AttachmentsAndSlotColours) {
  // A number in place of the attachment name empties the slot, and the query then answers an empty
  // string.
  EXPECT_EQ(Call("skeleton_attachment_set", {Str("hand"), Real(-1)}).real(), 1.0);
  EXPECT_EQ(TakeText(Call("skeleton_attachment_get", {Str("hand")})), "");
  EXPECT_EQ(Call("skeleton_attachment_set", {Str("hand"), Str("hand")}).real(), 1.0);
  EXPECT_EQ(TakeText(Call("skeleton_attachment_get", {Str("hand")})), "hand");
  // An unknown slot answers 0xFFFFFFFF, opaque white, and raises no error.
  EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("none")}).real(), 4294967295.0);
  Call("skeleton_slot_color_set", {Str("body"), Real(0x0000FF), Real(0.5)});
  // 4278190335 is 0xFF0000FF: the colour in the low three bytes under a full top byte. The alpha
  // of 0.5 is not mixed in and has its own query.
  EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("body")}).real(), 4278190335.0);
  EXPECT_EQ(Call("skeleton_slot_alpha_get", {Str("body")}).real(), 0.5);
  // Destroying an unknown attachment is a console message and not a reported error, so the console
  // text is searched.
  sprite_test::Outcome gone = Call("skeleton_attachment_destroy", {Str("ghost")});
  EXPECT_NE(gone.console.find("skeleton_attachment_destroy: Attempted to destroy non-existant "
                              "attachment 'ghost'\n"),
            std::string::npos)
      << gone.console;
  EXPECT_EQ(Call("skeleton_attachment_create", {Str("pic"), SpriteRef(plain_), Real(0), Real(0),
                                                Real(0), Real(1), Real(1), Real(0)})
                .real(),
            1.0);
  EXPECT_TRUE(Call("skeleton_attachment_exists", {Str("pic")}).value.real != 0);
  // The same call with the skeleton sprite is turned down with -1, since the picture has to come
  // from a bitmap sprite.
  sprite_test::Outcome notBitmap =
      Call("skeleton_attachment_create", {Str("x"), SpriteRef(sprite_), Real(0), Real(0),
                                          Real(0), Real(1), Real(1), Real(0)});
  EXPECT_EQ(notBitmap.real(), -1.0);
}

TEST_F(SkeletonBuiltins, BoundsArraysAndTheirDefaults) {
  // The skeleton has one bounding polygon, so index 5 is past the end and gives the short form: a
  // count of 0 and an empty name.
  sprite_test::Outcome past = Call("skeleton_get_bounds", {Real(5)});
  ASSERT_EQ(past.value.Kind(), static_cast<uint32_t>(KIND_ARRAY));
  ASSERT_EQ(past.value.arr->length, 2);
  EXPECT_EQ(past.value.arr->elements[0].real, 0.0);
  EXPECT_STREQ(Value_StringText(&past.value.arr->elements[1]), "");
  RValue_ReleaseIfRef(&past.value);
  inst_->x = 32;
  inst_->y = 32;
  // Bounds are read from the posed skeleton, so it is placed at the instance's position first.
  State()->UpdateToFrame(0, 32, 32, 1, 1, 0, nullptr, nullptr);
  EXPECT_EQ(Call("skeleton_get_num_bounds", {}).real(), 1.0);
  sprite_test::Outcome box = Call("skeleton_get_minmax", {});
  ASSERT_EQ(box.value.arr->length, 4);
  // The box reaches 8 units to each side of 32, so it runs from 24 to 40.
  EXPECT_EQ(box.value.arr->elements[0].real, 24.0);
  EXPECT_EQ(box.value.arr->elements[3].real, 40.0);
  RValue_ReleaseIfRef(&box.value);
  sprite_test::Outcome polygon = Call("skeleton_get_bounds", {Real(0)});
  // Ten elements: the corner count 4, the polygon's name, and eight coordinates for the four
  // corners.
  ASSERT_EQ(polygon.value.arr->length, 10);
  EXPECT_EQ(polygon.value.arr->elements[0].real, 4.0);
  EXPECT_STREQ(Value_StringText(&polygon.value.arr->elements[1]), "hit");
  RValue_ReleaseIfRef(&polygon.value);
}

// Over the body and the hand overlapping: the slot drawn later comes first.
TEST_F(SkeletonBuiltins, FindSlotListsTheTopmostSlotFirst) {
  inst_->x = 32;
  inst_->y = 32;
  SkeletonState* s = State();
  s->skeleton->FindBone("arm")->data.x = 4;  // the hand over the body
  // Changing the bone's data does not move the bone by itself; going back to the setup pose copies
  // the new x into it.
  s->skeleton->FindBone("arm")->SetToSetupPose();
  const int32_t list = DsList_Create();
  Call("skeleton_find_slot", {Real(36), Real(32), Real(list)});
  CDS_List* l = DsList_Get(list);
  ASSERT_EQ(l->Size(), 3);
  EXPECT_STREQ(Value_StringText(l->GetItem(0)), "hit");
  EXPECT_STREQ(Value_StringText(l->GetItem(1)), "hand");
  EXPECT_STREQ(Value_StringText(l->GetItem(2)), "body");
}

// The image index is wrapped into the animation's frames before the search: "run" lasts one
// second, ten frames at ten frames per second, and carries the hand 10 units right.
TEST_F(SkeletonBuiltins, FindSlotsSearchesTheWrappedImageIndexAndRefusesWhatItCannotSearch) {
  CSprite* sprite = Sprite_Get(sprite_);
  sprite->speedType = 0;
  sprite->playbackSpeed = 10;
  State()->SetAnimation("run", true, nullptr);
  ASSERT_STREQ(State()->GetTrackAnimationName(0), "run");
  const int32_t list = DsList_Create();
  // Each index is brought into 0 to 10 by whole rounds of ten: 19 - 10 = 9, and -10.5 + 20 = 9.5.
  // Part frames survive.
  const struct {
    float imageIndex, frame;
  } cases[] = {{-1, 9}, {19, 9}, {4.5f, 4.5f}, {-10.5f, 9.5f}, {0, 0}};
  for (const auto& c : cases) {
    inst_->imageIndex = c.imageIndex;
    // True means that a search was made, not that a slot lies under the point.
    EXPECT_TRUE(sprite->FindSkeletonSlotsAt(inst_, 0, 0, list)) << c.imageIndex;
    EXPECT_FLOAT_EQ(State()->frame, c.frame) << c.imageIndex;
  }
  // At frame 9 the hand (4 x 4 on the arm) spans 27..31 right of the root, so 30.5 is on it.
  inst_->imageIndex = -1;
  // At frame 9 the arm has gone from 20 to 29. At frame 0 the hand would end at 22 and this point
  // would miss it, so a hit also proves the pose was brought up to date.
  ASSERT_TRUE(sprite->FindSkeletonSlotsAt(inst_, inst_->x + 30.5f, inst_->y, list));
  CDS_List* l = DsList_Get(list);
  ASSERT_EQ(l->Size(), 1);
  EXPECT_STREQ(Value_StringText(l->GetItem(0)), "hand");

  EXPECT_FALSE(sprite->FindSkeletonSlotsAt(nullptr, 0, 0, list));
  // A missing list is the data structures' own error, and no search.
  bool searched = true;
  // The flag starts as true so that the false checked below must have come from the call.
  EXPECT_EQ(code_test::ReportedError([&] {
              ErrorSuppressionScope quiet;
              searched = sprite->FindSkeletonSlotsAt(inst_, 0, 0, list + 100);
            }),
            "<none>");
  EXPECT_FALSE(searched);
  EXPECT_FALSE(Sprite_Get(plain_)->FindSkeletonSlotsAt(inst_, 0, 0, list));
  EXPECT_EQ(l->Size(), 1) << "a refused search leaves the list as it was";
}

TEST_F(SkeletonBuiltins, MixesAndBoneStatesOfTheGameDataSkeleton) {
  // The mix has to be known before the switch, because the track entry that "run" starts takes its
  // mix duration from it.
  EXPECT_EQ(Call("skeleton_animation_mix", {Str("walk"), Str("run"), Real(0.4)}).real(), 1.0);
  Call("skeleton_animation_set", {Str("walk")});
  // Walk has been shown for two frames when run takes over, so run mixes in from it.
  for (float frame : {0.0f, 1.0f, 2.0f})
    State()->UpdateToFrame(frame, 0, 0, 1, 1, 0, nullptr, nullptr);
  Call("skeleton_animation_set", {Str("run")});
  kit::TrackEntry* entry = State()->animationState->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->mixingFrom, nullptr);
  EXPECT_EQ(entry->mixingFrom->animation->name, "walk");
  EXPECT_NEAR(entry->mixDuration, 0.4f, 1e-6f);

  const int32_t map = DsMap_CreateFromTriples(0);
  EXPECT_EQ(Call("skeleton_bone_state_get", {Str("arm"), Real(map)}).real(), 1.0);
  EXPECT_EQ(DsMap_Get(map)->FindText("x")->value.real, 20.0);
  // Editing the entry in place keeps the other keys that the query wrote, so the setter has to
  // pick out x as the changed one.
  DsMap_Get(map)->FindText("x")->value.real = 25;
  EXPECT_EQ(Call("skeleton_bone_state_set", {Str("arm"), Real(map)}).real(), 1.0);
  EXPECT_EQ(State()->skeleton->FindBone("arm")->x, 25.0f);
  EXPECT_EQ(Call("skeleton_bone_state_get", {Str("none"), Real(map)}).real(), 0.0);
}

TEST_F(SkeletonBuiltins, DrawInstanceReportsMissingInstances) {
  // All eleven arguments are given so that the call gets as far as looking for the instance.
  std::vector<RValue> args = {Real(-4), Str(""), Str(""), Real(0), Real(0), Real(0),
                              Real(1),  Real(1),  Real(0),  Real(0xFFFFFF), Real(1)};
  sprite_test::Outcome out = Call("draw_skeleton_instance", args);
  // The message says skeleton_draw_instance, not the registered name, and goes to the console.
  EXPECT_NE(out.console.find("skeleton_draw_instance: could not find specified instance -4\n"),
            std::string::npos)
      << out.console;
  // Registered with four arguments: a call that passes only those draws nothing.
  EXPECT_EQ(Call("draw_skeleton_instance", {Real(inst_->id), Str(""), Str(""), Real(0)}).real(),
            -1.0);
}

}  // namespace bw::skeleton_builtins_test
