// The particle engine: birth from a type, ageing with death and step spawning, motion with
// gravity, colour and alpha over life, types destroyed under live particles, global space, and
// the frame's update of every system.

#include "runner/draw/particles/engine/particle_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/base/colour.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/io/random_gen.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::particle_engine_test {

// Runs the engine step on one system with one emitter, rebuilt for each test, and checks the
// particle records it leaves behind. A test sets up types, puts particles in with Spawn,
// Particles_Create or a burst, steps with PartSystem_Update or PartSystem_UpdateAll, and reads the
// result through E and P. Systems and types sit in tables shared by the whole process, so both are
// emptied before and after each test. Particles are told apart by index, which works because
// spawning appends and packing keeps the order of the living.
class ParticleEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    // A fixed seed makes the random births the same on each run.
    Random_SetSeed(99);
    system_ = PartSystem_Create(-1, true, nullptr);
    emitter_ = PartEmitter_Create(system_);
  }
  void TearDown() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
  }
  // Equal bounds leave the draw no choice, so tests can count on the exact step in which a
  // particle dies.
  static int32_t Type(int32_t life) {
    const int32_t t = PartType_Create();
    Draw_PartTypeSetLife(t, life, life);
    return t;
  }
  PartEmitter& E() { return *Draw_PartEmitterGet(system_, emitter_); }
  // Fetched anew on each call, since spawning may move the list: a reference kept across Spawn or
  // an update could dangle. An index at or past E().count may still give a dead or moved record,
  // because packing lowers the count only.
  Particle& P(int32_t i) { return E().particles[static_cast<size_t>(i)]; }
  void Spawn(int32_t type, int32_t count = 1) { Particle_Spawn(system_, emitter_, 7, 9, type, count, false, 0); }
  int32_t system_ = -1, emitter_ = -1;
};

TEST_F(ParticleEngine, BirthDrawsFromTheTypesRanges) {
  const int32_t t = Type(10);
  Draw_PartTypeSetLife(t, 10, 20);
  Draw_PartTypeSetSpeed(t, 2, 4, 0, 0);
  Draw_PartTypeSetDirection(t, 90, 90, 0, 0);
  Draw_PartTypeSetSize(t, 3, 1, 2, 0, 0);
  Draw_PartTypeSetSprite(t, -1, true, false, true);
  Draw_PartTypeSetAlpha3(t, 0.25f, 1, 1);
  Spawn(t, 50);
  ASSERT_EQ(E().count, 50);
  for (int32_t i = 0; i < E().count; ++i) {
    const Particle& p = P(i);
    ASSERT_TRUE(p.alive);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.yprevious, 9);
    EXPECT_TRUE(p.life >= 10 && p.life < 20) << p.life;
    EXPECT_TRUE(p.speed >= 2 && p.speed <= 4);
    EXPECT_EQ(p.direction, 90);
    EXPECT_TRUE(p.sizeX >= 1 && p.sizeX <= 2) << "size x from 1 to 2";
    EXPECT_EQ(p.sizeY, p.sizeX) << "one draw for both axes";
    EXPECT_EQ(p.alpha, 0.25f);
    EXPECT_TRUE(p.startFrame >= 0 && p.startFrame < 10000 && p.frame == p.startFrame);
    EXPECT_TRUE(p.seed >= 0 && p.seed < 100000);
  }
  // t is the newest type, so t + 1 names none.
  Particle_Spawn(system_, emitter_, 0, 0, t + 1, 3, false, 0);
  EXPECT_EQ(E().count, 50) << "a type that does not exist adds none";
}

// Life 1 dies in its first step; death spawns appear where it was born (ageing comes before
// motion) and are aged in the same pass.
TEST_F(ParticleEngine, DeathAndStepSpawning) {
  const int32_t spark = Type(5);
  const int32_t dying = Type(1);
  Draw_PartTypeSetSpeed(dying, 5, 5, 0, 0);
  Draw_PartTypeSetDeath(dying, 2, spark);
  Spawn(dying);
  PartSystem_Update(system_);
  // The dying particle reaches age 1 of life 1 and appends two sparks at indices 1 and 2; the
  // loop, which reads the count afresh, ages them too, and packing moves them to 0 and 1.
  ASSERT_EQ(E().count, 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(P(i).type, spark);
    EXPECT_EQ(P(i).x, 7);
    EXPECT_EQ(P(i).age, 1) << "aged in the pass that spawned it";
  }

  // A step type whose own type steps: spawned particles spawn at once in the same pass.
  Particles_Clear(system_);
  const int32_t leaf = Type(50), branch = Type(50), trunk = Type(50);
  Draw_PartTypeSetStep(branch, 1, leaf);
  Draw_PartTypeSetStep(trunk, 1, branch);
  Spawn(trunk);
  PartSystem_Update(system_);
  // The trunk at index 0 appends the branch at 1, which appends the leaf at 2 when the same pass
  // reaches it; the leaf has no step type, so the chain ends there.
  ASSERT_EQ(E().count, 3);
  EXPECT_EQ(P(0).type, trunk);
  EXPECT_EQ(P(1).type, branch);
  EXPECT_EQ(P(2).type, leaf);

  // A type that steps itself spawns nothing and is an error.
  Particles_Clear(system_);
  Draw_PartTypeSetStep(leaf, 1, leaf);
  Spawn(leaf);
  std::string error;
  try {
    PartSystem_Update(system_);
  } catch (const VxBWSException&) {
    error = "reported";
  }
  EXPECT_EQ(error, "reported");
  EXPECT_EQ(E().count, 1);
}

TEST_F(ParticleEngine, GravityBendsTheDirection) {
  const int32_t t = Type(100);
  Draw_PartTypeSetSpeed(t, 1, 1, 0, 0);
  Draw_PartTypeSetGravity(t, 0.5f, 270);
  Spawn(t);
  PartSystem_Update(system_);
  // Gravity 0.5 towards 270 adds 0.5 to the downward part of a velocity of (1, 0). The angle of
  // (1, 0.5) is 26.57 degrees below the horizontal, hence 360 - 26.57 = 333.43, and the speed is
  // the square root of 1.25, about 1.118.
  EXPECT_NEAR(P(0).direction, 333.43f, 0.05f);
  EXPECT_NEAR(P(0).speed, 1.118f, 0.001f);
  EXPECT_NEAR(P(0).x, 7 + 1.0f, 1e-4);
  EXPECT_NEAR(P(0).y, 9 + 0.5f, 1e-4) << "screen y grows downwards";
  EXPECT_EQ(P(0).xprevious, 7);
}

// Colour and alpha over a life of 8 steps, read after each step.
TEST_F(ParticleEngine, ColourAndAlphaOverLife) {
  const int32_t three = Type(8), fade = Type(8);
  const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  Draw_PartTypeSetColour(three, kPartColourThree, colours, 3);
  Draw_PartTypeSetAlpha3(fade, 1, 1, 0);
  Spawn(three);
  Spawn(fade);
  // Alpha runs over t = 2 * age / life, from the first value to the second up to t = 1, then on to
  // the third. At age 6 of 8, t is 1.5 and alpha is 0.5 * 0 + 0.5 * 1 = 0.5. Age 7 is the last
  // that can be read, as the particle dies on reaching 8.
  struct Expect {
    int age;
    uint32_t colour;
    float alpha;
  } steps[] = {{2, Colour_Merge(colours[0], colours[1], 0.5f), 1},
               {4, colours[1], 1},
               {6, Colour_Merge(colours[1], colours[2], 0.5f), 0.5f},
               {7, Colour_Merge(colours[1], colours[2], 0.75f), 0.25f}};
  int age = 0;
  for (const Expect& e : steps) {
    while (age < e.age) PartSystem_Update(system_), ++age;
    EXPECT_EQ(P(0).colour, e.colour) << "age " << e.age;
    EXPECT_FLOAT_EQ(P(1).alpha, e.alpha) << "age " << e.age;
  }
}

TEST_F(ParticleEngine, GivenColourShowsFromTheFirstUpdate) {
  const int32_t t = Type(10);
  const uint32_t blue = 0xFF0000;
  Draw_PartTypeSetColour(t, kPartColourOne, &blue, 1);
  Particle_Spawn(system_, emitter_, 0, 0, t, 1, true, 0x00FF00);
  EXPECT_EQ(P(0).colour, blue) << "the type's birth colour until the first update";
  PartSystem_Update(system_);
  EXPECT_EQ(P(0).colour, 0x00FF00u);
}

TEST_F(ParticleEngine, RandomBirthColoursStayInTheirBounds) {
  const int32_t rgb = Type(10), mix = Type(10);
  const uint32_t bounds[6] = {10, 20, 100, 100, 250, 255};
  Draw_PartTypeSetColour(rgb, kPartColourRgb, bounds, 6);
  const uint32_t ends[2] = {0x000000, 0x0000FF};
  Draw_PartTypeSetColour(mix, kPartColourMix, ends, 2);
  for (int i = 0; i < 50; ++i) {
    Spawn(rgb);
    Spawn(mix);
  }
  // The two types were spawned in turn, so even indices hold rgb and odd ones mix.
  for (int32_t i = 0; i < E().count; i += 2) {
    const uint32_t c = P(i).colour, m = P(i + 1).colour;
    EXPECT_TRUE(Colour_GetRed(c) >= 10 && Colour_GetRed(c) <= 20) << std::hex << c;
    EXPECT_EQ(Colour_GetGreen(c), 100u);
    EXPECT_GE(Colour_GetBlue(c), 250u);
    // Both ends of the mix differ in the low byte alone, so no blend of them may set a higher bit.
    EXPECT_EQ(m & 0xFFFF00u, 0u) << std::hex << m;
  }
  const uint32_t first = P(0).colour;
  PartSystem_Update(system_);
  EXPECT_EQ(P(0).colour, first) << "random colours keep their birth colour";
}

TEST_F(ParticleEngine, ParticlesOfADestroyedTypeAgeAndDieButStayPut) {
  const int32_t t = Type(3);
  Draw_PartTypeSetSpeed(t, 2, 2, 0, 0);
  Spawn(t);
  // Life and speed were copied into the particle at birth, so it still ages and dies at 3, but
  // motion needs the type and returns early without it.
  PartType_Destroy(t);
  PartSystem_Update(system_);
  EXPECT_EQ(P(0).age, 1);
  EXPECT_EQ(P(0).x, 7) << "not moved";
  PartSystem_Update(system_);
  PartSystem_Update(system_);
  EXPECT_EQ(E().count, 0);
}

TEST_F(ParticleEngine, GlobalSpaceTurnsBirthDirections) {
  const int32_t t = Type(10);
  PartSystem* s = Draw_PartSystemGet(system_);
  s->globalSpace = true;
  // A quarter turn: (1, 0) goes to (0, 1).
  const float quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  PartSystem_SetMatrix(system_, quarter);
  Spawn(t);
  // On a screen whose y grows downwards, (0, 1) points down, which is -90 here: the birth
  // direction is not brought into 0 to 360.
  EXPECT_NEAR(P(0).direction, -90, 1e-3);
  PartEmitter_SetRegion(system_, emitter_, 10, 10, 0, 0, kRegionRectangle, kDistLinear);
  Draw_PartSystemSetPosition(system_, 5, 0);
  PartEmitter_Burst(system_, emitter_, t, 1);
  // The region is the single point (10, 0). The system's position makes it (15, 0) and the quarter
  // turn then takes it to (0, 15); turning first and shifting after would give (5, 10).
  EXPECT_NEAR(P(1).x, 0, 1e-4) << "the region's origin goes through the transform";
  EXPECT_NEAR(P(1).y, 15, 1e-4);
}

TEST_F(ParticleEngine, TheFrameUpdatesSystemsWithAutomaticUpdate) {
  const int32_t t = Type(10);
  const int32_t manual = PartSystem_Create(-1, true, nullptr);
  Particles_Create(system_, 0, 0, t, 1);
  Particles_Create(manual, 0, 0, t, 1);
  Draw_PartSystemSetAutomaticUpdate(manual, false);
  PartSystem_UpdateAll();
  EXPECT_EQ(P(0).age, 1);
  // The manual system was given no emitter by hand; Particles_Create supplied the one at index 0.
  EXPECT_EQ(Draw_PartEmitterGet(manual, 0)->particles[0].age, 0);
}

}  // namespace bw::particle_engine_test
