// Emitter slots, their settings and timers, emission into a region, and direct creation.
#include "runner/draw/particles/records/particle_emitters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/io/random_gen.h"
#include "runner/base/colour.h"
#include "runner/base/frame_timing.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Keeps the emitters of each system in reusable slots and turns their settings and timers into
// particles. Every step counts down an emitter's delay, then its interval; when one runs out, the
// burst reads the stored region and passes it to the region emission, which settles a number of
// particles, picks a point for each and has it appended to the emitter's list. Direct creation
// skips the region and appends to the first usable emitter. A destroyed emitter keeps its slot
// while it drains, and the timer step is what releases the slot once its count is 0.
void PartEmitter_RerollInterval(PartEmitter& e);

// Raised by create, lowered by destroy and by freeing a record that still exists. Draining
// emitters are no longer in it.
int32_t g_liveEmitters = 0;

// The emitter when the system is valid and the index is inside its slots (whatever its state).
PartEmitter* Slot(int32_t system, int32_t emitter) {
  PartSystem* s = Draw_PartSystemGet(system);
  if (s == nullptr || emitter < 0 || static_cast<size_t>(emitter) >= s->emitters.size()) return nullptr;
  return s->emitters[static_cast<size_t>(emitter)];
}

// The emitter only when it exists.
PartEmitter* Live(int32_t system, int32_t emitter) {
  PartEmitter* e = Slot(system, emitter);
  return e != nullptr && e->exists ? e : nullptr;
}

// The settings a new or cleared emitter starts with; the particle list is left alone.
void RestoreDefaults(PartEmitter& e) {
  PartEmitter d;
  d.exists = e.exists;
  // The swap hands the particle list over without copying it. Whatever is not carried over here,
  // the draining flag and the name included, falls back to its initialiser.
  d.particles.swap(e.particles);
  d.count = e.count;
  e = std::move(d);
}

// Uniform gaussian draw in [-3, 3) by rejection, as both gaussian distributions take it.
float GaussianX() {
  for (;;) {
    const float x = static_cast<float>((Random_Real(1) - 0.5) * 6.0);
    const float p = std::exp(-x * x * 0.5f);
    // Accepts x with probability exp(-x*x/2): nearly always around 0, about 0.14 of the time at 2
    // and 0.01 at 3. The number of random draws used therefore varies from call to call.
    if (p > Random_Real(1)) return x;
  }
}

// A wait drawn between the two bounds, given in either order; equal bounds give that value without
// using a random number. In frames the span is cut to a whole number and its end left out, so 10
// to 15 gives 10, 11, 12, 13 or 14.
double Countdown(double min, double max, int32_t unit) {
  const double low = min < max ? min : max;
  const double span = (min < max ? max : min) - low;
  if (span == 0) return low;
  if (unit == kPartUnitFrames) return low + Random_IntBelow(static_cast<int32_t>(span));
  return low + Random_Real(span);
}

// The time one step takes in the unit: one frame, or the frame's delta time in seconds.
double StepTime(int32_t unit) {
  // Any unit other than frames is counted in seconds.
  if (unit == kPartUnitFrames) return 1;
  return static_cast<float>(static_cast<double>(Base_FrameTime().delta) * 0.000001);
}

// A random value over the range, each value as likely.
float RangeLinear(float min, float max) { return Particle_RandomInRange(min, max, kDistLinear); }

// The draw is cut to a whole number and only its low 8 bits are kept, so values above 255 wrap:
// 300 becomes 44.
uint32_t RandomChannel(uint32_t min, uint32_t max) {
  return static_cast<uint32_t>(static_cast<int64_t>(RangeLinear(float(min), float(max)))) & 0xFFu;
}

// Unlike RandomChannel this limits the draw instead of wrapping it: 300 becomes 255.
int32_t RandomClamped(uint32_t min, uint32_t max) {
  const auto v = static_cast<int64_t>(RangeLinear(float(min), float(max)));
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

PartEmitter* Draw_PartEmitterGet(int32_t system, int32_t emitter) { return Slot(system, emitter); }

int32_t Draw_PartEmitterCountLive() { return g_liveEmitters; }

}  // namespace bw

int32_t bw::PartEmitter_Create(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return -1;
  size_t slot = 0;
  while (slot < s->emitters.size() && (s->emitters[slot]->exists || s->emitters[slot]->draining)) ++slot;
  // Slots hold pointers, so growing the array does not move the records and a PartEmitter pointer
  // stays good until its system's emitters are freed.
  if (slot == s->emitters.size()) s->emitters.push_back(new PartEmitter());
  PartEmitter& e = *s->emitters[slot];
  // Must be set before the defaults are restored, because RestoreDefaults carries the present
  // value of exists over.
  e.exists = true;
  bw::RestoreDefaults(e);
  ++bw::g_liveEmitters;
  return static_cast<int32_t>(slot);
}

void bw::PartEmitter_Clear(int32_t system, int32_t emitter) {
  // With the number back at 0 a cleared emitter produces nothing, although its mode of -1 still
  // runs the interval timer.
  if (PartEmitter* e = bw::Live(system, emitter)) bw::RestoreDefaults(*e);
}

void bw::PartEmitter_Destroy(int32_t system, int32_t emitter) {
  // Going through Live makes a second destroy do nothing, so the live count drops once per
  // emitter.
  PartEmitter* e = bw::Live(system, emitter);
  if (e == nullptr) return;
  e->exists = false;
  // Keeps PartEmitter_Create away from the slot, whose list may still hold particles, until
  // Draw_PartEmitterStepTimers finds the count at 0.
  e->draining = true;
  --bw::g_liveEmitters;
}

void bw::PartEmitter_DestroyAll(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  // Testing before decrementing lets the unsigned index reach 0 and stop there. Destroying leaves
  // the array's size alone.
  for (size_t i = s->emitters.size(); i-- > 0;) PartEmitter_Destroy(system, static_cast<int32_t>(i));
}

void bw::PartSystem_FreeEmitters(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  for (PartEmitter* e : s->emitters) {
    // Draining emitters were already taken off the count when they were destroyed.
    if (e->exists) --bw::g_liveEmitters;
    delete e;
  }
  s->emitters.clear();
  s->emitters.shrink_to_fit();
}

bool bw::PartEmitter_Exists(int32_t system, int32_t emitter) { return bw::Live(system, emitter) != nullptr; }

void bw::PartEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin,
                                   float ymax, int32_t shape, int32_t distribution) {
  PartEmitter* e = bw::Live(system, emitter);
  if (e == nullptr) return;
  // The bounds are kept as given, not sorted. For a line their order chooses the diagonal, since
  // it runs from (xmin, ymin) to (xmax, ymax).
  e->xmin = xmin, e->xmax = xmax, e->ymin = ymin, e->ymax = ymax;
  e->shape = shape;
  e->distribution = distribution;
}

void bw::PartEmitter_Stream(int32_t system, int32_t emitter, int32_t type, float number) {
  if (!PartSystem_Exists(system)) {
    bw::Value_MainConsolePrintf("part_emitter_stream :: particle system does not exist!\n");
    return;
  }
  // Slot rather than Live: the settings are also stored on a draining or free slot, but the burst
  // that would use them tests for existence and emits nothing there.
  PartEmitter* e = bw::Slot(system, emitter);
  if (e == nullptr) {
    bw::Value_MainConsolePrintf("part_emitter_stream :: specified emitter does not exist\n");
    return;
  }
  e->type = type;
  e->number = number;
  // The interval countdown is left as it stands, so a stream joins a wait already running. With
  // the default interval of 0 it emits on every step.
  e->mode = kEmitStream;
}

void bw::PartEmitter_Burst(int32_t system, int32_t emitter, int32_t type, float number) {
  PartEmitter* e = bw::Live(system, emitter);
  // The enabled test sits here and not in the timers, so a disabled emitter's countdowns go on
  // running while its emissions are dropped.
  if (e == nullptr || !e->enabled) return;
  PartEmitter_EmitInRegion(system, emitter, e->xmin, e->ymin, e->xmax - e->xmin, e->ymax - e->ymin,
                               e->shape, e->distribution, type, number);
}

void bw::PartEmitter_SetDelay(int32_t system, int32_t emitter, float min, float max, int32_t unit) {
  PartEmitter* e = bw::Live(system, emitter);
  if (e == nullptr) return;
  e->delayUnit = unit;
  e->delayMin = min;
  e->delayMax = max;
  // The new delay starts at once, replacing one still running. A range of 0 to 0 means no delay.
  PartEmitter_RerollDelay(*e);
}

void bw::PartEmitter_SetInterval(int32_t system, int32_t emitter, float min, float max, int32_t unit) {
  PartEmitter* e = bw::Live(system, emitter);
  if (e == nullptr) return;
  e->intervalUnit = unit;
  e->intervalMin = min;
  e->intervalMax = max;
  PartEmitter_RerollInterval(*e);
}

void bw::PartEmitter_Enable(int32_t system, int32_t emitter, bool enabled) {
  if (PartEmitter* e = bw::Live(system, emitter)) e->enabled = enabled;
}

void bw::PartEmitter_SetRelative(int32_t system, int32_t emitter, bool relative) {
  if (PartEmitter* e = bw::Live(system, emitter)) e->relative = relative;
}

void bw::PartEmitter_RerollDelay(PartEmitter& e) {
  e.delayCountdown = bw::Countdown(e.delayMin, e.delayMax, e.delayUnit);
}

namespace bw {
namespace {

void PartEmitter_RerollInterval(PartEmitter& e) {
  // Drawn anew after every emission, so a range of intervals gives uneven gaps.
  e.intervalCountdown = bw::Countdown(e.intervalMin, e.intervalMax, e.intervalUnit);
}

}  // namespace

void Draw_PartEmitterStepTimers(int32_t system, int32_t emitter) {
  PartEmitter* e = Slot(system, emitter);
  if (e == nullptr) return;
  // While a delay runs the interval stands still. The delay is not drawn again after it ends, so
  // it works once per PartEmitter_SetDelay or PartEmitter_RerollDelay.
  if (e->delayCountdown > 0) {
    e->delayCountdown -= StepTime(e->delayUnit);
    // The end of the delay emits once whatever the mode; a streaming emitter starts its interval
    // on the next step.
    if (e->delayCountdown <= 0) PartEmitter_Burst(system, emitter, e->type, e->number);
    return;
  }
  // Tests for "not burst", so the initial mode of -1 counts as streaming.
  if (e->mode != kEmitBurst) {
    e->intervalCountdown -= StepTime(e->intervalUnit);
    if (e->intervalCountdown <= 0) {
      PartEmitter_Burst(system, emitter, e->type, e->number);
      // The overshoot is not carried over and a step emits at most once. An interval of 0.02 s
      // with steps of 0.016 s emits on every second step.
      PartEmitter_RerollInterval(*e);
    }
  }
  // The point where a drained slot becomes free for PartEmitter_Create.
  if (e->count == 0) e->draining = false;
}

}  // namespace bw

float bw::Particle_RandomInRange(float min, float max, int32_t distribution) {
  const float span = max - min;
  // Written as a negation so that a NaN span also returns min. No random number is used in this
  // case.
  if (!(span > 0)) return min;
  // Maps [-3, 3) onto the range, so that a draw of 0 lands in the middle.
  if (distribution == kDistGaussian) return (bw::GaussianX() + 3) * (1.0f / 6.0f) * span + min;
  if (distribution == kDistInverseGaussian) {
    float x = bw::GaussianX();
    // Moves the negative half above the positive one, which puts the peak at both ends and the
    // thin tails in the middle: -1 becomes 5, or 5/6 of the span, while 1 stays at 1/6.
    if (x < 0) x += 6;
    return x * (1.0f / 6.0f) * span + min;
  }
  return static_cast<float>(min + bw::Random_Real(1) * span);
}

void bw::PartEmitter_EmitInRegion(int32_t system, int32_t emitter, float left, float top, float width,
                                      float height, int32_t shape, int32_t distribution, int32_t type,
                                      float number) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  PartEmitter* e = bw::Slot(system, emitter);
  if (s == nullptr || e == nullptr) return;
  float n = number;
  // A relative number is a density: 10 over a region of 100 by 100 gives 10000 * 10 * 0.00003 = 3
  // particles.
  if (e->relative) n = width * height * number * 0.00003f;
  if (n < 0) {
    // -k: one particle with a chance of 1 in k. Between -1 and 0 the chance is read as 1 in 1.
    const auto k = static_cast<int32_t>(n);
    // The conversion has dropped any fraction, so -2.5 is a chance of 1 in 2.
    if (k != 0 && bw::Random_IntBelow(-k) != 0) return;
    n = 1;
  }
  auto count = static_cast<int32_t>(n);
  const float fraction = n - static_cast<float>(count);
  // The fraction becomes the chance of one more particle: 2.3 gives 2, and a third about 30% of
  // the time, so the average over many emissions matches the number.
  if (fraction > 0 && !(bw::Random_Real(1) > fraction)) ++count;
  if (count <= 0) return;
  // Room for the whole batch is made here, with spare entries, so the one-by-one spawns below do
  // not have to grow the list.
  if (static_cast<size_t>(e->count) + static_cast<size_t>(count) >= e->particles.size())
    e->particles.resize(static_cast<size_t>(e->count) + static_cast<size_t>(count) + 100);
  // The region as a corner and two edge vectors; a point is the corner plus a times the first and
  // b times the second, with a and b from 0 to 1.
  float ox = left, oy = top, ux = width, uy = 0, vx = 0, vy = height;
  if (s->globalSpace) {
    const float* m = s->transform;
    // The system's position is added before the matrix is applied, so the matrix turns and scales
    // it too.
    ox += s->x;
    oy += s->y;
    const float tx = ox * m[0] + oy * m[4] + m[12], ty = ox * m[1] + oy * m[5] + m[13];
    ox = tx, oy = ty;
    // Edges are directions, so they take the matrix's rotation and scale but not its translation.
    ux = width * m[0], uy = width * m[1];
    vx = height * m[4], vy = height * m[5];
  }
  for (int32_t i = 0; i < count; ++i) {
    float a, b;
    for (;;) {
      a = Particle_RandomInRange(0, 1, distribution);
      b = Particle_RandomInRange(0, 1, distribution);
      if (distribution == kDistInverseGaussian && shape != kRegionLine) {
        // Two inverse gaussian axes would crowd the corners. Making one of them even, chosen by a
        // coin toss, crowds the edges instead.
        if (bw::Random_Real(1) < 0.5) a = static_cast<float>(bw::Random_Real(1));
        else b = static_cast<float>(bw::Random_Real(1));
      }
      if (shape == kRegionEllipse) {
        // Points outside the circle of radius 0.5 around the middle of the unit square are drawn
        // again. For a = b = 0.8 the sum is 0.18, which passes here, while the diamond's sum of
        // 0.6 is refused.
        if ((a - 0.5f) * (a - 0.5f) + (b - 0.5f) * (b - 0.5f) > 0.25f) continue;
      } else if (shape == kRegionDiamond) {
        if (std::fabs(a - 0.5f) + std::fabs(b - 0.5f) > 0.5f) continue;
      } else if (shape == kRegionLine) {
        // Equal fractions along both edges keep the point on the region's diagonal.
        b = a;
      }
      break;
    }
    Particle_Spawn(system, emitter, ox + a * ux + b * vx, oy + a * uy + b * vy, type, 1, false, 0);
  }
}

namespace bw {
namespace {

void Create(int32_t system, float x, float y, int32_t type, int32_t number, bool colourGiven,
            uint32_t colour) {
  PartSystem* s = Draw_PartSystemGet(system);
  if (s == nullptr) {
    Value_MainConsolePrintf("part_particles_create :: particle system does not exist!\n");
    return;
  }
  // Tested before an emitter is looked for, so a bad type does not leave a new emitter behind.
  if (!PartType_Exists(type)) {
    Value_MainConsolePrintf("part_particles_create :: particle type does not exist!\n");
    return;
  }
  int32_t target = -1;
  for (size_t i = 0; i < s->emitters.size() && target == -1; ++i)
    if (s->emitters[i]->enabled && s->emitters[i]->exists) target = static_cast<int32_t>(i);
  // Reached also when all existing emitters are disabled. The new one stays, and later calls find
  // it.
  if (target == -1) target = PartEmitter_Create(system);
  Particle_Spawn(system, target, x, y, type, number, colourGiven, colour);
}

}  // namespace
}  // namespace bw

void bw::Particles_Create(int32_t system, float x, float y, int32_t type, int32_t number) {
  bw::Create(system, x, y, type, number, false, 0);
}

void bw::Particles_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                                    int32_t number) {
  bw::Create(system, x, y, type, number, true, colour);
}

void bw::Particles_Clear(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  for (PartEmitter* e : s->emitters) {
    e->particles.clear();
    e->particles.shrink_to_fit();
    e->count = 0;
  }
}

int32_t bw::Particles_Count(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return 0;
  int32_t total = 0;
  // Adds the counts, not the list sizes, since the lists hold spare entries past the count.
  for (const PartEmitter* e : s->emitters) total += e->count;
  return total;
}

// ---- birth ----
void bw::Particle_Spawn(int32_t system, int32_t emitter, float x, float y, int32_t type, int32_t count,
                            bool colourGiven, uint32_t colour) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  PartEmitter* e = bw::Draw_PartEmitterGet(system, emitter);
  const PartType* t = bw::Draw_PartTypeGet(type);
  if (s == nullptr || e == nullptr || t == nullptr || count <= 0) return;
  const auto needed = static_cast<size_t>(e->count) + static_cast<size_t>(count);
  if (needed >= e->particles.size()) e->particles.resize(needed + 100);
  // The matrix's rotation in degrees: m[0] = 0 with m[4] = 1 gives 90. It is added to the
  // direction of travel below, while the drawn angle stays as the type sets it.
  const float rotation = s->globalSpace ? std::atan2(s->transform[4], s->transform[0]) * 57.29578f : 0;
  for (int32_t n = 0; n < count; ++n) {
    // The entry may have held an earlier particle. Its motion angle, cosine and sine are not
    // reset, because they depend on each other and not on the particle.
    Particle& p = e->particles[static_cast<size_t>(e->count)];
    p.x = p.xprevious = x;
    p.y = p.yprevious = y;
    p.alive = true;
    p.type = type;
    p.speed = bw::RangeLinear(t->speedMin, t->speedMax);
    p.direction = bw::RangeLinear(t->directionMin, t->directionMax);
    p.angle = bw::RangeLinear(t->orientationMin, t->orientationMax);
    p.life = static_cast<int32_t>(bw::RangeLinear(float(t->lifeMin), float(t->lifeMax)));
    p.age = 0;
    p.colourMode = t->colourMode;
    std::copy(std::begin(t->colour), std::end(t->colour), std::begin(p.colourParams));
    // Needs the age, life, colour mode and parameters set above; age 0 selects the colour at
    // birth.
    Particle_UpdateColour(p);
    p.alpha = t->alpha[0];
    // One draw serves both axes, so width and height grow together: 1 to 2 and 2 to 4 with 0.5
    // give 1.5 and 3.
    const auto r = static_cast<float>(bw::Random_Real(1));
    p.sizeX = t->sizeXMin + (t->sizeXMax - t->sizeXMin) * r;
    p.sizeY = t->sizeYMin + (t->sizeYMax - t->sizeYMin) * r;
    p.startFrame = t->random ? static_cast<int32_t>(bw::Random_IntBelow(10000)) : t->subimage;
    p.frame = static_cast<float>(p.startFrame);
    p.direction += rotation;
    p.seed = static_cast<int32_t>(bw::Random_IntBelow(100000));
    if (colourGiven) {
      // The current colour was already chosen from the type, so the given one shows from the next
      // Particle_UpdateColour.
      p.colourMode = kPartColourOne;
      p.colourParams[0] = colour;
    }
    ++e->count;
  }
}

void bw::Particle_UpdateColour(Particle& p) {
  const uint32_t* c = p.colourParams;
  // Birth, where the random modes pick their colour. A life of 0 or less also ends here, which
  // keeps it out of the divisions below.
  if (p.age <= 0 || p.life <= 0) {
    switch (p.colourMode) {
      case kPartColourRgb: {
        const uint32_t red = bw::RandomChannel(c[0], c[1]);
        const uint32_t green = bw::RandomChannel(c[2], c[3]);
        const uint32_t blue = bw::RandomChannel(c[4], c[5]);
        p.colour = red | green << 8 | blue << 16;
        break;
      }
      case kPartColourHsv: {
        const int32_t h = bw::RandomClamped(c[0], c[1]);
        const int32_t s = bw::RandomClamped(c[2], c[3]);
        const int32_t v = bw::RandomClamped(c[4], c[5]);
        ColourHSV hsv;
        hsv.Set(float(h), float(s), float(v));
        p.colour = hsv.ToRGB();
        break;
      }
      case kPartColourMix: p.colour = bw::Colour_Merge(c[0], c[1], static_cast<float>(bw::Random_Real(1))); break;
      case kPartColourOne:
      case kPartColourTwo:
      case kPartColourThree: p.colour = c[0]; break;
      default: break;
    }
    return;
  }
  const float life = static_cast<float>(p.life), age = static_cast<float>(p.age);
  switch (p.colourMode) {
    case kPartColourOne: p.colour = c[0]; break;
    case kPartColourTwo: p.colour = bw::Colour_Merge(c[0], c[1], std::min(1.0f, age / life)); break;
    case kPartColourThree: {
      // Runs from 0 to 2 over the life, the first half blending colours 0 and 1 and the second 1
      // and 2. Age 75 of 100 gives 1.5, halfway between the last two.
      const float t = std::min(2.0f, 2 * age / life);
      p.colour = t < 1 ? bw::Colour_Merge(c[0], c[1], t) : bw::Colour_Merge(c[1], c[2], t - 1);
      break;
    }
    // Colours picked at random at birth stay as they are.
    default: break;
  }
}
