// Particle types: the table's slots and counts, the defaults and what clearing keeps, every
// setter through its built-in, bad type arguments, and the registration of the built-ins.

#include "runner/draw/particles/records/particle_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"

namespace bw::particle_types_test {

using testing_io::Invoke;
using testing_io::Num;

// The type table is shared by the whole program, so it is emptied on both sides of each test.
// Without that, the tests that expect the first type at index 0 would depend on what ran before
// them.
class ParticleTypes : public ::testing::Test {
 protected:
  void SetUp() override { PartType_FreeAll(); }
  void TearDown() override { PartType_FreeAll(); }
  // Builds the reference a script would hold, so the built-ins can be called without going through
  // part_type_create.
  static RValue TypeRef(int32_t index) {
    RValue r;
    r.flags = 0;
    Value_InitRef(&r, kHandleParticleType, index);
    return r;
  }
};

// Walks one table through filling, emptying, reuse and a full release. The order of the calls
// matters, since each expected index follows from the slots left by the calls before it.
TEST_F(ParticleTypes, SlotsAreReusedCountedAndFreed) {
  EXPECT_EQ(PartType_Create(), 0);
  EXPECT_EQ(PartType_Create(), 1);
  EXPECT_EQ(PartType_Create(), 2);
  PartType_Destroy(1);
  EXPECT_FALSE(PartType_Exists(1));
  EXPECT_EQ(PartType_Create(), 1) << "the emptied slot is reused";
  // Reusing slot 1 did not lengthen the table: four creations and one destruction leave three
  // slots.
  EXPECT_EQ(PartType_TableSize(), 3);
  PartType_Destroy(2);
  int32_t highest = 0, slots = 0;
  // Types 0 and 1 are live and slot 2 is empty, so the count is 2 and the highest live index 1,
  // while the table still has 3 slots.
  EXPECT_EQ(PartType_CountLive(&highest, &slots), 2);
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(slots, 3);
  EXPECT_EQ(PartType_Create(), 2) << "the table grows only when no slot is empty";
  // Slots 0 to 2 are all taken again, so this creation has to add a fourth.
  EXPECT_EQ(PartType_Create(), 3);
  // Freeing everything also drops the slots, unlike destroying the types one by one, which leaves
  // empty slots behind.
  PartType_FreeAll();
  EXPECT_EQ(PartType_TableSize(), 0);
  EXPECT_FALSE(PartType_Exists(0));
  EXPECT_EQ(PartType_CountLive(&highest, &slots), 0);
  // With no live type the highest index is -1, which cannot be mistaken for type 0.
  EXPECT_EQ(highest, -1);
  EXPECT_EQ(slots, 0);
  // Out of the table, or emptied: every routine does nothing.
  for (int32_t bad : {-1, 0, 7}) {
    // The table has just been freed, so 0 is as far out of it as -1 and 7. The calls pass by
    // returning quietly; the lookup at the end must give null.
    PartType_Destroy(bad);
    PartType_Clear(bad);
    Draw_PartTypeSetShape(bad, 3);
    Draw_PartTypeSetAlpha2(bad, 1, 0);
    EXPECT_EQ(Draw_PartTypeGet(bad), nullptr);
  }
}

// Checks the defaults, changes them through the setters, then clears the type and checks which
// values return to the default and which stay.
TEST_F(ParticleTypes, ClearKeepsHighColourParametersAndBlend) {
  const int32_t t = PartType_Create();
  // A default-constructed record gives the expected life, so that check follows the default when
  // it changes.
  const PartType fresh;
  // The pointer is read again after PartType_Clear, which works because clearing resets the record
  // in place and does not replace it.
  PartType* p = Draw_PartTypeGet(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->sprite, -1);
  EXPECT_TRUE(p->animate);
  EXPECT_EQ(p->lifeMin, 100);
  EXPECT_EQ(p->gravityDirection, 270);
  // The first three colours start white and the other three start at 0. Clearing touches the first
  // three alone, so this border shows up again below.
  EXPECT_EQ(p->colour[2], 0xFFFFFFu);
  EXPECT_EQ(p->colour[3], 0u);
  // Six different values make it visible which parameters the clearing resets: the first three
  // turn white again, while 4, 5 and 6 stay.
  const uint32_t rgb[6] = {1, 2, 3, 4, 5, 6};
  Draw_PartTypeSetColour(t, kPartColourRgb, rgb, 6);
  Draw_PartTypeSetBlend(t, true);
  Draw_PartTypeSetLife(t, 5, 9);
  // Each of these values differs from the default, so a field that clearing missed would show.
  Draw_PartTypeSetSprite(t, 4, false, true, true);
  Draw_PartTypeSetGravity(t, 0.5f, 90);
  Draw_PartTypeSetAlpha3(t, 0.1f, 0.2f, 0.3f);
  PartType_Clear(t);
  EXPECT_TRUE(p->additive) << "clearing leaves the blend";
  EXPECT_EQ(p->colourMode, 0);
  EXPECT_EQ(p->colour[0], 0xFFFFFFu);
  EXPECT_EQ(p->colour[2], 0xFFFFFFu);
  // Colour 3 started at 0, so finding 4 here proves that it was kept and not set back to its
  // default.
  EXPECT_EQ(p->colour[3], 4u);
  EXPECT_EQ(p->colour[5], 6u);
  EXPECT_EQ(p->lifeMax, fresh.lifeMax);
  EXPECT_EQ(p->sprite, -1);
  EXPECT_TRUE(p->animate);
  EXPECT_FALSE(p->stretch);
  EXPECT_EQ(p->gravityAmount, 0);
  EXPECT_EQ(p->gravityDirection, 270);
  // The middle alpha had been set to 0.2, so 1 shows that it was reset.
  EXPECT_EQ(p->alpha[1], 1);
}

// Runs a table of cases against a single type. The cases are not independent: many check that a
// value written by an earlier one is still there, so their order must be kept and a new case must
// not disturb what later ones expect.
TEST_F(ParticleTypes, BuiltinsWriteOnlyTheirFields) {
  auto made = Invoke(F_part_type_create, {});
  ASSERT_EQ(made.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(made.value.i64), kHandleParticleType);
  const int32_t t = Value_RefIndex(made.value.i64);
  // One reference to the record serves all cases, so they see the changes pile up.
  const PartType& p = *Draw_PartTypeGet(t);
  struct Case {
    const char* what;
    BuiltinRoutine fn;
    // Scripts pass doubles, so values such as 0.1 are given as double here and compared with 0.1f
    // after the setter has stored them as float.
    std::vector<double> args;  // after the type
    std::function<bool(const PartType&)> holds;
  } cases[] = {
      {"sprite", F_part_type_sprite, {0, 0, 1, 1},
       [](const PartType& q) { return q.sprite == 0 && !q.animate && q.stretch && q.random; }},
      {"shape after sprite draws the shape", F_part_type_shape, {7},
       [](const PartType& q) { return q.shape == 7 && q.sprite == -1 && q.stretch; }},
      {"subimage", F_part_type_subimage, {3}, [](const PartType& q) { return q.subimage == 3; }},
      {"size: both axes", F_part_type_size, {0.5, 2, 0.1, 0.2},
       [](const PartType& q) {
         // The four tests alternate between the x and y fields, so a call that wrote one axis
         // alone would fail.
         return q.sizeXMin == 0.5f && q.sizeYMax == 2 && q.sizeXIncrement == 0.1f && q.sizeYWiggle == 0.2f;
       }},
      {"size x only", F_part_type_size_x, {3, 4, 5, 6},
       [](const PartType& q) { return q.sizeXMin == 3 && q.sizeXWiggle == 6 && q.sizeYMin == 0.5f; }},
      {"size y only", F_part_type_size_y, {7, 8, 9, 10},
       [](const PartType& q) { return q.sizeYMin == 7 && q.sizeYWiggle == 10 && q.sizeXMin == 3; }},
      {"scale", F_part_type_scale, {2, 3}, [](const PartType& q) { return q.xscale == 2 && q.yscale == 3; }},
      {"life, maximum below minimum kept", F_part_type_life, {30, 10.7},
       [](const PartType& q) { return q.lifeMin == 30 && q.lifeMax == 10; }},
      {"step: number then a type not made yet", F_part_type_step, {-3, 40},
       [](const PartType& q) { return q.stepNumber == -3 && q.stepType == 40; }},
      {"death", F_part_type_death, {2, 1}, [](const PartType& q) { return q.deathNumber == 2 && q.deathType == 1; }},
      {"speed", F_part_type_speed, {1, 2, -0.1, 0.5},
       [](const PartType& q) {
         // The negative increment has to arrive with its sign.
         return q.speedMin == 1 && q.speedMax == 2 && q.speedIncrement == -0.1f && q.speedWiggle == 0.5f;
       }},
      {"direction", F_part_type_direction, {0, 360, 1, 2},
       [](const PartType& q) { return q.directionMax == 360 && q.directionWiggle == 2; }},
      {"orientation", F_part_type_orientation, {10, 20, 1, 2, 1},
       [](const PartType& q) { return q.orientationMin == 10 && q.orientationWiggle == 2 && q.orientationRelative; }},
      {"gravity", F_part_type_gravity, {0.5, 90},
       [](const PartType& q) { return q.gravityAmount == 0.5f && q.gravityDirection == 90; }},
      {"colour rgb", F_part_type_colour_rgb, {10, 20, 30, 40, 50, 60},
       [](const PartType& q) { return q.colourMode == 3 && q.colour[0] == 10 && q.colour[5] == 60; }},
      {"colour1 after rgb keeps parameters 2-6", F_part_type_colour1, {0x123456},
       [](const PartType& q) {
         // The 20 and 60 come from the rgb case just before: a single colour overwrites parameter
         // 1 and leaves the rest. The later colour cases lean on the same leftovers.
         return q.colourMode == 0 && q.colour[0] == 0x123456 && q.colour[1] == 20 && q.colour[5] == 60;
       }},
      {"colour2", F_part_type_colour2, {1, 2},
       [](const PartType& q) { return q.colourMode == 1 && q.colour[1] == 2 && q.colour[2] == 30; }},
      {"colour3", F_part_type_colour3, {4, 5, 6},
       [](const PartType& q) { return q.colourMode == 2 && q.colour[2] == 6 && q.colour[3] == 40; }},
      {"colour hsv", F_part_type_colour_hsv, {0, 255, 1, 2, 3, 4},
       [](const PartType& q) { return q.colourMode == 4 && q.colour[1] == 255 && q.colour[5] == 4; }},
      {"colour mix", F_part_type_colour_mix, {0xFF, 0xFF00},
       [](const PartType& q) { return q.colourMode == 5 && q.colour[1] == 0xFF00 && q.colour[2] == 1; }},
      {"alpha1", F_part_type_alpha1, {0.25},
       [](const PartType& q) { return q.alpha[0] == 0.25f && q.alpha[1] == 0.25f && q.alpha[2] == 0.25f; }},
      {"alpha2: the middle is the mean", F_part_type_alpha2, {1, 0},
       [](const PartType& q) { return q.alpha[0] == 1 && q.alpha[1] == 0.5f && q.alpha[2] == 0; }},
      {"alpha3", F_part_type_alpha3, {0.1, 0.2, 0.3},
       [](const PartType& q) { return q.alpha[0] == 0.1f && q.alpha[1] == 0.2f && q.alpha[2] == 0.3f; }},
      {"blend", F_part_type_blend, {1}, [](const PartType& q) { return q.additive; }},
  };
  // One sprite slot, so that sprite 0 is inside the sprite table's bound.
  CSprite sprite;
  // The sprite table is shared too, so it is emptied first; then sprite 0 is in range and sprite 3
  // is not.
  Sprite_TableClear();
  Sprite_TablePut(0, &sprite);
  for (const Case& c : cases) {
    // The type goes first as a real reference, followed by the case's numbers in script order.
    std::vector<RValue> args{TypeRef(t)};
    for (double a : c.args) args.push_back(Num(a));
    auto r = Invoke(c.fn, args);
    // An empty error string means that the call reported nothing. The field check follows, because
    // a call could pass quietly and still store the wrong value.
    EXPECT_EQ(r.error, "") << c.what;
    EXPECT_TRUE(c.holds(p)) << c.what;
  }
  // A sprite past the table is reported and not stored.
  const std::string error = Invoke(F_part_type_sprite, {TypeRef(t), Num(3), Num(1), Num(0), Num(0)}).error;
  // The sprite is args[1], and messages count from 1, hence "argument 2".
  EXPECT_NE(error.find("argument 2 invalid reference to (sprite)"), std::string::npos) << error;
  // The first case stored sprite 0 and the shape case set it back to -1, so -1 here shows that the
  // bad index 3 was not stored.
  EXPECT_EQ(p.sprite, -1);
  // Empties the shared table before the local sprite it was given goes out of scope.
  Sprite_TableClear();
}

// Each kind of bad index is tried: -1 lies below the table, 1 is an emptied slot, and 2 is one
// past the end.
TEST_F(ParticleTypes, BadTypeArgumentsAreReportedExceptByExists) {
  PartType_Create();
  PartType_Create();
  // Destroying type 1 leaves the table size at 2, which is the "max is 2" in the messages below.
  PartType_Destroy(1);
  for (double bad : {-1.0, 1.0, 2.0}) {
    EXPECT_EQ(Invoke(F_part_type_exists, {Num(bad)}).real(), 0) << bad;
    // The question has to be silent as well as answered with 0.
    EXPECT_EQ(Invoke(F_part_type_exists, {Num(bad)}).error, "") << bad;
    const std::string error = Invoke(F_part_type_destroy, {Num(bad)}).error;
    // The text names the requested index and the table size. For the emptied slot it reads
    // "requested 1 max is 2": the index is in range, yet it is refused.
    EXPECT_NE(error.find("argument 1 invalid reference to (particle_type) - requested " +
                         std::to_string(static_cast<int>(bad)) + " max is 2"),
              std::string::npos)
        << error;
    // A setter is tried as well, since it must refuse the same indexes as part_type_destroy.
    EXPECT_NE(Invoke(F_part_type_alpha1, {Num(bad), Num(0)}).error, "") << bad;
  }
  // Type 0 is still live, and both a plain number and a reference have to find it.
  EXPECT_EQ(Invoke(F_part_type_exists, {Num(0)}).real(), 1);
  EXPECT_EQ(Invoke(F_part_type_exists, {TypeRef(0)}).real(), 1);
  // A reference of another handle kind names no type.
  RValue other;
  other.flags = 0;
  // The index is 0, which is a live particle type, so the handle kind is the one thing wrong with
  // this reference.
  Value_InitRef(&other, kHandleParticleSystemInstance, 0);
  const std::string wrongKind = Invoke(F_part_type_clear, {other}).error;
  EXPECT_NE(wrongKind.find("argument 1 incorrect type"), std::string::npos) << wrongKind;
  // The existence test looks at the kind as well: it answers 0 without an error, though type 0 is
  // live.
  EXPECT_EQ(Invoke(F_part_type_exists, {other}).real(), 0);
}

// A fixture of its own, because this test works on the function registry and not on the type
// table.
class ParticleRegistration : public code_test::CodeTest {};

// Looks names up as a script compiler would and checks the argument count and routine behind them.
// The "color" and "colour" spellings must lead to the same routine.
TEST_F(ParticleRegistration, NamesCountsAndColourTwins) {
  Particles_RegisterBuiltins();
  struct Case {
    const char* name;
    // A count of -1 marks a built-in with a varying number of arguments, which then checks argc
    // itself. Other counts include the leading type or system: part_type_alpha2 takes a type and
    // two alphas, so 3.
    int argc;
    BuiltinRoutine routine;
  } cases[] = {
      {"part_type_create", 0, F_part_type_create},
      {"part_type_orientation", 6, F_part_type_orientation},
      {"part_type_color_rgb", 7, F_part_type_colour_rgb},
      {"part_type_colour_rgb", 7, F_part_type_colour_rgb},
      {"part_type_color1", 2, F_part_type_colour1},
      {"part_type_colour3", 4, F_part_type_colour3},
      {"part_type_alpha2", 3, F_part_type_alpha2},
      {"part_system_create", -1, F_part_system_create},
      {"part_system_color", 3, F_part_system_colour},
      {"part_system_colour", 3, F_part_system_colour},
      {"part_system_create_layer", -1, F_part_system_create_layer},
      {"part_system_global_space", 2, F_part_system_global_space},
      {"part_system_update", 1, F_part_system_update},
      {"part_system_drawit", 1, F_part_system_drawit},
      {"part_particles_create", 5, F_part_particles_create},
      {"part_particles_create_color", 6, F_part_particles_create_colour},
      {"part_particles_create_colour", 6, F_part_particles_create_colour},
      {"part_particles_clear", 1, F_part_particles_clear},
      {"part_particles_count", 1, F_part_particles_count},
      {"part_emitter_create", 1, F_part_emitter_create},
      {"part_emitter_destroy", 2, F_part_emitter_destroy},
      {"part_emitter_destroy_all", 1, F_part_emitter_destroy_all},
      {"part_emitter_enable", 3, F_part_emitter_enable},
      {"part_emitter_exists", 2, F_part_emitter_exists},
      {"part_emitter_clear", 2, F_part_emitter_clear},
      {"part_emitter_region", 8, F_part_emitter_region},
      {"part_emitter_burst", 4, F_part_emitter_burst},
      {"part_emitter_stream", 4, F_part_emitter_stream},
      {"part_emitter_delay", 5, F_part_emitter_delay},
      {"part_emitter_interval", 5, F_part_emitter_interval},
      {"part_emitter_relative", 3, F_part_emitter_relative},
  };
  for (const Case& c : cases) {
    int id = -1;
    // An assertion that stops the test, because without an id the lookup below would have nothing
    // to work on.
    ASSERT_TRUE(Function_Find(c.name, &id)) << c.name;
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &name, &routine, &argc);
    EXPECT_EQ(argc, c.argc) << c.name;
    EXPECT_EQ(routine, c.routine) << c.name;
  }
  // The type built-ins come first, the colour twins as a block of "color" then "colour" names.
  int color = -1, colour = -1, create = -1, system = -1;
  Function_Find("part_type_color_mix", &color);
  Function_Find("part_type_colour_mix", &colour);
  Function_Find("part_type_create", &create);
  Function_Find("part_system_create", &system);
  EXPECT_LT(create, color);
  // There are six colour built-ins, so each "colour" name comes six ids after its "color" twin: if
  // color_mix had id 30, colour_mix would have 36.
  EXPECT_EQ(colour, color + 6);
  // The system built-ins follow once the colour names are done.
  EXPECT_LT(colour, system);
}

}  // namespace bw::particle_types_test
