// Particles: one step of a system (their birth and colour are the emitters', particle_emitters.cpp).
#include "runner/draw/particles/engine/particle_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "runner/base/profiler.h"
#include "runner/base/colour.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/io/random_gen.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The profiler's engine section that times the update of every system.
constexpr int32_t kSectionUpdateAll = 11;
constexpr float kPi = 3.1415927f;

// Whether a negative number -k spawns (a chance of 1 in k) or how many a positive one spawns.
int32_t SpawnCount(int32_t number) {
  if (number < 0) return static_cast<int32_t>(Random_Real(1) * -static_cast<double>(number)) == 0 ? 1 : 0;
  return number;
}

// The type of each particle in turn: neighbours mostly share one, looked up once for the run.
struct TypeOf {
  int32_t index = -1;
  const PartType* type = nullptr;
  const PartType* operator()(int32_t i) {
    if (i != index) index = i, type = Draw_PartTypeGet(i);
    return type;
  }
};

// Ages particle i, kills it at the end of its life and spawns from it. Spawning appends to the
// same list and may move it, so records are reached by index only.
void AgeOne(int32_t system, PartEmitter& e, int32_t emitter, int32_t i, TypeOf& typeOf) {
  Particle* p = &e.particles[static_cast<size_t>(i)];
  ++p->age;
  const PartType* type = typeOf(p->type);
  const float x = p->x, y = p->y;
  if (p->age >= p->life) {
    p->alive = false;
    if (type == nullptr) return;
    const int32_t n = SpawnCount(type->deathNumber);
    if (n > 0) Particle_Spawn(system, emitter, x, y, type->deathType, n, false, 0);
    return;
  }
  if (type == nullptr || type->stepNumber == 0) return;
  if (type->stepType == p->type) {
    Runtime_ReportError("%s", "Error: a particle cannot spawn another of the same type");
    return;
  }
  const int32_t n = SpawnCount(type->stepNumber);
  if (n > 0) Particle_Spawn(system, emitter, x, y, type->stepType, n, false, 0);
}

// Ages, kills and spawns from one emitter's particles, those spawned on the way included.
void AgeInPlace(int32_t system, PartEmitter& e, int32_t emitter) {
  TypeOf typeOf;
  for (int32_t i = 0; i < e.count; ++i) AgeOne(system, e, emitter, i, typeOf);
}

// The living particles packed to the front, each passed to `each` in its new place.
template <class Each>
void Pack(PartEmitter& e, Each&& each) {
  int32_t kept = 0;
  for (int32_t i = 0; i < e.count; ++i) {
    if (!e.particles[static_cast<size_t>(i)].alive) continue;
    if (kept != i) e.particles[static_cast<size_t>(kept)] = e.particles[static_cast<size_t>(i)];
    each(e.particles[static_cast<size_t>(kept)]);
    ++kept;
  }
  e.count = kept;
}

void Age(int32_t system, PartEmitter& e, int32_t emitter) {
  AgeInPlace(system, e, emitter);
  Pack(e, [](Particle&) {});
}

void MoveOne(Particle& p, const PartType* type) {
  if (type == nullptr) return;
  p.xprevious = p.x;
  p.yprevious = p.y;
  p.speed += type->speedIncrement;
  if (p.speed < 0) p.speed = 0;
  p.direction += type->directionIncrement;
  p.angle += type->orientationIncrement;
  const float g = type->gravityAmount;
  if (g != 0) {
    const float d = p.direction * kPi / 180, ge = type->gravityDirection * kPi / 180;
    const float vx = std::cos(d) * p.speed + std::cos(ge) * g;
    const float vy = -std::sin(d) * p.speed - std::sin(ge) * g;
    if (vx != 0) {
      const float a = std::atan2(vy, vx) * 180 / kPi;
      p.direction = a <= 0 ? -a : 360 - a;
    } else if (vy > 0) {
      p.direction = 270;
    } else if (vy < 0) {
      p.direction = 90;
    }
    p.direction -= 360 * std::trunc(std::floor(p.direction / 360));
    p.speed = std::sqrt(vx * vx + vy * vy);
  }
  // A wiggle of no amount adds nothing whatever its phase.
  const float w1 = type->directionWiggle != 0 ? Draw_ParticleWiggle(static_cast<float>((p.age + 3 * p.seed) % 24) / 6) : 0;
  const float w2 = type->speedWiggle != 0 ? Draw_ParticleWiggle(static_cast<float>((p.age + 4 * p.seed) % 20) / 5) : 0;
  const float md = (p.direction + w1 * type->directionWiggle) * kPi / 180;
  const float ms = p.speed + w2 * type->speedWiggle;
  if (md != p.motionAngle) {
    p.motionAngle = md;
    p.motionCos = std::cos(md);
    p.motionSin = std::sin(md);
  }
  p.x += p.motionCos * ms;
  p.y -= p.motionSin * ms;
}

void Move(PartEmitter& e) {
  TypeOf typeOf;
  for (int32_t i = 0; i < e.count; ++i) {
    Particle& p = e.particles[static_cast<size_t>(i)];
    MoveOne(p, typeOf(p.type));
  }
}

void GrowAndFadeOne(Particle& p, const PartType* type) {
  if (type == nullptr) return;
  p.sizeX = std::max(0.0f, p.sizeX + type->sizeXIncrement);
  p.sizeY = std::max(0.0f, p.sizeY + type->sizeYIncrement);
  Particle_UpdateColour(p);
  const float t = p.life < 1 ? 1.0f : 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
  p.alpha = t < 1 ? (1 - t) * type->alpha[0] + t * type->alpha[1]
                  : (t - 1) * type->alpha[2] + (2 - t) * type->alpha[1];
}

// One step of an emitter's particles in one pass over them: each aged (and spawned from), and
// if it lives, packed, moved, grown and faded. It is the passes of ageing all, then packing and
// moving all, one after the other: what a particle becomes depends on itself and its type alone;
// spawning draws random numbers in the same order (moving draws none) and appends beyond every
// particle not yet reached, where the pass reaches the newborn in turn as the ageing pass would.
void Step(int32_t system, PartEmitter& e, int32_t emitter) {
  TypeOf typeOf;
  int32_t kept = 0;
  for (int32_t i = 0; i < e.count; ++i) {
    AgeOne(system, e, emitter, i, typeOf);
    if (!e.particles[static_cast<size_t>(i)].alive) continue;
    if (kept != i) e.particles[static_cast<size_t>(kept)] = e.particles[static_cast<size_t>(i)];
    Particle& p = e.particles[static_cast<size_t>(kept)];
    const PartType* type = typeOf(p.type);
    MoveOne(p, type);
    GrowAndFadeOne(p, type);
    ++kept;
  }
  e.count = kept;
}

}  // namespace
}  // namespace bw

void bw::PartEmitter_AgeParticles(int32_t system, int32_t emitter) {
  if (PartEmitter* e = bw::Draw_PartEmitterGet(system, emitter)) bw::Age(system, *e, emitter);
}

void bw::PartEmitter_MoveParticles(int32_t system, int32_t emitter) {
  if (PartEmitter* e = bw::Draw_PartEmitterGet(system, emitter)) bw::Move(*e);
}

void bw::PartSystem_Update(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  // Emitters made while stepping (by nothing here today) are reached through the index.
  for (size_t i = 0; i < s->emitters.size(); ++i) {
    PartEmitter* e = s->emitters[i];
    if (!e->enabled || !(e->exists || e->draining)) continue;
    const auto emitter = static_cast<int32_t>(i);
    bw::Step(system, *e, emitter);
    bw::Draw_PartEmitterStepTimers(system, emitter);
  }
}

void bw::PartSystem_UpdateAll() {
  bw::ProfiledScope section(bw::kProfileEngine, bw::kSectionUpdateAll);
  for (int32_t i = 0; i < PartSystem_TableSize(); ++i) {
    const PartSystem* s = bw::Draw_PartSystemGet(i);
    if (s != nullptr && s->automaticUpdate) PartSystem_Update(i);
  }
}
