// The particle type table and the type setters.
#include "runner/draw/particles/records/particle_types.h"

#include <cstddef>
#include <vector>

namespace bw {
namespace {

// Owned types; null marks an empty slot, which the next create reuses.
std::vector<PartType*>& Table() {
  static std::vector<PartType*> table;
  return table;
}

// PartType_FreeAll calls so far.
uint32_t g_tableGeneration = 0;

}  // namespace

PartType* PartType_Get(int32_t type) {
  const auto& t = Table();
  return type >= 0 && static_cast<size_t>(type) < t.size() ? t[type] : nullptr;
}

void* const* PartType_Slots() { return reinterpret_cast<void* const*>(Table().data()); }

}  // namespace bw

int32_t PartType_Create() {
  auto& t = bw::Table();
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  if (slot == t.size()) t.push_back(nullptr);
  t[slot] = new PartType();
  return static_cast<int32_t>(slot);
}

void PartType_Destroy(int32_t type) {
  if (bw::PartType_Get(type) == nullptr) return;
  delete bw::Table()[type];
  bw::Table()[type] = nullptr;
}

void PartType_Clear(int32_t type) {
  PartType* p = bw::PartType_Get(type);
  if (p == nullptr) return;
  const PartType kept = *p;
  *p = PartType();
  for (int i = 3; i < 6; ++i) p->colour[i] = kept.colour[i];
  p->additive = kept.additive;
}

bool PartType_Exists(int32_t type) { return bw::PartType_Get(type) != nullptr; }

int32_t PartType_TableSize() { return static_cast<int32_t>(bw::Table().size()); }

int32_t PartType_CountLive(int32_t* highest, int32_t* slots) {
  const auto& t = bw::Table();
  int32_t count = 0;
  *highest = -1;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == nullptr) continue;
    ++count;
    *highest = static_cast<int32_t>(i);
  }
  *slots = static_cast<int32_t>(t.size());
  return count;
}

void PartType_FreeAll() {
  for (PartType* p : bw::Table()) delete p;
  bw::Table().clear();
  bw::Table().shrink_to_fit();
  ++bw::g_tableGeneration;
}

uint32_t bw::PartType_TableGeneration() { return bw::g_tableGeneration; }

namespace bw {

void PartType_SetShape(int32_t type, int32_t shape) {
  if (PartType* p = PartType_Get(type)) {
    p->shape = shape;
    p->sprite = -1;
  }
}

void PartType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random) {
  if (PartType* p = PartType_Get(type)) {
    p->sprite = sprite;
    p->animate = animate;
    p->stretch = stretch;
    p->random = random;
  }
}

void PartType_SetSubimage(int32_t type, int32_t subimage) {
  if (PartType* p = PartType_Get(type)) p->subimage = subimage;
}

void PartType_SetSize(int32_t type, int32_t axes, float min, float max, float increment,
                      float wiggle) {
  PartType* p = PartType_Get(type);
  if (p == nullptr) return;
  if (axes & 1) {
    p->sizeXMin = min;
    p->sizeXMax = max;
    p->sizeXIncrement = increment;
    p->sizeXWiggle = wiggle;
  }
  if (axes & 2) {
    p->sizeYMin = min;
    p->sizeYMax = max;
    p->sizeYIncrement = increment;
    p->sizeYWiggle = wiggle;
  }
}

void PartType_SetScale(int32_t type, float xscale, float yscale) {
  if (PartType* p = PartType_Get(type)) {
    p->xscale = xscale;
    p->yscale = yscale;
  }
}

void PartType_SetLife(int32_t type, int32_t min, int32_t max) {
  if (PartType* p = PartType_Get(type)) {
    p->lifeMin = min;
    p->lifeMax = max;
  }
}

void PartType_SetStep(int32_t type, int32_t number, int32_t stepType) {
  if (PartType* p = PartType_Get(type)) {
    p->stepNumber = number;
    p->stepType = stepType;
  }
}

void PartType_SetDeath(int32_t type, int32_t number, int32_t deathType) {
  if (PartType* p = PartType_Get(type)) {
    p->deathNumber = number;
    p->deathType = deathType;
  }
}

void PartType_SetSpeed(int32_t type, float min, float max, float increment, float wiggle) {
  if (PartType* p = PartType_Get(type)) {
    p->speedMin = min;
    p->speedMax = max;
    p->speedIncrement = increment;
    p->speedWiggle = wiggle;
  }
}

void PartType_SetDirection(int32_t type, float min, float max, float increment, float wiggle) {
  if (PartType* p = PartType_Get(type)) {
    p->directionMin = min;
    p->directionMax = max;
    p->directionIncrement = increment;
    p->directionWiggle = wiggle;
  }
}

void PartType_SetOrientation(int32_t type, float min, float max, float increment, float wiggle,
                             bool relative) {
  if (PartType* p = PartType_Get(type)) {
    p->orientationMin = min;
    p->orientationMax = max;
    p->orientationIncrement = increment;
    p->orientationWiggle = wiggle;
    p->orientationRelative = relative;
  }
}

void PartType_SetGravity(int32_t type, float amount, float direction) {
  if (PartType* p = PartType_Get(type)) {
    p->gravityAmount = amount;
    p->gravityDirection = direction;
  }
}

void PartType_SetColour(int32_t type, int32_t mode, const uint32_t* params, int32_t count) {
  PartType* p = PartType_Get(type);
  if (p == nullptr) return;
  p->colourMode = mode;
  for (int32_t i = 0; i < count && i < 6; ++i) p->colour[i] = params[i];
}

void PartType_SetAlpha1(int32_t type, float alpha) { PartType_SetAlpha3(type, alpha, alpha, alpha); }

void PartType_SetAlpha2(int32_t type, float start, float end) {
  PartType_SetAlpha3(type, start, (start + end) / 2, end);
}

void PartType_SetAlpha3(int32_t type, float start, float middle, float end) {
  if (PartType* p = PartType_Get(type)) {
    p->alpha[0] = start;
    p->alpha[1] = middle;
    p->alpha[2] = end;
  }
}

void PartType_SetBlend(int32_t type, bool additive) {
  if (PartType* p = PartType_Get(type)) p->additive = additive;
}

}  // namespace bw
