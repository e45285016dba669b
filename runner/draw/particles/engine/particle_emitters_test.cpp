// Particle emitters: slots and their reuse while particles drain, regions and distributions,
// emission numbers, stream, burst, delay and interval timers, and direct creation.

#include "runner/draw/particles/records/particle_emitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/io/random_gen.h"
#include "runner/base/frame_timing.h"

namespace bw::particle_emitters_test {

// Each test starts with one system and one type, whose particles live 1000 updates, so that none
// expires unless the test shortens the life.
class ParticleEmitters : public ::testing::Test {
 protected:
  void SetUp() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    // The fixed seed makes the random draws repeat from run to run, which the statistical bounds
    // below rely on.
    Random_SetSeed(1234);
    system_ = PartSystem_Create(-1, true, nullptr);
    type_ = PartType_Create();
    Draw_PartTypeSetLife(type_, 1000, 1000);
  }
  void TearDown() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    // The frame timing is shared by the whole program, so a delta set by one test would otherwise
    // carry over into the next.
    Base_FrameTiming().time = bw::FrameTime{};
  }
  // The pointer is not checked: call it only for a slot the system holds. A draining slot still
  // counts, but after PartSystem_FreeEmitters the lookup gives null.
  PartEmitter& E(int32_t emitter) { return *Draw_PartEmitterGet(system_, emitter); }
  // The console text of a call.
  template <class F>
  static std::string Console(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
  }
  int32_t system_ = -1, type_ = -1;
};

TEST_F(ParticleEmitters, DestroyedSlotsDrainBeforeReuse) {
  // Counts are compared with this starting value, so the test does not assume that it is zero.
  const int32_t live = Draw_PartEmitterCountLive();
  EXPECT_EQ(PartEmitter_Create(system_), 0);
  EXPECT_EQ(PartEmitter_Create(system_), 1);
  EXPECT_EQ(Draw_PartEmitterCountLive(), live + 2);
  // Set before the burst, so that its three particles are still there after one update and gone
  // after the second.
  Draw_PartTypeSetLife(type_, 2, 2);
  PartEmitter_Burst(system_, 0, type_, 3);
  PartEmitter_Destroy(system_, 0);
  EXPECT_FALSE(PartEmitter_Exists(system_, 0)) << "gone at once";
  EXPECT_TRUE(E(0).draining);
  EXPECT_EQ(Draw_PartEmitterCountLive(), live + 1);
  EXPECT_EQ(PartEmitter_Create(system_), 2) << "a draining slot is not reused";
  // Slot 2 goes without ever holding a particle and slot 1 stays live, so the create after the
  // drain shows that slot 0 is the one given out.
  PartEmitter_Destroy(system_, 2);
  PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 3) << "a destroyed emitter's particles live on";
  PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 0);
  EXPECT_FALSE(E(0).draining);
  EXPECT_EQ(PartEmitter_Create(system_), 0) << "the drained slot is free again";
  PartEmitter_DestroyAll(system_);
  EXPECT_EQ(Draw_PartEmitterCountLive(), live);
  PartEmitter_Create(system_);
  PartSystem_FreeEmitters(system_);
  EXPECT_EQ(Draw_PartEmitterCountLive(), live);
  EXPECT_EQ(Draw_PartEmitterGet(system_, 0), nullptr);
  // The fixture made a single system, so the next index names none and the create reports -1.
  EXPECT_EQ(PartEmitter_Create(system_ + 1), -1);
}

TEST_F(ParticleEmitters, ClearRestoresSettingsAndKeepsParticles) {
  PartEmitter_Create(system_);
  PartEmitter_SetRegion(system_, 0, 1, 2, 3, 4, kRegionEllipse, kDistGaussian);
  PartEmitter_Stream(system_, 0, type_, 5);
  PartEmitter_SetRelative(system_, 0, true);
  PartEmitter_Enable(system_, 0, false);
  PartEmitter_SetDelay(system_, 0, 4, 4, kPartUnitSeconds);
  Particles_Create(system_, 0, 0, type_, 2);  // emitter 0 is disabled: a new one takes them
  EXPECT_EQ(E(1).count, 2);
  // Spawning names its emitter and goes ahead although that emitter is disabled, which gives
  // emitter 0 the one particle that the clear must keep.
  Particle_Spawn(system_, 0, 0, 0, type_, 1, false, 0);
  PartEmitter_Clear(system_, 0);
  const PartEmitter& e = E(0);
  EXPECT_EQ(e.count, 1);
  EXPECT_TRUE(e.exists && e.enabled && !e.relative);
  EXPECT_EQ(e.mode, -1);
  EXPECT_EQ(e.number, 0);
  EXPECT_EQ(e.shape, kRegionRectangle);
  EXPECT_EQ(e.delayUnit, kPartUnitFrames);
  EXPECT_EQ(e.delayCountdown, 0);
  // One particle kept in emitter 0 and the two that went to emitter 1.
  EXPECT_EQ(Particles_Count(system_), 3);
  Particles_Clear(system_);
  EXPECT_EQ(Particles_Count(system_), 0);
  EXPECT_EQ(Particles_Count(-1), 0);
}

// Points of every region shape stay inside it; the distributions gather towards the middle
// (gaussian) or the edges (inverse gaussian) of each axis.
TEST_F(ParticleEmitters, RegionsAndDistributions) {
  constexpr float kL = 10, kT = 20, kW = 100, kH = 50;
  constexpr int kN = 2000;
  struct Case {
    int32_t shape, distribution;
    double centreLow, centreHigh;  // share of a within the middle half of its axis
  } cases[] = {
      {kRegionRectangle, kDistLinear, 0.45, 0.55},
      {kRegionRectangle, kDistGaussian, 0.82, 0.91},
      {kRegionRectangle, kDistInverseGaussian, 0.25, 0.38},
      {kRegionEllipse, kDistLinear, 0.5, 0.75},
      {kRegionDiamond, kDistGaussian, 0.86, 0.99},
      {kRegionLine, kDistLinear, 0.45, 0.55},
      {kRegionLine, kDistInverseGaussian, 0.08, 0.2},
  };
  for (const Case& c : cases) {
    // Drops the last case's emitter, so that the create below gives slot 0 again, with no
    // particles in it and default settings.
    PartSystem_Clear(system_, false);
    PartEmitter_Create(system_);
    PartEmitter_SetRegion(system_, 0, kL, kL + kW, kT, kT + kH, c.shape, c.distribution);
    PartEmitter_Burst(system_, 0, type_, kN);
    const PartEmitter& e = E(0);
    ASSERT_EQ(e.count, kN) << c.shape << "/" << c.distribution;
    int centre = 0;
    for (int32_t i = 0; i < e.count; ++i) {
      // Maps the position to 0..1 on each axis, so that one set of checks serves a region that is
      // not square: x = 60 gives a = (60 - 10) / 100 = 0.5.
      const float a = (e.particles[i].x - kL) / kW, b = (e.particles[i].y - kT) / kH;
      ASSERT_TRUE(a >= 0 && a <= 1 && b >= 0 && b <= 1) << c.shape << ": " << a << "," << b;
      if (c.shape == kRegionEllipse) {
        // In these units the ellipse is a circle of radius 0.5, whose square is 0.25; the extra
        // 0.0001 allows for float rounding.
        ASSERT_LE((a - 0.5f) * (a - 0.5f) + (b - 0.5f) * (b - 0.5f), 0.2501f);
      } else if (c.shape == kRegionDiamond) {
        ASSERT_LE(std::fabs(a - 0.5f) + std::fabs(b - 0.5f), 0.5001f);
      } else if (c.shape == kRegionLine) {
        ASSERT_NEAR(a, b, 1e-4) << "on the diagonal";
      }
      // Counts x from 35 to 85, the middle half of the width. An even spread puts about 1000 of
      // the 2000 points there, with a standard deviation near 22, so the limits of 0.45 and 0.55
      // (900 and 1100) leave ample room.
      if (std::fabs(a - 0.5f) < 0.25f) ++centre;
    }
    const double share = double(centre) / kN;
    EXPECT_GT(share, c.centreLow) << c.shape << "/" << c.distribution;
    EXPECT_LT(share, c.centreHigh) << c.shape << "/" << c.distribution;
  }
  // A range of no width gives its one value, whatever the distribution.
  EXPECT_EQ(Particle_RandomInRange(5, 5, kDistGaussian), 5);
  EXPECT_EQ(Particle_RandomInRange(5, 2, kDistLinear), 5) << "a maximum below the minimum gives it";
}

// Numbers: fractions add one particle by chance, negatives emit one with a chance of 1 in k,
// relative mode scales by the region's area.
TEST_F(ParticleEmitters, EmissionNumbers) {
  PartEmitter_Create(system_);
  // The relative case depends on this size: over 100 by 100 its number 10 comes out as exactly 3
  // particles per emission.
  PartEmitter_SetRegion(system_, 0, 0, 100, 0, 100, kRegionRectangle, kDistLinear);
  // 2.25 emits two and, one time in four, a third, for a mean of 2.25; -3 emits one particle a
  // third of the time, for a mean of 0.33. The limits lie around those means.
  struct Case {
    float number;
    bool relative;
    double low, high;  // mean particles per emission
    int fewest, most;  // per emission
  } cases[] = {{2.25f, false, 2.18, 2.32, 2, 3},
               {-3, false, 0.29, 0.38, 0, 1},
               {10, true, 3, 3, 3, 3},
               {0, false, 0, 0, 0, 0}};
  constexpr int kEmissions = 2000;
  for (const Case& c : cases) {
    Particles_Clear(system_);
    PartEmitter_SetRelative(system_, 0, c.relative);
    // Both start beyond any count an emission can make, so the first emission sets them.
    int lowest = 1 << 30, highest = -1;
    for (int i = 0; i < kEmissions; ++i) {
      // Particles pile up over the 2000 emissions, as no update runs to age them; one emission's
      // yield is therefore a difference, and the final count divided by the emissions is the mean.
      const int32_t before = E(0).count;
      PartEmitter_Burst(system_, 0, type_, c.number);
      const int32_t made = E(0).count - before;
      lowest = std::min(lowest, made), highest = std::max(highest, made);
    }
    const double mean = double(E(0).count) / kEmissions;
    EXPECT_GE(mean, c.low) << c.number;
    EXPECT_LE(mean, c.high) << c.number;
    EXPECT_EQ(lowest, c.fewest) << c.number;
    EXPECT_EQ(highest, c.most) << c.number;
  }
}

TEST_F(ParticleEmitters, StreamBurstDelayAndInterval) {
  PartEmitter_Create(system_);
  PartEmitter_Stream(system_, 0, type_, 1);
  // Equal limits leave nothing to chance: the countdown is exactly 30 updates, so 29 pass without
  // a particle and the 30th emits.
  PartEmitter_SetDelay(system_, 0, 30, 30, kPartUnitFrames);
  for (int step = 1; step <= 29; ++step) PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 0) << "held back by the delay";
  PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 1) << "the delay's burst";
  PartSystem_Update(system_);
  PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 3) << "then one emission every step";

  // An interval in seconds counts the frame's delta time.
  Particles_Clear(system_);
  // The delta is in microseconds, so four updates make up the one-second interval and the eight
  // below give two emissions.
  Base_FrameTiming().time.delta = 250000;  // a frame a quarter of a second after the last
  PartEmitter_SetInterval(system_, 0, 1, 1, kPartUnitSeconds);
  for (int step = 0; step < 8; ++step) PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 2);

  // Burst mode never streams; a burst emits at once; a disabled emitter does neither.
  Particles_Clear(system_);
  // Set directly on the emitter, leaving its type and number from the stream in place, so only the
  // mode can be what stops the emission.
  E(0).mode = kEmitBurst;
  PartSystem_Update(system_);
  EXPECT_EQ(Particles_Count(system_), 0);
  PartEmitter_Burst(system_, 0, type_, 4);
  EXPECT_EQ(Particles_Count(system_), 4);
  PartEmitter_Enable(system_, 0, false);
  PartEmitter_Burst(system_, 0, type_, 4);
  EXPECT_EQ(Particles_Count(system_), 4);
  PartEmitter_Destroy(system_, 0);
  // The emitter was already disabled when destroyed, so a flag that stays false shows the call was
  // ignored. Its four particles are still draining, which keeps the slot there to look at.
  PartEmitter_Enable(system_, 0, true);
  EXPECT_FALSE(E(0).enabled) << "a destroyed emitter takes no settings";
}

TEST_F(ParticleEmitters, CountdownsDrawWholeFramesWithinTheRange) {
  PartEmitter_Create(system_);
  // Repeated because a single draw could fall inside the range by luck.
  for (int i = 0; i < 200; ++i) {
    // The limits are given in reverse, yet the draw still lies between them: a whole number from 4
    // to 9, with the upper limit left out. Particle_RandomInRange differs, giving its minimum for
    // such a range.
    PartEmitter_SetInterval(system_, 0, 10, 4, kPartUnitFrames);
    const double c = E(0).intervalCountdown;
    ASSERT_TRUE(c >= 4 && c < 10 && c == std::floor(c)) << c;
    // In seconds the countdown may hold a fraction, so only the range is checked.
    PartEmitter_SetDelay(system_, 0, 0.5f, 1.5f, kPartUnitSeconds);
    ASSERT_TRUE(E(0).delayCountdown >= 0.5 && E(0).delayCountdown < 1.5);
  }
}

TEST_F(ParticleEmitters, DirectCreationPicksAnEmitterAndReportsFailures) {
  Particles_Create(system_, 4, 5, type_, 3);
  ASSERT_EQ(Draw_PartSystemGet(system_)->emitters.size(), 1u) << "a system without emitters makes one";
  EXPECT_EQ(E(0).count, 3);
  EXPECT_EQ(E(0).particles[0].x, 4);
  PartEmitter_Create(system_);
  // With emitter 0 disabled, the next creation has to pass over it and use emitter 1.
  PartEmitter_Enable(system_, 0, false);
  Particles_CreateColour(system_, 0, 0, type_, 0x00FF00, 2);
  EXPECT_EQ(E(1).count, 2) << "the next enabled emitter";
  EXPECT_EQ(E(1).particles[0].colourParams[0], 0x00FF00u);
  EXPECT_EQ(Particles_Count(system_), 5) << "disabled emitters' particles count too";
  // Index system_ + 3 names no system and type_ + 1 no type, so each call fails on one bad
  // argument and prints the message for that one.
  EXPECT_EQ(Console([&] { Particles_Create(system_ + 3, 0, 0, type_, 1); }),
            "part_particles_create :: particle system does not exist!\n");
  EXPECT_EQ(Console([&] { Particles_Create(system_, 0, 0, type_ + 1, 1); }),
            "part_particles_create :: particle type does not exist!\n");
  EXPECT_EQ(Console([&] { PartEmitter_Stream(system_ + 3, 0, type_, 1); }),
            "part_emitter_stream :: particle system does not exist!\n");
  EXPECT_EQ(Console([&] { PartEmitter_Stream(system_, 9, type_, 1); }),
            "part_emitter_stream :: specified emitter does not exist\n");
  // Still the 3 and 2 made above: the failed calls added no particles.
  EXPECT_EQ(Particles_Count(system_), 5);
}

}  // namespace bw::particle_emitters_test
