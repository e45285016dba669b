/*
 * Calls the sprite script functions through the fixture's Run and RunQuiet and checks what comes
 * back: the value, the reported error and the console text. Run is used where the error matters,
 * RunQuiet where the same bad call should report nothing and just give its failure value. The
 * tests share the sprite table with sprite 0 filled in, and some also set up a room, a window or
 * runtime hooks that they must undo. Image requests finish later, so those tests step the loader
 * or the async queue before they look at frames and events.
 */
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <chrono>
#include <memory>
#include <thread>

#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/image_decode.h"
#include "runner/async/async_request.h"
#include "runner/io/job_manager.h"
#include "platform/monotonic_clock.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/sprite/sprite_image_requests.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/async/async_map_test_support.h"
#include "tests/fixtures/runner/async/http_test_server.h"
#include "runner/value/memory/runtime_hooks.h"
#include "platform/sdl_window.h"
#include "runner/graphics/surface_table.h"
#include "runner/value/objects/array_access.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_builtins_files.h"
#include "runner/sprite/sprite_builtins_textures.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/base/instance.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"
#include "runner/base/room.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_mask.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sequence/sequence_model.h"

namespace bw::sprite_test {

// Sprite 0 is the only entry after SetUp, so the next sprite made gets index 1. Many expected
// indices, names and error texts below rest on that, and adding a sprite here would shift them.
class SpriteBuiltins : public SpriteTest {
 protected:
  // Sprite 0: a 16 × 8 bitmap sprite of 3 frames with a known geometry.
  void SetUp() override {
    SpriteTest::SetUp();
    // Some tests attach a sequence to a sprite, so the sequence table is reset on both sides of
    // the test.
    Sequence_TableReset();
    // Pixel words hold alpha in the top byte, then blue, green and red, so the frames are opaque
    // red, green and blue. A distinct colour per frame lets later tests tell which frame a pixel
    // came from.
    BitmapSprite(16, 8, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
    CSprite* s = Sprite_Get(0);
    // The origin, box edges and size mostly differ from one another, so a getter that reads the
    // wrong field gives a wrong number.
    s->xOrigin = 4;
    s->yOrigin = 5;
    s->bboxMode = 2;
    const float box[4] = {1.5f, 2, 14, 7};
    std::copy(box, box + 4, s->bbox);
  }
  void TearDown() override {
    Sequence_TableReset();
    SpriteTest::TearDown();
  }
  // A plain record of the given kind in slot `index`.
  CSprite* KindSprite(int32_t index, int32_t kind) {
    // The table is handed a raw pointer while kept_ owns the record. Fixture members are destroyed
    // after TearDown, so the record outlives the base's clean-up of the table.
    kept_.push_back(std::make_unique<CSprite>());
    CSprite* s = kept_.back().get();
    // Going by the errors the tests expect, kind 2 answers as a skeleton sprite and kinds 1 and 3
    // as vector sprites.
    s->kind = kind;
    s->width = s->height = 4;
    s->frameCount = 1;
    Sprite_TablePut(index, s);
    return s;
  }
  std::vector<std::unique_ptr<CSprite>> kept_;
};

// Getters on a present sprite, and on a missing one by each reading form: strict reports the
// bad reference, unranged and silent do not; every getter then answers its missing value.
TEST_F(SpriteBuiltins, GettersAnswerPresentAndMissingSpritesByTheirReadingForm) {
  // present is the value expected for sprite 0. strict tells whether a missing index must report
  // an error through Run or pass without one.
  struct Row {
    BuiltinRoutine fn;
    double present;
    bool strict;
  };
  const Row rows[] = {
      {F_sprite_get_number, 3, false},      {F_sprite_get_width, 16, false},
      {F_sprite_get_height, 8, true},       {F_sprite_get_xoffset, 4, true},
      {F_sprite_get_yoffset, 5, true},      {F_sprite_get_bbox_mode, 2, true},
      {F_sprite_get_bbox_left, 1.5, true},  {F_sprite_get_bbox_top, 2, true},
      {F_sprite_get_bbox_right, 14, true},  {F_sprite_get_bbox_bottom, 7, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Run(row.fn, {SpriteRef(0)}).real(), row.present);
    // Index 7 lies beyond a table of one sprite, which is where the "max is 1" in the expected
    // text comes from.
    const Outcome missing = Run(row.fn, {Real(7)});
    if (row.strict) {
      EXPECT_NE(missing.error.find("invalid reference to (sprite) - requested 7 max is 1"),
                std::string::npos)
          << missing.error;
      // With reporting off, a strict getter gives the same -1 that the other getters give without
      // an error.
      EXPECT_EQ(RunQuiet(row.fn, {Real(7)}).real(), -1.0);
    } else {
      EXPECT_EQ(missing.error, "<none>");
      EXPECT_EQ(missing.real(), -1.0);
    }
  }
  EXPECT_EQ(TakeText(Run(F_sprite_get_name, {Real(0)})), "__newsprite0");
  Outcome name = Run(F_sprite_get_name, {Real(9)});
  EXPECT_EQ(name.error, "<none>");
  EXPECT_EQ(TakeText(std::move(name)), "<undefined>");
  EXPECT_EQ(Run(F_sprite_exists, {Real(0)}).real(), 1.0);
  const Outcome exists = Run(F_sprite_exists, {Real(9)});
  EXPECT_EQ(exists.error, "<none>");
  EXPECT_EQ(exists.real(), 0.0);
  // An undefined argument is not an error for the existence check either, unlike the strict
  // getters' missing index.
  EXPECT_EQ(Run(F_sprite_exists, {Undefined()}).error, "<none>");
}

// Three instances cover the cases: one active with sprite 0, one active with another sprite, and
// one deactivated with sprite 0. The setters must mark the first and the last and leave the middle
// one alone.
TEST_F(SpriteBuiltins, OffsetAndBoxSettersMarkTheRoomsInstancesOfTheSprite) {
  CRoom room;
  g_currentRoom = &room;
  auto shows = std::make_unique<CInstance>(0.f, 0.f, 100001, -1, false);
  auto other = std::make_unique<CInstance>(0.f, 0.f, 100002, -1, false);
  shows->spriteIndex = 0;
  other->spriteIndex = 1;
  auto resting = std::make_unique<CInstance>(0.f, 0.f, 100003, -1, false);
  resting->spriteIndex = 0;
  // The dirty bit is cleared by hand on all three instances, so a bit found set after the call was
  // set by the call.
  resting->instanceFlags &= ~INSTANCE_BBOX_DIRTY;
  room.firstActive = shows.get();
  shows->roomNext = other.get();
  room.firstDeactivated = resting.get();
  shows->instanceFlags &= ~INSTANCE_BBOX_DIRTY;
  other->instanceFlags &= ~INSTANCE_BBOX_DIRTY;

  // A negative origin is kept as it is, while 9.7 loses its fraction and becomes 9.
  Run(F_sprite_set_offset, {Real(0), Real(-3), Real(9.7)});
  EXPECT_EQ(Sprite_Get(0)->xOrigin, -3);
  EXPECT_EQ(Sprite_Get(0)->yOrigin, 9);
  EXPECT_TRUE(shows->HasFlag(INSTANCE_BBOX_DIRTY));
  EXPECT_TRUE(resting->HasFlag(INSTANCE_BBOX_DIRTY));
  EXPECT_FALSE(other->HasFlag(INSTANCE_BBOX_DIRTY));

  // The box is stored as given, edges not reordered.
  Run(F_sprite_set_bbox, {Real(0), Real(10), Real(6), Real(2), Real(1)});
  const CSprite* s = Sprite_Get(0);
  EXPECT_EQ(s->bbox[0], 10);
  EXPECT_EQ(s->bbox[1], 6);
  EXPECT_EQ(s->bbox[2], 2);
  EXPECT_EQ(s->bbox[3], 1);

  Run(F_sprite_set_bbox_mode, {Real(0), Real(1)});
  EXPECT_EQ(s->bboxMode, 1);
  // Locals are destroyed in reverse order, so the instances go before the room. Unlinking them
  // leaves the room without pointers to freed instances.
  room.firstActive = nullptr;
  room.firstDeactivated = nullptr;
}

// Runs from accepted calls on a bitmap sprite to refused and accepted ones on a skeleton sprite.
// After the sprite and the mask flag the arguments are box mode, left, top, right, bottom, kind
// and tolerance. The kind argument is not the number stored: 1 is stored as 0, 0 as 1 and 4 as 3.
TEST_F(SpriteBuiltins, CollisionMaskOrdersTheBoxAndRefusesKindsBySpriteKind) {
  Run(F_sprite_collision_mask, {Real(0), Real(0), Real(2), Real(10), Real(20), Real(0), Real(5),
                                Real(1), Real(0)});
  const CSprite* s = Sprite_Get(0);
  // A manual rectangle is kept inside the 16 x 8 image.
  EXPECT_EQ(s->bbox[0], 0);
  // The call gave top 20 and bottom 5. They are swapped to 5 and 20, and 20 is then cut to 7, the
  // last row of an 8-pixel image. Left 10 and right 0 are swapped in the same way and already fit.
  EXPECT_EQ(s->bbox[1], 5);
  EXPECT_EQ(s->bbox[2], 10);
  EXPECT_EQ(s->bbox[3], 7);
  EXPECT_EQ(s->collisionKind, 0);
  EXPECT_FALSE(s->hasRuntimeMasks);

  // Precise: a per-pixel mask.
  Run(F_sprite_collision_mask, {Real(0), Real(1), Real(1), Real(0), Real(0), Real(0), Real(0),
                                Real(0), Real(0)});
  EXPECT_EQ(s->collisionKind, 1);
  ASSERT_TRUE(s->hasRuntimeMasks);
  // The sprite has three frames, and with the second argument set to 1 each gets a mask of its
  // own.
  EXPECT_EQ(s->runtimeMaskCount, 3);
  EXPECT_EQ(s->runtimeMasks[0].byteSize, 2 * 8);  // the full-image box: 8 rows of 2 bytes

  EXPECT_EQ(Run(F_sprite_collision_mask, {Real(0), Real(0), Real(1), Real(0), Real(0), Real(0),
                                          Real(0), Real(4), Real(0)})
                .error,
            "sprite_collision_mask: kind cannot be bboxkind_spine for bitmap sprites");

  CSprite* skeleton = KindSprite(1, 2);
  // Set to a value that none of the calls below passes, so the later check can tell whether a
  // refused call wrote anything.
  skeleton->bboxMode = 2;
  const char* modeText =
      "sprite_collision_mask: bboxmode must be bboxmode_fullimage or bboxmode_manual for Spine sprites";
  const char* kindText =
      "sprite_collision_mask: kind must be bboxkind_rectangular or bboxkind_spine for Spine sprites";
  // The same bad box mode is given twice. The quiet call must refuse it without an error, and the
  // next call must name the box mode as the reason.
  EXPECT_EQ(RunQuiet(F_sprite_collision_mask, {Real(1), Real(0), Real(0), Real(1), Real(1),
                                               Real(2), Real(2), Real(1), Real(0)})
                .error,
            "<none>");
  EXPECT_EQ(Run(F_sprite_collision_mask, {Real(1), Real(0), Real(0), Real(1), Real(1), Real(2),
                                          Real(2), Real(1), Real(0)})
                .error,
            modeText);
  EXPECT_EQ(Run(F_sprite_collision_mask, {Real(1), Real(0), Real(1), Real(1), Real(1), Real(2),
                                          Real(2), Real(2), Real(0)})
                .error,
            kindText);
  // Both refusals came before any write: the mode is still 2, and the left edge is still 0
  // although the calls passed 1.
  EXPECT_EQ(skeleton->bboxMode, 2);
  EXPECT_EQ(skeleton->bbox[0], 0);
  Run(F_sprite_collision_mask, {Real(1), Real(0), Real(1), Real(1), Real(1), Real(3), Real(3),
                                Real(4), Real(0)});
  EXPECT_EQ(skeleton->bboxMode, 1);
  EXPECT_EQ(skeleton->collisionKind, 3);
  // The direct mode setter refuses mode 0 for a skeleton sprite as well, and the mode 1 set by the
  // accepted call stays.
  EXPECT_EQ(Run(F_sprite_set_bbox_mode, {Real(1), Real(0)}).error,
            "sprite_set_bbox_mode: bboxmode_automatic cannot be set on Spine sprites (except via "
            "the IDE)");
  EXPECT_EQ(skeleton->bboxMode, 1);

  KindSprite(2, 1);
  EXPECT_EQ(Run(F_sprite_collision_mask, {Real(2), Real(0), Real(1), Real(0), Real(0), Real(0),
                                          Real(0), Real(1), Real(0)})
                .error,
            "sprite_collision_mask: not supported for this sprite type");
}

// The sprite's own speed is used until a sequence is attached. From then on the getter and the
// setter both work on the sequence's playback speed and speed type.
TEST_F(SpriteBuiltins, SpeedFollowsTheAttachedSequenceAndMissingSpritesGoToTheConsole) {
  Run(F_sprite_set_speed, {Real(0), Real(12.5), Real(1)});
  EXPECT_EQ(Run(F_sprite_get_speed, {Real(0)}).real(), 12.5);
  EXPECT_EQ(Run(F_sprite_get_speed_type, {Real(0)}).real(), 1.0);

  CSequence* seq = Sequence_Create();
  seq->playbackSpeed = 24;
  seq->playbackSpeedType = 0;
  Sprite_Get(0)->sequence = seq;
  // The sprite's own 12.5 is still stored, so getting 24 shows that the sequence is asked first.
  EXPECT_EQ(Run(F_sprite_get_speed, {Real(0)}).real(), 24.0);
  Run(F_sprite_set_speed, {Real(0), Real(3), Real(1)});
  EXPECT_EQ(seq->playbackSpeed, 3.0f);
  EXPECT_EQ(seq->playbackSpeedType, 1);
  // Detached so that the sprite holds no pointer to the sequence when TearDown resets the sequence
  // table.
  Sprite_Get(0)->sequence = nullptr;

  // Speed getters differ from the strict ones above: a missing sprite leaves a console line, and
  // the value is -1.
  const Outcome missing = RunQuiet(F_sprite_get_speed, {Real(6)});
  EXPECT_EQ(missing.real(), -1.0);
  EXPECT_EQ(missing.console, "Sprite id 6 not found\n");
}

TEST_F(SpriteBuiltins, NineSliceSettingsAreAttachedOnceAndReadThroughTheirProperties) {
  EXPECT_EQ(Run(F_sprite_get_nineslice, {}).error,
            "Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
  const Outcome first = Run(F_sprite_get_nineslice, {Real(0)});
  ASSERT_EQ(first.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(first.value.obj->objectKind, OBJECT_KIND_NINESLICE);
  // The first call made the settings object and attached it. A second call must give that very
  // object, or changes made through the first one would be lost to the sprite.
  EXPECT_EQ(Run(F_sprite_get_nineslice, {Real(0)}).value.obj, first.value.obj);

  auto* n = static_cast<CNineSliceData*>(first.value.obj);
  EXPECT_FALSE(Sprite_Get(0)->NineSliceEnabled());
  RValue on = Real(1);
  // Writes through the accessor in the prototype, as a script assignment would. The native field
  // and the sprite's own test must both see the change.
  RValue_AssignOrSetProperty(n->prototype->FindMapSlot(Variable_GetOrAddId("enabled")), &on, n,
                            ARRAY_INDEX_NONE);
  EXPECT_TRUE(n->enabled);
  EXPECT_TRUE(Sprite_Get(0)->NineSliceEnabled());
  // These fields are changed directly in the object, so the reads below show that a property takes
  // its value from the field at the time it is read.
  n->left = 3;
  n->tileModes[4] = 2;
  const RValue* left = n->GetVarSlotForRead(Variable_GetOrAddId("left"));
  EXPECT_EQ(left->real, 3.0);
  const RValue* modes = n->GetVarSlotForRead(Variable_GetOrAddId("tilemode"));
  ASSERT_EQ(modes->Kind(), KIND_ARRAY);
  // There are five tile modes, and the array keeps their order, so element 4 is the 2 stored
  // above.
  EXPECT_EQ(modes->arr->length, 5);
  EXPECT_EQ(modes->arr->elements[4].real, 2.0);

  // -1 removes; a made struct attaches; anything else only prints.
  Run(F_sprite_set_nineslice, {Real(0), Real(-1)});
  EXPECT_EQ(Sprite_Get(0)->nineSlice, nullptr);
  const Outcome made = Run(F_sprite_nineslice_create, {});
  ASSERT_EQ(made.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(made.value.obj->objectKind, OBJECT_KIND_NINESLICE);
  const Outcome set = Run(F_sprite_set_nineslice, {Real(0), made.value});
  // The setter gives -1 on success as well, so its result says nothing about whether the object
  // was attached. That is why the sprite is checked next.
  EXPECT_EQ(set.real(), -1.0);
  EXPECT_EQ(Sprite_Get(0)->nineSlice, made.value.obj);
  EXPECT_EQ(Run(F_sprite_set_nineslice, {Real(0), Real(4)}).console,
            "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
  // A wrong second argument leaves the attached object in place. Only -1 takes it off.
  EXPECT_EQ(Sprite_Get(0)->nineSlice, made.value.obj);
  EXPECT_EQ(Run(F_sprite_set_nineslice, {Real(0)}).error,
            "Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
}

TEST_F(SpriteBuiltins, TpeChecksItsSecondArgumentAndAlwaysGivesZero) {
  // The text "0" would convert to a number, yet it is refused: the check is on the argument's
  // type. Arguments are counted from 0 in the message, so argument 1 is the second.
  const Outcome text = Run(F_sprite_get_tpe, {Real(0), String("0")});
  EXPECT_EQ(text.error, "Unknown Function argument 1 should be a Real!");
  EXPECT_EQ(text.real(), 0.0);
  const Outcome number = Run(F_sprite_get_tpe, {Real(0), Real(0)});
  EXPECT_EQ(number.error, "<none>");
  EXPECT_EQ(number.real(), 0.0);
  EXPECT_EQ(Run(F_sprite_set_cache_size, {Real(0), Real(1)}).real(), 0.0);
}

// Goes through the functions that copy frames between sprites, then their refusals, then deletion.
// Later steps use sprites made by earlier ones, so the order matters: the duplicate is index 1 and
// the small sprite comes after it.
TEST_F(SpriteBuiltins, DuplicateAssignMergeAndDeleteWorkOnCopiesOfTheFrames) {
  const Outcome dup = Run(F_sprite_duplicate, {Real(0)});
  EXPECT_EQ(dup.refType(), 0x1000001u);
  ASSERT_EQ(dup.refIndex(), 1);
  const CSprite* copy = Sprite_Get(1);
  EXPECT_EQ(copy->frameCount, 3);
  EXPECT_STREQ(copy->name, "__newsprite1");
  EXPECT_EQ(copy->bitmaps[2]->Row(0)[0], 0xFFFF0000u);
  Sprite_Get(0)->bitmaps[2]->Row(0)[0] = 0;  // the copy has frames of its own
  EXPECT_EQ(copy->bitmaps[2]->Row(0)[0], 0xFFFF0000u);
  // Textures are not shared either, so freeing or changing one sprite's texture leaves the other's
  // alone.
  EXPECT_NE(copy->textures[0], Sprite_Get(0)->textures[0]);

  const int32_t small = BitmapSprite(2, 2, {0xFF123456});
  // Merging appends: the one frame already there and three from sprite 0 make four. The 16 x 8
  // source frames are brought to 2 x 2.
  Run(F_sprite_merge, {Real(small), Real(0)});
  const CSprite* merged = Sprite_Get(small);
  EXPECT_EQ(merged->frameCount, 4);
  EXPECT_EQ(merged->bitmaps[3]->width, 2);  // source frames take the destination's size

  // Assigning replaces rather than appends, so the four frames become three and the size follows
  // the source. The record is reused, which is why merged can still be read here.
  Run(F_sprite_assign, {Real(small), Real(1)});
  EXPECT_EQ(merged->frameCount, 3);
  EXPECT_EQ(merged->width, 16);

  // Refusals, first that applies.
  KindSprite(10, 1);
  KindSprite(11, 2);
  struct Row {
    BuiltinRoutine fn;
    double to, from;
    const char* text;
  };
  const Row rows[] = {
      {F_sprite_assign, 0, 12, "Cannot assign to or from non-existing sprite"},
      {F_sprite_assign, 10, 0, "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite"},
      {F_sprite_assign, 0, 10, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite"},
      {F_sprite_assign, 11, 0, "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
      {F_sprite_merge, 0, 11, "sprite_merge: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
      {F_sprite_merge, 12, 0, "Cannot merge to or from non-existing sprite"},
  };
  // Each refusal is first tried with reporting off, missing sprites included, and must pass
  // without an error. The loop after this one checks the texts.
  for (const Row& row : rows)
    EXPECT_EQ(RunQuiet(row.fn, {Real(row.to), Real(row.from)}).error, "<none>");
  for (const Row& row : rows) {
    if (row.to == 12 || row.from == 12) continue;  // the strict reader reports those first
    EXPECT_EQ(Run(row.fn, {Real(row.to), Real(row.from)}).error, row.text);
  }
  EXPECT_EQ(Run(F_sprite_duplicate, {Real(10)}).error,
            "sprite_duplicate: not supported for vector sprites");
  EXPECT_EQ(Run(F_sprite_duplicate, {Real(11)}).error,
            "sprite_duplicate: not supported for skeleton based sprites");

  EXPECT_EQ(Run(F_sprite_delete, {Real(1)}).real(), 1.0);
  EXPECT_FALSE(Sprite_Exists(1));
  // Deleting also takes the name out of the lookup, so a stale name does not lead to an empty
  // slot.
  EXPECT_EQ(Sprite_FindByName("__newsprite1"), -1);
  EXPECT_EQ(RunQuiet(F_sprite_delete, {Real(1)}).real(), -1.0);
  // A failed duplicate still gives a reference, with index -1, so callers test the index.
  EXPECT_EQ(RunQuiet(F_sprite_duplicate, {Real(1)}).refIndex(), -1);
}

TEST_F(SpriteBuiltins, AlphaComesFromTheSourcesBrightness) {
  // The source has two frames, black then white, against three in sprite 0. Frame 2 therefore
  // takes source frame 2 % 2 = 0, the black one, and becomes transparent.
  const int32_t shade = BitmapSprite(16, 8, {0xFF000000, 0xFFFFFFFF});
  Run(F_sprite_set_alpha_from_sprite, {Real(0), Real(shade)});
  const CSprite* s = Sprite_Get(0);
  // Only the top byte changes. The red stays in the pixel although it can no longer be seen.
  EXPECT_EQ(s->bitmaps[0]->Row(0)[0], 0x000000FFu);  // black source: alpha 0
  EXPECT_EQ(s->bitmaps[1]->Row(0)[0], 0xFF00FF00u);  // white source: alpha kept
  EXPECT_EQ(s->bitmaps[2]->Row(0)[0], 0x00FF0000u);  // frames wrap over the source's

  CSprite* packed = KindSprite(5, 0);
  packed->frameCount = 1;
  packed->fromGameData = true;
  // Its frame lies on a page of the game data file: an entry the sprite does not own.
  static const TexturePageEntry onPage{};
  // The entry and the array are static so that they still exist when the record is torn down,
  // which happens after the test body has returned.
  static const TexturePageEntry* pageFrames[1] = {&onPage};
  packed->frames = pageFrames;
  EXPECT_EQ(Run(F_sprite_set_alpha_from_sprite, {Real(5), Real(0)}).error,
            "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
  EXPECT_EQ(Run(F_sprite_set_alpha_from_sprite, {Real(0), Real(5)}).error,
            "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
  KindSprite(6, 3);
  EXPECT_EQ(Run(F_sprite_set_alpha_from_sprite, {Real(6), Real(0)}).error,
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is "
            "a vector sprite");
}

// Writes a 2-frame strip (8 × 4, frames 4 × 4) with libpng: frame 0 red, frame 1 half
// transparent blue.
void WriteStripPng(const std::string& path) {
  // Four bytes for each of 8 x 4 pixels, 128 in all, with rows packed one after another.
  std::vector<uint8_t> rgba(8 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // For x = 4, y = 1 the offset is (8 + 4) * 4 = 48, the first pixel of frame 1 in the second
      // row.
      uint8_t* p = &rgba[(y * 8 + x) * 4];
      if (x < 4) {
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
      } else {
        p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 128;
      }
    }
  png_image image;
  // The simplified libpng interface wants the structure zeroed and its version set before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 4;
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng work it out from the width and format, which fits rows without
  // padding. A failed ASSERT leaves just this helper, and the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
}

TEST_F(SpriteBuiltins, AddLoadsAStripFromThePngAndReplaceReportsSuccessAsIndexOne) {
  WriteStripPng(root_ + "game/strip.png");
  // The second argument is the number of frames the strip is cut into: 8 pixels over 2 frames
  // gives a width of 4. The last two arguments are the origin.
  const Outcome added = Run(F_sprite_add, {String("strip.png"), Real(2), Real(0), Real(0),
                                           Real(1), Real(2)});
  EXPECT_EQ(added.refType(), 0x1000001u);
  const CSprite* s = Sprite_Get(added.refIndex());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 4);
  EXPECT_EQ(s->height, 4);
  EXPECT_EQ(s->frameCount, 2);
  EXPECT_EQ(s->xOrigin, 1);
  EXPECT_EQ(s->yOrigin, 2);
  EXPECT_EQ(s->bitmaps[0]->Row(3)[3], 0xFF0000FFu);
  // The file's blue 255 lands in the third byte and its alpha 128 becomes 0x80 in the top byte,
  // which checks both the channel order and that partial alpha survives loading.
  EXPECT_EQ(s->bitmaps[1]->Row(0)[0], 0x80FF0000u);

  EXPECT_EQ(Run(F_sprite_add, {String("absent.png"), Real(1), Real(0), Real(0), Real(0), Real(0)})
                .refIndex(),
            -1);

  const Outcome replaced = Run(F_sprite_replace, {Real(0), String("strip.png"), Real(1), Real(0),
                                                  Real(0), Real(0), Real(0)});
  // The index field carries a result code here, not a sprite: 1 for replaced, 0 when the file
  // could not be loaded, -1 when the sprite does not exist. Sprite 0 is the target, so 1 cannot be
  // mistaken for its index.
  EXPECT_EQ(replaced.refIndex(), 1);
  EXPECT_EQ(Sprite_Get(0)->width, 8);
  EXPECT_EQ(Run(F_sprite_replace, {Real(0), String("absent.png"), Real(1), Real(0), Real(0),
                                   Real(0), Real(0)})
                .refIndex(),
            0);
  EXPECT_EQ(RunQuiet(F_sprite_replace, {Real(40), String("strip.png"), Real(1), Real(0), Real(0),
                                        Real(0), Real(0)})
                .refIndex(),
            -1);
  // Removing the background keys out the bottom-left pixel's colour.
  const Outcome keyed = Run(F_sprite_add, {String("strip.png"), Real(1), Real(1), Real(0),
                                           Real(0), Real(0)});
  // The bottom-left pixel is red, so the red half turns transparent. The blue half comes out fully
  // opaque although the file gave it alpha 128: with removal on, alpha depends on the key colour.
  EXPECT_EQ(Sprite_Get(keyed.refIndex())->bitmaps[0]->Row(0)[0] >> 24, 0u);
  EXPECT_EQ(Sprite_Get(keyed.refIndex())->bitmaps[0]->Row(0)[4] >> 24, 0xFFu);
}

CBitmap32 ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  CBitmap32 out;
  // EXPECT is used because ASSERT needs a function that returns nothing. After a failed decode the
  // caller goes on with whatever the bitmap holds.
  EXPECT_TRUE(Graphics_ImageDecode(bytes.data(), bytes.size(), &out)) << path;
  return out;
}

// sprite_add_ext gives the new sprite at once and fills it through a sprite image request: the
// file is read and decoded on workers, the loading manager's step builds the frames and posts the
// image-loaded event (subtype 60) with the outcome: 0 built, -2 the sprite was deleted first,
// -3 no such file, -5 not an image.
TEST_F(SpriteBuiltins, AddExtLoadsThroughTheLoadingManagerAndPostsTheImageLoadedEvent) {
  // Reading and decoding happen on job workers, so these have to be running before the first
  // request is made.
  EnsureJobWorkers();
  WriteStripPng(root_ + "game/strip.png");
  std::ofstream(root_ + "game/bad.png") << "not an image";
  auto take = &TakeImageLoadedEvents;
  auto settle = &SettleImageRequests;
  // Events left from earlier work are thrown away, so the counts below cover this test's requests
  // alone.
  take();
  const Outcome added = Run(F_sprite_add_ext, {String("strip.png"), Real(2), Real(3), Real(4), Real(0)});
  const int32_t index = added.refIndex();
  ASSERT_GE(index, 1);
  EXPECT_EQ(Sprite_Get(index)->frameCount, 0) << "empty until the request is built";
  EXPECT_STREQ(Sprite_GetName(index), ("__newsprite" + std::to_string(index)).c_str());
  // Frames and the event appear only after the requests have been settled, so this must come
  // before the checks on either.
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(Sprite_Get(index)->frameCount, 2);
  EXPECT_EQ(Sprite_Get(index)->width, 4);
  EXPECT_EQ(Sprite_Get(index)->xOrigin, 3);
  std::vector<ImageLoadedEvent> events = take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, index);
  EXPECT_EQ(events[0].status, 0.0);
  // A local file reports 200 too, so an event handler can test the HTTP status the same way for
  // files and web addresses.
  EXPECT_EQ(events[0].httpStatus, 200.0);

  // A missing file is found during the call itself, so its event is there without settling. The
  // event's id is -1 because no sprite is left to name.
  const int32_t before = Sprite_TableSize();
  EXPECT_EQ(Run(F_sprite_add_ext, {String("absent.png"), Real(1), Real(0), Real(0), Real(0)}).refIndex(), -1);
  EXPECT_EQ(Sprite_TableSize(), before) << "the slot is taken back";
  events = take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status, -3.0);
  EXPECT_EQ(events[0].id, -1.0);

  // This file exists, so the call succeeds and gives an index. The content is found to be no image
  // only when it is decoded, and the event then names the sprite.
  const int32_t bad = Run(F_sprite_add_ext, {String("bad.png"), Real(1), Real(0), Real(0), Real(0)}).refIndex();
  EXPECT_GE(bad, 0);
  EXPECT_EQ(settle(), 0);
  events = take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status, -5.0);
  EXPECT_EQ(events[0].id, bad);

  // Deleting the sprite while its request waits ends it with the sprite-deleted status.
  const int32_t doomed = Run(F_sprite_add_ext, {String("strip.png"), Real(2), Real(0), Real(0), Real(0)}).refIndex();
  ASSERT_GE(doomed, 0);
  EXPECT_TRUE(Sprite_Delete(doomed));
  EXPECT_EQ(settle(), 0);
  events = take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status, -2.0);
  // The slot stays empty after the request ends, so a late image does not bring a deleted sprite
  // back.
  EXPECT_EQ(Sprite_Get(doomed), nullptr);

  // A web response: a failed one ends the request with its HTTP status, a good body is decoded.
  std::ifstream in(root_ + "game/strip.png", std::ios::binary);
  const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  // The response is built by hand and passed to the handler, so no server is needed. The failed
  // case carries no body, and the good one carries the strip written above.
  for (const int32_t status : {404, 200}) {
    const int32_t web = Sprite_AddNew();
    auto* request = new SpriteImageRequest("http://example.invalid/strip.png", web, 2, 0, 0, false);
    Graphics_TextureLoaderGet()->ProcessImageRequest(request, true);
    auto* response = new HTTP_REQ_CONTEXT("http://example.invalid/strip.png", 0, nullptr, nullptr, nullptr, true);
    response->m_HttpStatus = status;
    if (status == 200) {
      response->m_pData = static_cast<uint8_t*>(std::malloc(png.size()));
      std::memcpy(response->m_pData, png.data(), png.size());
      response->m_Received = static_cast<int32_t>(png.size());
    }
    int32_t map = 0;
    // The handler takes the id by pointer, so it is copied into a local of the type it expects.
    int32_t id = request->id;
    EXPECT_EQ(Sprite_OnHttpImageRequest(response, &id, &map), -1) << "the manager posts the event";
    EXPECT_EQ(settle(), 0);
    events = take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].httpStatus, status);
    // An HTTP failure has a status of its own, -4, apart from the missing file's -3 and the
    // undecodable file's -5.
    EXPECT_EQ(events[0].status, status == 200 ? 0.0 : -4.0);
    EXPECT_EQ(Sprite_Get(web)->frameCount, status == 200 ? 2 : 0);
  }
}

TEST_F(SpriteBuiltins, SaveAndSaveStripWriteFramesThatReadBackTheSame) {
  Run(F_sprite_save, {Real(0), Real(1), String("frame.png")});
  // Saved files go to the sandbox's save folder, not to the game folder from which the other tests
  // load their images.
  const CBitmap32 frame = ReadPng(Io_FileSandboxSaveFolder() + "frame.png");
  EXPECT_EQ(frame.width, 16);
  EXPECT_EQ(frame.height, 8);
  EXPECT_EQ(frame.pixels, Sprite_Get(0)->bitmaps[1]->pixels);

  Run(F_sprite_save_strip, {Real(0), String("strip.png")});
  const CBitmap32 strip = ReadPng(Io_FileSandboxSaveFolder() + "strip.png");
  // Three frames of 16 pixels stand side by side, 48 in all. Column 16 is the first of the green
  // frame, and column 47 in row 7 is the last pixel of the blue one.
  EXPECT_EQ(strip.width, 48);
  EXPECT_EQ(strip.height, 8);
  EXPECT_EQ(strip.Row(7)[47], 0xFFFF0000u);
  EXPECT_EQ(strip.Row(0)[16], 0xFF00FF00u);

  // A frame without bitmap data: a console line and no file.
  CSprite* packed = KindSprite(3, 0);
  packed->frameCount = 1;
  EXPECT_EQ(Run(F_sprite_save, {Real(3), Real(0), String("none.png")}).console,
            "sprite_save() failed - no bitmap data available\n");
  EXPECT_EQ(Run(F_sprite_save_strip, {Real(3), String("none.png")}).console,
            "sprite_save_strip() failed - Missing bitmap data\n");
  // Neither failed call may leave a file behind, not even an empty one.
  EXPECT_FALSE(LoadSave_SaveFileExists("none.png"));
  KindSprite(4, 1);
  EXPECT_EQ(Run(F_sprite_save, {Real(4), Real(0), String("v.png")}).error,
            "sprite_save: not supported for vector sprites");
}

TEST_F(SpriteBuiltins, SurfaceSpritesNeedAPositiveSize) {
  RValue surface;
  surface.flags = 0;
  Value_InitRef(&surface, 0x8000004, 0);
  // The width is 0 and the height 10, so one bad side is enough for refusal. The table still holds
  // one sprite afterwards, so no slot was used up.
  const Outcome none = Run(F_sprite_create_from_surface, {surface, Real(0), Real(0), Real(0),
                                                          Real(10), Real(0), Real(0), Real(0),
                                                          Real(0)});
  EXPECT_EQ(none.refIndex(), -1);
  EXPECT_EQ(Sprite_TableSize(), 1);
  // A surface that cannot be read back still leaves the new, empty sprite.
  const Outcome made = Run(F_sprite_create_from_surface, {surface, Real(0), Real(0), Real(4),
                                                          Real(4), Real(0), Real(0), Real(0),
                                                          Real(0)});
  EXPECT_EQ(made.refIndex(), 1);
  EXPECT_TRUE(Sprite_Exists(1));

  // Sprite 1 was left without frames by the call above, and adding to such a sprite is refused.
  EXPECT_EQ(Run(F_sprite_add_from_surface, {Real(1), surface, Real(0), Real(0), Real(4), Real(4),
                                            Real(0), Real(0)})
                .error,
            "sprite_add_from_surface() requires the destination sprite to have been duplicated");
}

TEST_F(SpriteBuiltins, SurfacePixelsBecomeTheNewSpritesFrame) {
  // A 3 × 2 surface; the sprite takes its 2 × 2 region from x = 1.
  const uint32_t words[6] = {0xFF000001, 0xFF000002, 0xFF000003,
                             0xFF000004, 0xFF000005, 0xFF000006};
  std::string error;
  ASSERT_TRUE(Window_Create(16, 16, "surface", &error)) << error;  // surfaces live on the device
  // The third argument asks for surface id 7, and the result confirms that this id was given. The
  // reference built below uses the same number.
  ASSERT_EQ(Surface_Create(3, 2, 7, 6), 7);
  ASSERT_TRUE(Graphics_SurfaceWritePixels(7, false, reinterpret_cast<const uint8_t*>(words), sizeof words));
  RValue surface;
  surface.flags = 0;
  Value_InitRef(&surface, 0x8000004, 7);
  const Outcome made = Run(F_sprite_create_from_surface, {surface, Real(1), Real(0), Real(2),
                                                          Real(2), Real(0), Real(0), Real(0),
                                                          Real(0)});
  // Cleaned up before the checks, because a failed ASSERT returns at once and would leave the
  // surface and the window to the next test. The sprite's bitmap lives in memory and can still be
  // read.
  Surface_FreeAll();
  Window_Destroy();
  ASSERT_EQ(made.refIndex(), 1);
  const CSprite* s = Sprite_Get(1);
  ASSERT_EQ(s->bitmapCount, 1);
  EXPECT_EQ(s->width, 2);
  EXPECT_EQ(s->height, 2);
  // The region skips column 0: words 2 and 3 come from the first row, 5 and 6 from the second.
  EXPECT_EQ(s->bitmaps[0]->pixels, (std::vector<uint32_t>{0xFF000002, 0xFF000003, 0xFF000005, 0xFF000006}));
}

TEST_F(SpriteBuiltins, SurfaceRegionsWholeOrOverhangingKeepTheSurfacesPixels) {
  // The whole surface is read straight into the sprite; a region reaching past the surface reads
  // transparent black there. With the background removed (smooth or not) the frame is what the
  // bitmap path makes of the same pixels.
  const std::vector<uint32_t> words = {0xFF000001, 0x80000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000001};
  // One region to read and the pixels expected from the surface. For cases with removal these are
  // the input to the reference conversion, not the final frame.
  struct Case {
    int x, y, w, h, removeBackground, smooth;
    std::vector<uint32_t> pixels;  // as read, before any removal
  };
  // In the region at 2, 1 just its top-left pixel lies on the surface, the last of the six words,
  // so the other three are 0. The region at -1, 0 starts one column too early and gives 0, then
  // the first word. The half-transparent second word shows that alpha is read unchanged.
  const Case cases[] = {
      {0, 0, 3, 2, 0, 0, words},
      {2, 1, 2, 2, 0, 0, {0xFF000001, 0, 0, 0}},
      {-1, 0, 2, 1, 0, 0, {0, 0xFF000001}},
      {0, 0, 3, 2, 1, 0, words},
      {0, 0, 3, 2, 1, 1, words},
      {1, 0, 3, 2, 1, 0, {0x80000002, 0xFF000003, 0, 0xFF000005, 0xFF000001, 0}},
  };
  std::string error;
  ASSERT_TRUE(Window_Create(16, 16, "surface", &error)) << error;
  ASSERT_EQ(Surface_Create(3, 2, 7, 6), 7);
  ASSERT_TRUE(Graphics_SurfaceWritePixels(7, false, reinterpret_cast<const uint8_t*>(words.data()), 24));
  std::vector<int32_t> made;
  // Every sprite is made while the window is open and checked after it is gone, so a failed check
  // cannot leave the device open.
  for (const Case& c : cases) {
    RValue surface;
    surface.flags = 0;
    Value_InitRef(&surface, 0x8000004, 7);
    made.push_back(Run(F_sprite_create_from_surface, {surface, Real(c.x), Real(c.y), Real(c.w), Real(c.h),
                                                      Real(c.removeBackground), Real(c.smooth), Real(0), Real(0)})
                       .refIndex());
  }
  Surface_FreeAll();
  Window_Destroy();
  for (size_t i = 0; i < made.size(); ++i) {
    const CSprite* s = Sprite_Get(made[i]);
    ASSERT_NE(s, nullptr) << i;
    ASSERT_EQ(s->bitmapCount, 1) << i;
    EXPECT_EQ(s->width, cases[i].w) << i;
    // The sprite's transparent flag follows the removal argument, whatever the region was.
    EXPECT_EQ(s->transparent, cases[i].removeBackground != 0) << i;
    if (cases[i].removeBackground == 0) {
      EXPECT_EQ(s->bitmaps[0]->pixels, cases[i].pixels) << i;
      continue;
    }
    // Builds the reference frame from the same pixels through a TBitmap, as the bitmap path does,
    // and compares it whole. A change to the removal rules must therefore reach both paths.
    CBitmap32 read(cases[i].w, cases[i].h);
    read.pixels = cases[i].pixels;
    std::unique_ptr<TBitmap> bitmap(read.ToTBitmap());
    EXPECT_EQ(s->bitmaps[0]->pixels, CBitmap32::CreateFromBitmap(bitmap.get(), true, cases[i].smooth != 0).pixels) << i;
  }
}

TEST_F(SpriteBuiltins, PrefetchAndFlushWorkOnEachFramesTexture) {
  const CSprite* s = Sprite_Get(0);
  TextureGroup group;
  group.name = "Default";
  // A copy of the texture handles, used for the group and for the checks before and after the
  // flush.
  const std::vector<int32_t> textures(s->textures, s->textures + s->textureCount);
  group.textures = textures;
  Graphics_TextureGroupsAdd(group);
  // Ties the textures to the group added just above, which is group 0. Without this the check on
  // the group's fetched state would have nothing to follow.
  for (int32_t t : textures) GR_Texture_GetEntry(t)->textureGroup = 0;
  EXPECT_EQ(Run(F_sprite_prefetch, {Real(0)}).real(), 0.0);
  // This is the bit the test watches: set on each frame's texture after the prefetch and clear
  // again after the flush.
  for (int32_t t : textures) EXPECT_TRUE(GR_Texture_GetEntry(t)->texture->flags & 0x80u);
  EXPECT_TRUE(Graphics_TextureGroupsAt(0)->fetched);  // the group's status was refreshed

  // Counted before the call, because the flush must end the pending vertex batch once for the
  // sprite, not once for each of its three textures.
  const int32_t batches = Graphics_VertexBatchFlushCount();
  EXPECT_EQ(Run(F_sprite_flush, {Real(0)}).real(), 0.0);
  for (int32_t t : textures) EXPECT_FALSE(GR_Texture_GetEntry(t)->texture->flags & 0x80u);
  EXPECT_EQ(Graphics_VertexBatchFlushCount(), batches + 1);

  // A missing sprite gives 0 and an unsupported kind gives -1. Both leave a console line and no
  // script error is expected.
  const Outcome missing = RunQuiet(F_sprite_prefetch, {Real(9)});
  EXPECT_EQ(missing.real(), 0.0);
  EXPECT_EQ(missing.console, "sprite_prefetch: Sprite id 9 not found\n");
  KindSprite(1, 1);
  const Outcome vector = Run(F_sprite_flush, {Real(1)});
  EXPECT_EQ(vector.real(), -1.0);
  EXPECT_EQ(vector.console, "sprite_flush: not supported for vector sprites (sprite id 1)\n");
}

// The list function handles its entries in order and ends with -1 at the skeleton sprite, whose
// second atlas page has no texture. Entries before it keep their effect, and those after it are
// not touched.
TEST_F(SpriteBuiltins, MultiFormsStopAfterASkeletonSprite) {
  const int32_t b = BitmapSprite(2, 2, {0xFFFFFFFF});
  CSprite* skel = KindSprite(5, 2);
  // Two atlas pages: the first draws from sprite 0's first texture, the second has none.
  std::string atlas = skeleton_test::kAtlas;
  atlas += "\nsecond.png\nsize: 8,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
  SkeletonSpriteData* data =  // the sprite owns it
      skeleton_test::Load(Sprite_Get(0)->textures[0], skeleton_test::kJson, atlas).release();
  ASSERT_EQ(data->GetAtlasPageCount(), 2);
  auto* second = static_cast<SkeletonPageRecord*>(data->atlas->pages[1]->rendererObject);
  // A texture of -1 marks the page as having none, which brings out the console line expected
  // below.
  second->texture = -1;
  skel->skeleton = data;
  // [0, skeleton, b]: 0 and the skeleton's atlas are fetched, b is not.
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, 3);
  RValue_InitReal(&array->elements[0], 0);
  RValue_InitReal(&array->elements[1], 5);
  RValue_InitReal(&array->elements[2], b);
  RValue list;
  list.flags = 0;
  list.kind = KIND_ARRAY;
  list.arr = array;
  // The last sprite's texture must stay unfetched, which is the sign that the walk stopped early.
  const int32_t bTexture = Sprite_Get(b)->textures[0];
  const Outcome out = Run(F_sprite_prefetch_multi, {list});
  EXPECT_EQ(out.real(), -1.0);
  EXPECT_EQ(out.console,
            "sprite_prefetch_multi: spine sprite atlas texture not valid (sprite id 5)\n");
  // Looks at the second frame's texture on purpose. The first is also the skeleton's atlas page,
  // so finding it fetched would not show that sprite 0 itself was handled.
  EXPECT_TRUE(GR_Texture_GetEntry(Sprite_Get(0)->textures[1])->texture->flags & 0x80u);
  EXPECT_FALSE(GR_Texture_GetEntry(bTexture)->texture->flags & 0x80u);

  EXPECT_EQ(Run(F_sprite_flush_multi, {Real(3)}).console,
            "sprite_flush_multi: parameter should be array of sprite indices\n");
}

}  // namespace bw::sprite_test

namespace bw::sprite_test {

// Global because the dispatch hook is a plain function pointer and its lambda can capture nothing.
// The value -99 stands for no event yet and is put back before each case.
double g_loadedStatus = -99;
double g_loadedId = -99;

// A web address: the sprite exists, empty, at once; its frames come with the response, and the
// image-loaded event reports it. A response that is no image leaves the sprite empty.
TEST_F(SpriteBuiltins, AddFromAWebAddressFillsTheSpriteWhenTheResponseArrives) {
  bw::testing_io::HttpTestServer server;
  ASSERT_TRUE(server.Running());
  // The hook is shared by the whole runtime, so the old one is kept and put back at the end.
  auto saved = Value_RuntimeHooks().asyncDispatchToInstances;
  Value_RuntimeHooks().asyncDispatchToInstances = [](int32_t subtype) {
    if (subtype != 60) return;
    bw::testing_io::MapNumber(Async_GetLoadMap(), "status", &g_loadedStatus);
    bw::testing_io::MapNumber(Async_GetLoadMap(), "id", &g_loadedId);
  };
  struct Case {
    const char* path;
    int32_t frames;
    // The 404 and the non-image body both report status 0 here, unlike sprite_add_ext, whose event
    // carries an error status. The frame count is what tells failure from success.
    double status;
  } cases[] = {{"/red.png", 2, 0}, {"/bytes?n=10", 0, 0}, {"/status?code=404", 0, 0}};
  for (const Case& c : cases) {
    g_loadedStatus = g_loadedId = -99;
    const Outcome added =
        Run(F_sprite_add, {String(server.Url(c.path).c_str()), Real(2), Real(0), Real(0), Real(1), Real(1)});
    const int32_t index = added.refIndex();
    ASSERT_GE(index, 1) << c.path;
    // Until the response comes the sprite has a width of 1, and it keeps that width when no image
    // arrives.
    EXPECT_EQ(Sprite_Get(index)->width, 1);  // empty until the response
    // Pumps the async queue until the event has set the id. At 500 turns of 2 milliseconds it
    // waits about a second before giving up, and the id check then fails.
    for (int i = 0; i < 500 && g_loadedId == -99; ++i) {
      Async_ProcessRequests();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(g_loadedId, index) << c.path;
    EXPECT_EQ(g_loadedStatus, c.status) << c.path;
    EXPECT_EQ(Sprite_Get(index)->frameCount, c.frames) << c.path;
    // The loaded image is cut into two frames, each 2 pixels wide.
    EXPECT_EQ(Sprite_Get(index)->width, c.frames == 2 ? 2 : 1) << c.path;
  }
  Value_RuntimeHooks().asyncDispatchToInstances = saved;
}

}  // namespace bw::sprite_test
