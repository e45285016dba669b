// The effect presets: each sets the properties of its types afresh, then creates its particles.
#include "runner/draw/particles/effects/effect_presets.h"

#include <cmath>

#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/io/random_gen.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"

namespace bw {
namespace {

// Type slots, made together in this order: explosion (two per size), then three per size of
// ring, ellipse, firework, smoke, rising smoke, star, spark, flare and cloud, then rain and snow.
constexpr int kExplosion = 0, kRing = 6, kEllipse = 9, kFirework = 12, kSmoke = 15, kSmokeUp = 18,
              kStar = 21, kSpark = 24, kFlare = 27, kCloud = 30, kRain = 33, kSnow = 34,
              kTypeCount = 35;

// Everything the presets remember between calls: the two scene systems, with -1 for "not made",
// and the type indexes. The presets read types directly, so Effect_EnsureReady has to fill it
// first; until then each entry is 0 and a preset would write to type 0.
struct State {
  int32_t below = -1, above = -1;
  bool typesMade = false;
  // The type table's generation the types were made in: once the table is freed they are gone.
  uint32_t typesGeneration = 0;
  int32_t types[kTypeCount] = {};
};

// A function-local static is built on first use, so the state needs no set-up order relative to
// other globals.
State& S() {
  static State state;
  return state;
}

// Small (0), large (2) or, for anything else, medium (1).
int SizeClass(int32_t size) { return size == 0 ? 0 : size == 2 ? 2 : 1; }

// A life of n steps at the speed factor: n / f to the nearest integer, ties to even.
int32_t Life(float n, float f) { return static_cast<int32_t>(std::nearbyint(n / f)); }

// Orientation over the whole circle, drawn unrelated to the motion.
void AnyOrientation(int32_t t) { Draw_PartTypeSetOrientation(t, 0, 360, 0, 0, false); }
// The 3 selects both axes, and the wiggle is fixed at 0. Starting sizes do not depend on the frame
// rate; callers scale the increment by the speed factor.
void Size(int32_t t, float min, float max, float increment) {
  Draw_PartTypeSetSize(t, 3, min, max, increment, 0);
}

// The figures for one size class: m is the starting size, i and j the growth of the two types, v
// and d the speed and its loss per step, l1 and l2 the limits of life.
struct Explosion {
  float m, i, v, d, l1, l2, j;
};
const Explosion kExplosions[3] = {{0.1f, 0.05f, 2, 0.1f, 10, 15, 0.1f},
                                  {0.3f, 0.1f, 4, 0.18f, 12, 17, 0.2f},
                                  {0.4f, 0.2f, 7, 0.2f, 15, 20, 0.4f}};

// Two types make one explosion: a cloud of 20 coloured particles flying apart, and a single black
// one growing in the middle.
void MakeExplosion(int32_t system, float x, float y, int size, uint32_t colour, float f) {
  const Explosion& p = kExplosions[size];
  // Each size owns a pair of neighbouring slots: medium, size 1, uses types 2 and 3.
  const int32_t a = S().types[kExplosion + 2 * size], b = S().types[kExplosion + 2 * size + 1];
  Draw_PartTypeSetShape(a, 10);
  Size(a, p.m, p.m, p.i * f);
  AnyOrientation(a);
  Draw_PartTypeSetDirection(a, 0, 360, 0, 0);
  // Minimum and maximum are equal, so all start equally fast. For a medium one at factor 0.5 the
  // speed is 2 and falls by 0.09 a step.
  Draw_PartTypeSetSpeed(a, p.v * f, p.v * f, -p.d * f, 0);
  Draw_PartTypeSetAlpha2(a, 0.6f, 0);
  // Lives are divided by the factor while speeds are multiplied by it: 12 to 17 steps become 24 to
  // 34 at factor 0.5.
  Draw_PartTypeSetLife(a, Life(p.l1, f), Life(p.l2, f));
  Draw_PartTypeSetShape(b, 10);
  Size(b, p.m, p.m, p.j * f);
  AnyOrientation(b);
  Draw_PartTypeSetAlpha2(b, 0.8f, 0);
  // Both limits are l2, so the dark centre lasts as long as the longest-lived coloured particle
  // may.
  Draw_PartTypeSetLife(b, Life(p.l2, f), Life(p.l2, f));
  Particles_CreateColour(system, x, y, a, colour, 20);
  Particles_CreateColour(system, x, y, b, 0, 1);
}

// Ring and ellipse: one growing outline.
void MakeRing(int32_t system, float x, float y, int size, uint32_t colour, float f, bool ellipse) {
  static const float kRingGrowth[3] = {0.15f, 0.25f, 0.4f};
  static const float kEllipseGrowth[3] = {0.2f, 0.35f, 0.6f};
  static const float kL1[3] = {10, 13, 18}, kL2[3] = {12, 15, 20};
  // Rings and ellipses have separate slots, so the flattened scale set below for an ellipse does
  // not carry over to a ring.
  const int32_t t = S().types[(ellipse ? kEllipse : kRing) + size];
  Draw_PartTypeSetShape(t, 6);
  Draw_PartTypeSetAlpha2(t, 1, 0);
  // Starts from nothing and grows each step: a medium ring at factor 1 has size 2.5 after 10
  // steps.
  Size(t, 0, 0, (ellipse ? kEllipseGrowth : kRingGrowth)[size] * f);
  Draw_PartTypeSetLife(t, Life(kL1[size], f), Life(kL2[size], f));
  if (ellipse) Draw_PartTypeSetScale(t, 1, 0.5f);
  Particles_CreateColour(system, x, y, t, colour, 1);
}

void MakeFirework(int32_t system, float x, float y, int size, uint32_t colour, float f) {
  static const float kV[3] = {3, 6, 8}, kL1[3] = {15, 20, 30}, kL2[3] = {25, 30, 40};
  static const float kG[3] = {0.1f, 0.15f, 0.17f};
  static const int32_t kN[3] = {75, 150, 250};
  const int32_t t = S().types[kFirework + 1];  // one type serves every size
  Draw_PartTypeSetShape(t, 8);
  Size(t, 0.1f, 0.2f, 0);
  // Speeds spread from 0.5 up to the limit for the size, which fills the burst instead of drawing
  // a hollow circle.
  Draw_PartTypeSetSpeed(t, 0.5f * f, kV[size] * f, 0, 0);
  Draw_PartTypeSetDirection(t, 0, 360, 0, 0);
  Draw_PartTypeSetAlpha2(t, 1, 0.4f);
  Draw_PartTypeSetLife(t, Life(kL1[size], f), Life(kL2[size], f));
  // Direction 270 is straight down, so the sparks sink as they fade.
  Draw_PartTypeSetGravity(t, kG[size] * f, 270);
  Particles_CreateColour(system, x, y, t, colour, kN[size]);
}

// Smoke and rising smoke: single puffs scattered over a square about (x, y).
void MakeSmoke(int32_t system, float x, float y, int size, uint32_t colour, float f, bool rising) {
  static const float kA[3] = {0.2f, 0.4f, 0.4f}, kB[3] = {0.4f, 0.7f, 1}, kL[3] = {25, 30, 50};
  static const int32_t kN[3] = {6, 11, 16}, kR[3] = {5, 15, 30};
  static const float kS1[3] = {3, 5, 6}, kS2[3] = {4, 6, 7};
  const int32_t t = S().types[(rising ? kSmokeUp : kSmoke) + size];
  Draw_PartTypeSetShape(t, 10);
  // The puffs shrink slowly. A medium one loses 0.01 a step for 30 steps, 0.3 in all, so it goes
  // from between 0.4 and 0.7 to between 0.1 and 0.4.
  Size(t, kA[size], kB[size], -0.01f * f);
  Draw_PartTypeSetAlpha2(t, 0.4f, 0);
  Draw_PartTypeSetLife(t, Life(kL[size], f), Life(kL[size], f));
  if (rising) {
    Draw_PartTypeSetSpeed(t, kS1[size] * f, kS2[size] * f, 0, 0);
    // Direction 90 is straight up, with no spread; the speed range alone pulls the puffs apart.
    Draw_PartTypeSetDirection(t, 90, 90, 0, 0);
  }
  const int32_t r = kR[size];
  for (int32_t k = 0; k < kN[size]; ++k) {
    // Two statements fix the order of the draws, dy before dx. Swapping them would change where
    // the puffs land for the same random sequence.
    const auto dy = static_cast<float>(Random_IntBelow(2 * r));
    const auto dx = static_cast<float>(Random_IntBelow(2 * r));
    // Subtracting r centres the square: for a small puff r is 5, so a draw of 0 lands at x - 5 and
    // a draw of 9 at x + 4.
    Particles_CreateColour(system, x - r + dx, y - r + dy, t, colour, 1);
  }
}

// Star, spark and flare: one shrinking shape.
void MakeShine(int32_t system, float x, float y, int size, uint32_t colour, float f, int kind) {
  static const float kA[3] = {0.4f, 0.75f, 1.2f}, kK[3] = {0.02f, 0.03f, 0.04f};
  static const float kL[3] = {20, 25, 30};
  // Any kind other than star or spark is treated as a flare, here and for the shape.
  const int base = kind == kEffectStar ? kStar : kind == kEffectSpark ? kSpark : kFlare;
  const int32_t shape = kind == kEffectStar ? 4 : kind == kEffectSpark ? 9 : 8;
  // The small star's range runs down from 0.4 to 0.3.
  const float b = kind == kEffectStar && size == 0 ? 0.3f : kA[size];
  const int32_t t = S().types[base + size];
  Draw_PartTypeSetShape(t, shape);
  // The shrinking is matched to the life: a medium shape starts at 0.75 and loses 0.03 a step,
  // reaching 0 after 25 steps, which is its life. The speed factor cancels out, as it slows the
  // shrinking and lengthens the life alike.
  Size(t, kA[size], b, -kK[size] * f);
  AnyOrientation(t);
  Draw_PartTypeSetLife(t, Life(kL[size], f), Life(kL[size], f));
  Particles_CreateColour(system, x, y, t, colour, 1);
}

void MakeCloud(int32_t system, float x, float y, int size, uint32_t colour, float f) {
  static const float kM[3] = {2, 4, 8};
  const int32_t t = S().types[kCloud + size];
  Draw_PartTypeSetShape(t, 10);
  Size(t, kM[size], kM[size], 0);
  // Half as high as it is wide, which turns the round puff into a flat cloud.
  Draw_PartTypeSetScale(t, 1, 0.5f);
  // Fades in from nothing to 0.3 and out again, so the cloud neither pops up nor vanishes at once.
  Draw_PartTypeSetAlpha3(t, 0, 0.3f, 0);
  Draw_PartTypeSetLife(t, Life(100, f), Life(100, f));
  Particles_CreateColour(system, x, y, t, colour, 1);
}

// Rain and snow fall over the whole room from above its top edge; x and y play no part.
void MakeWeather(int32_t system, int size, uint32_t colour, float f, bool snow) {
  const CRoom* room = g_currentRoom;
  // Without a room there is no width or height to spread over, so nothing is made.
  if (room == nullptr) return;
  const int32_t t = S().types[snow ? kSnow : kRain];
  // The life in steps is taken from the room's height, so that particles get past the bottom edge.
  // Rain moves 7 a step for 0.2 of the height, a path of 1.4 heights; snow at its slowest moves
  // 2.5 for half the height, 1.25 heights.
  const float h = static_cast<float>(room->height) * (snow ? 0.5f : 0.2f);
  if (snow) {
    Draw_PartTypeSetShape(t, 13);
    Size(t, 0.1f, 0.25f, 0);
    Draw_PartTypeSetAlpha1(t, 0.6f);
    AnyOrientation(t);
    Draw_PartTypeSetSpeed(t, 2.5f * f, 3 * f, 0, 0);
    // A fan of 30 degrees to either side of straight down, with a wiggle so that the flakes drift.
    Draw_PartTypeSetDirection(t, 240, 300, 0, 20);
  } else {
    Draw_PartTypeSetShape(t, 3);
    Size(t, 0.2f, 0.3f, 0);
    // Angle 0 relative to the motion, so each drop points the way it falls.
    Draw_PartTypeSetOrientation(t, 0, 0, 0, 0, true);
    Draw_PartTypeSetSpeed(t, 7 * f, 7 * f, 0, 0);
    Draw_PartTypeSetDirection(t, 260, 260, 0, 0);
    Draw_PartTypeSetAlpha1(t, 0.4f);
  }
  Draw_PartTypeSetLife(t, Life(h, f), Life(h, f));
  static const int32_t kRainN[3] = {2, 5, 9}, kSnowN[3] = {1, 3, 7};
  const int32_t n = (snow ? kSnowN : kRainN)[size];
  for (int32_t k = 0; k < n; ++k) {
    // Spreads the start over 1.2 room widths, because the fall is slanted. For a width of 1000 a
    // draw of 0.5 gives 600, or 540 for snow, whose range begins 60 to the left of the room.
    const double across = room->width * (Random_Real(1) * 1.2000000476837158) - (snow ? 60 : 0);
    // A draw of 0 gives -30 and one of 20 gives -10, so particles start out of sight above the top
    // edge.
    const double down = Random_Real(20) - 30;
    Particles_CreateColour(system, static_cast<float>(across), static_cast<float>(down), t,
                               colour, 1);
  }
}

// An effect system placed at its depth, persistent.
int32_t MakeSceneSystem(float depth) {
  // The system is made without a layer, so its depth has to be set separately.
  const int32_t system = PartSystem_CreateOnLayer(-1, true);
  PartSystem_SetDepth(system, depth);
  return system;
}

}  // namespace
}  // namespace bw

// Scales the presets, whose figures are meant for 30 steps a second, to the current rate. The
// result lies above 0 and is at most 1, so Life can divide by it.
float bw::Effect_SpeedFactor() {
  const auto s = static_cast<int32_t>(bw::Base_FrameTime().rate);
  const int32_t r = bw::Base_FrameTiming().fps;
  // At 30 or below on either count the presets run unscaled. This also keeps r above 30 for the
  // divisions below.
  if (s <= 30 || r <= 30) return 1;
  // While the measured rate keeps close to the set one, the set one is used, so small dips do not
  // change the effects: 60 set and 55 measured give 0.5. At 60 and 40 the ratio is 1.5, and the
  // measured rate gives 0.75.
  if (static_cast<float>(s) / static_cast<float>(r) < 1.2f) return 30.0f / static_cast<float>(s);
  return 30.0f / static_cast<float>(r);
}

void bw::Effect_EnsureReady() {
  bw::State& st = bw::S();
  // Tested at each call, because a script can destroy these systems like any other; a new one then
  // takes the place of the old.
  if (!PartSystem_Exists(st.below)) st.below = bw::MakeSceneSystem(50);
  if (!PartSystem_Exists(st.above)) st.above = bw::MakeSceneSystem(-15000);
  // A freed type table invalidates all stored indexes at once, which the generation reveals. The
  // new types then overwrite the whole array, in slot order.
  if (!st.typesMade || st.typesGeneration != bw::Draw_PartTypeTableGeneration()) {
    st.typesMade = true;
    st.typesGeneration = bw::Draw_PartTypeTableGeneration();
    for (int32_t& t : st.types) t = PartType_Create();
  }
}

void bw::Effect_Explosion(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  bw::MakeExplosion(system, x, y, bw::SizeClass(size), colour, Effect_SpeedFactor());
}
namespace bw {

void Draw_EffectRing(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeRing(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), false);
}

void Draw_EffectEllipse(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeRing(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), true);
}
void Draw_EffectFirework(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeFirework(system, x, y, SizeClass(size), colour, Effect_SpeedFactor());
}
void Draw_EffectSmoke(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeSmoke(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), false);
}
void Draw_EffectSmokeUp(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeSmoke(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), true);
}
void Draw_EffectStar(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeShine(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), kEffectStar);
}

void Draw_EffectSpark(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeShine(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), kEffectSpark);
}

void Draw_EffectFlare(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeShine(system, x, y, SizeClass(size), colour, Effect_SpeedFactor(), kEffectFlare);
}

void Draw_EffectCloud(int32_t system, float x, float y, int32_t size, uint32_t colour) {
  MakeCloud(system, x, y, SizeClass(size), colour, Effect_SpeedFactor());
}
// Rain and snow fill the room: they have no place.
void Draw_EffectRain(int32_t system, float, float, int32_t size, uint32_t colour) {
  MakeWeather(system, SizeClass(size), colour, Effect_SpeedFactor(), false);
}

}  // namespace bw
void bw::Effect_Snow(int32_t system, float, float, int32_t size, uint32_t colour) {
  bw::MakeWeather(system, bw::SizeClass(size), colour, Effect_SpeedFactor(), true);
}

void bw::Effect_Create(int32_t system, int32_t kind, float x, float y, int32_t size, uint32_t colour) {
  using Preset = void (*)(int32_t, float, float, int32_t, uint32_t);
  // Indexed by the kind itself, so the entries must stay in the order of the kind constants,
  // explosion first and snow last.
  static constexpr Preset kPresets[] = {Effect_Explosion, bw::Draw_EffectRing,  bw::Draw_EffectEllipse, bw::Draw_EffectFirework,
                                        bw::Draw_EffectSmoke,     bw::Draw_EffectSmokeUp, bw::Draw_EffectStar,  bw::Draw_EffectSpark,
                                        bw::Draw_EffectFlare,     bw::Draw_EffectCloud, bw::Draw_EffectRain,    Effect_Snow};
  // Has to come before the preset, which reads its types from the state. It runs even for an
  // unknown kind, so the systems and types exist after a call that draws nothing.
  Effect_EnsureReady();
  // Keeps the index inside the table; an unknown kind is ignored without an error.
  if (kind < kEffectExplosion || kind > kEffectSnow) return;
  kPresets[kind](system, x, y, size, colour);
}

// Removes the particles of the two scene systems but keeps the systems and types. Effects made in
// layer systems are not touched.
void bw::Effect_Clear() {
  Particles_Clear(bw::S().below);
  Particles_Clear(bw::S().above);
}

namespace bw {

// Gives -1 until Effect_EnsureReady has made the system, so callers run that first.
int32_t Draw_EffectSystemBelow() { return S().below; }

int32_t Draw_EffectSystemAbove() { return S().above; }

int32_t Draw_EffectLayerSystem(RoomLayer* layer) {
  // Made on first use and again if it was destroyed, with its index kept in the layer. Unlike the
  // scene systems it is not persistent. The layer must not be null.
  if (!PartSystem_Exists(layer->particleSystem))
    layer->particleSystem = PartSystem_CreateOnLayer(layer->id, false);
  return layer->particleSystem;
}

// Forgets the two systems without destroying them; the next Effect_EnsureReady makes new ones. The
// types are kept, since their own generation check covers them.
void Draw_EffectReset() {
  S().below = -1;
  S().above = -1;
}

}  // namespace bw
