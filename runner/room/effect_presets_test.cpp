// The effect presets: the speed factor, how many particles each kind and size makes and into
// which system, the scaled values of a preset's types, weather over the room, the layer effect
// systems made by depth and by layer, and effect_clear leaving the layers' effects alone.

#include "runner/draw/particles/effects/effect_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/base/frame_timing.h"
#include "runner/base/frame_clock.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/layers/layer_records.h"

namespace bw::layer_test {

using testing_io::Invoke;

// Apart from the speed factor test, the tests call the effect built-ins as a script would, through
// Invoke, and then read the particle tables directly. The fixture empties the particle state and
// sets speed 30 with 30 frames counted, so the speed factor is 1 until a test calls Speed itself.
// Game speed and frame count outlive a test, so both are saved before they are changed and put
// back at the end.
class EffectPresets : public LayerWorld {
 protected:
  void SetUp() override {
    LayerWorld::SetUp();
    savedSpeed_ = FrameClock::Speed();
    savedFps_ = Base_FrameTiming().fps;
    Particles_Reset();
    Speed(30, 30);
  }
  void TearDown() override {
    // The weather test leaves the current room null, so it is put back before the particle reset
    // and the base class's own teardown run.
    g_currentRoom = Room();
    Particles_Reset();
    Base_FrameSetSpeed(savedSpeed_);
    Base_FrameTiming().fps = savedFps_;
    LayerWorld::TearDown();
  }
  static void Speed(double speed, int32_t counted) {
    Base_FrameSetSpeed(speed);
    Base_FrameTiming().fps = counted;
  }
  // Every particle of the system, wherever its emitters keep them.
  static std::vector<const Particle*> ParticlesOf(int32_t system) {
    // The pointers lead into the emitters' own particle arrays, so they must be used before
    // another call makes or clears particles.
    std::vector<const Particle*> out;
    // The walk ends at the first index that gives no emitter, so a system's emitters have to be
    // numbered from 0 without gaps.
    for (int32_t i = 0; const PartEmitter* e = Draw_PartEmitterGet(system, i); ++i)
      for (int32_t k = 0; k < e->count; ++k) out.push_back(&e->particles[k]);
    return out;
  }
  double savedSpeed_ = 0;
  int32_t savedFps_ = 0;
};

TEST_F(EffectPresets, SpeedFactorFollowsTheGameSpeedAndTheFramesCounted) {
  struct Case {
    double speed;
    int32_t counted;
    float factor;
  };
  // A fifth of 60 is 12 frames: 52 counted is 8 behind and keeps 30/60, while 45 counted is 15
  // behind and gives 30/45, about 0.667. With 20 counted the same division would give 1.5, but the
  // factor expected is 1.
  const Case cases[] = {
      {60, 60, 0.5f},          // on time: 30 over the speed
      {60, 52, 0.5f},          // less than a fifth behind still counts the speed
      {60, 45, 30.0f / 45},    // well behind: 30 over the frames counted
      {30, 10, 1},             // 30 or below: no scaling whatever the count
      {60, 20, 1},             // so few frames counted: no scaling
      {120.7, 120, 0.25f},     // the speed truncated to whole frames
  };
  for (const Case& c : cases) {
    Speed(c.speed, c.counted);
    EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " / " << c.counted;
  }
}

TEST_F(EffectPresets, EachKindAndSizeMakesItsParticlesInTheSystemBelowOrAbove) {
  struct Case {
    int32_t kind;
    int32_t counts[3];  // small, medium, large
  };
  const Case cases[] = {
      {kEffectExplosion, {21, 21, 21}}, {kEffectRing, {1, 1, 1}},      {kEffectEllipse, {1, 1, 1}},
      {kEffectFirework, {75, 150, 250}}, {kEffectSmoke, {6, 11, 16}},  {kEffectSmokeUp, {6, 11, 16}},
      {kEffectStar, {1, 1, 1}},          {kEffectSpark, {1, 1, 1}},    {kEffectFlare, {1, 1, 1}},
      {kEffectCloud, {1, 1, 1}},         {kEffectRain, {2, 5, 9}},     {kEffectSnow, {1, 3, 7}},
  };
  for (const Case& c : cases) {
    for (int32_t size = 0; size < 3; ++size) {
      ASSERT_EQ(Invoke(F_effect_create_below, {Num(c.kind), Num(50), Num(60), Num(size), Num(0xFF)}).error, "");
      EXPECT_EQ(Particles_Count(Draw_EffectSystemBelow()), c.counts[size]) << c.kind << " size " << size;
      // Without this the counts would add up from size to size, and the second ring would read 2
      // where 1 is expected.
      Invoke(F_effect_clear, {});
    }
    // Size 7 lies outside 0 to 2 and has to give the medium count. The check that the system below
    // is still empty shows that the two calls do not share a system.
    Invoke(F_effect_create_above, {Num(c.kind), Num(50), Num(60), Num(7), Num(0xFF)});
    EXPECT_EQ(Particles_Count(Draw_EffectSystemAbove()), c.counts[1]) << c.kind << ": any other size is medium";
    EXPECT_EQ(Particles_Count(Draw_EffectSystemBelow()), 0);
    Invoke(F_effect_clear, {});
  }
  Invoke(F_effect_create_below, {Num(12), Num(0), Num(0), Num(1), Num(0)});
  EXPECT_EQ(Particles_Count(Draw_EffectSystemBelow()), 0) << "kinds past 11 make nothing";
  // The two systems: persistent, at their depths once the deferred depths are applied.
  Draw_PartSystemsApplyPendingDepths();
  EXPECT_FALSE(Draw_PartSystemGet(Draw_EffectSystemBelow())->destroyAtRoomEnd);
  EXPECT_EQ(Draw_PartSystemGet(Draw_EffectSystemBelow())->depth, 50);
  EXPECT_EQ(Draw_PartSystemGet(Draw_EffectSystemAbove())->depth, -15000);
}

TEST_F(EffectPresets, ASmallExplosionAtHalfSpeedScalesItsTypes) {
  // A speed of 60 with 60 frames counted gives the factor 30/60 = 0.5, which the values expected
  // below include.
  Speed(60, 60);
  Invoke(F_effect_create_below, {Num(kEffectExplosion), Num(10), Num(20), Num(0), Num(0x0000FF)});
  // The preset types are the first types made: small explosion A, then B.
  const PartType* a = Draw_PartTypeGet(0);
  const PartType* b = Draw_PartTypeGet(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // One explosion needs two types, yet all 35 preset types are there: the first effect makes the
  // whole set.
  EXPECT_EQ(PartType_TableSize(), 35);
  EXPECT_FLOAT_EQ(a->speedMin, 1);
  EXPECT_FLOAT_EQ(a->speedIncrement, -0.05f);
  EXPECT_FLOAT_EQ(a->sizeXIncrement, 0.025f);
  EXPECT_EQ(a->lifeMin, 20);
  EXPECT_EQ(a->lifeMax, 30);
  EXPECT_EQ(a->shape, 10);
  EXPECT_FLOAT_EQ(a->alpha[1], 0.3f);
  EXPECT_EQ(b->lifeMin, 30);
  // Type 1 is small explosion B, the black one. The 20 tinted particles and 1 black one add up to
  // the 21 in the table of counts above.
  int32_t black = 0, tinted = 0;
  for (const Particle* p : ParticlesOf(Draw_EffectSystemBelow())) {
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
    (p->type == 1 ? black : tinted) += 1;
  }
  EXPECT_EQ(tinted, 20);
  EXPECT_EQ(black, 1);
  // After the type table is freed the presets make their types again.
  PartType_FreeAll();
  // A ring is enough to bring back all 35 types, so the presets must notice that the table was
  // emptied and not rely on the ids they had before.
  Invoke(F_effect_create_below, {Num(kEffectRing), Num(0), Num(0), Num(0), Num(0)});
  EXPECT_EQ(PartType_TableSize(), 35);
}

TEST_F(EffectPresets, RainAndSnowFallFromAboveTheRoomWhateverThePosition) {
  Room()->width = 200;
  Room()->height = 100;
  // The position (5000, 5000) is far outside the 200 by 100 room, so a preset that used it would
  // fail the range checks below.
  Invoke(F_effect_create_below, {Num(kEffectRain), Num(5000), Num(5000), Num(2), Num(0)});
  Invoke(F_effect_create_above, {Num(kEffectSnow), Num(5000), Num(5000), Num(2), Num(0)});
  const struct {
    int32_t system;
    float left;
    int32_t life;
  } weathers[] = {{Draw_EffectSystemBelow(), 0, 20}, {Draw_EffectSystemAbove(), -60, 50}};
  // Both spreads are 240 wide, 1.2 times the room's width of 200: rain from 0 to 240, snow from
  // -60 to 180. The lives come from the height of 100: 100/5 = 20 for rain and 100/2 = 50 for
  // snow.
  for (const auto& w : weathers) {
    const auto particles = ParticlesOf(w.system);
    ASSERT_FALSE(particles.empty());
    for (const Particle* p : particles) {
      EXPECT_GE(p->x, w.left);
      EXPECT_LT(p->x, w.left + 240);
      EXPECT_GE(p->y, -30);
      EXPECT_LT(p->y, -10);
      EXPECT_EQ(p->life, w.life) << "a fifth (rain) or half (snow) of the room's height";
    }
  }
  g_currentRoom = nullptr;
  // The rain made earlier has to go first, or it would be counted in the check that no room gives
  // no weather.
  Invoke(F_effect_clear, {});
  Invoke(F_effect_create_below, {Num(kEffectRain), Num(0), Num(0), Num(2), Num(0)});
  EXPECT_EQ(Particles_Count(Draw_EffectSystemBelow()), 0) << "no room, no weather";
}

TEST_F(EffectPresets, LayerEffectsOutliveEffectClear) {
  Invoke(F_effect_create_depth, {Num(300), Num(kEffectStar), Num(0), Num(0), Num(1), Num(0)});
  Invoke(F_effect_create_depth, {Num(300), Num(kEffectSpark), Num(0), Num(0), Num(1), Num(0)});
  RoomLayer* byDepth = RoomLayers_FindLayerAtDepth(Room(), 300, true);
  ASSERT_NE(byDepth, nullptr);
  const std::vector<int32_t> depths = Depths();
  EXPECT_EQ(std::count(depths.begin(), depths.end(), 300), 1) << "the second call finds the first one's layer";
  const int32_t depthSystem = byDepth->particleSystem;
  EXPECT_EQ(Particles_Count(depthSystem), 2) << "and its system";
  EXPECT_EQ(PartSystem_GetLayer(depthSystem), byDepth->id);
  EXPECT_TRUE(Draw_PartSystemGet(depthSystem)->destroyAtRoomEnd);

  RoomLayer* named = RoomLayers_CreateLayer(Room(), -5, "Sky");
  // The layer was created as "Sky" and is asked for as "sky", so the name has to match whatever
  // its case.
  ASSERT_EQ(Invoke(F_effect_create_layer, {Str("sky"), Num(kEffectCloud), Num(0), Num(0), Num(0), Num(0)}).error, "");
  EXPECT_EQ(Particles_Count(named->particleSystem), 1);
  // Puts a particle in the shared system, so that the zero after effect_clear shows something was
  // really removed.
  Invoke(F_effect_create_below, {Num(kEffectFlare), Num(0), Num(0), Num(0), Num(0)});

  Invoke(F_effect_clear, {});
  EXPECT_EQ(Particles_Count(Draw_EffectSystemBelow()), 0);
  EXPECT_EQ(Particles_Count(depthSystem), 2);
  EXPECT_EQ(Particles_Count(named->particleSystem), 1);

  const std::string error =
      Invoke(F_effect_create_layer, {Str("Nowhere"), Num(0), Num(0), Num(0), Num(0), Num(0)}).error;
  EXPECT_NE(error.find("layer name (Nowhere) does not exist"), std::string::npos) << error;
}

}  // namespace bw::layer_test
