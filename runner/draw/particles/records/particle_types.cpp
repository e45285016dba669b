// The particle type table and the type setters.
#include "runner/draw/particles/records/particle_types.h"

#include <cstddef>
#include <vector>

namespace bw {
namespace {

// Owned types; null marks an empty slot, which the next create reuses.
std::vector<PartType*>& Table() {
  // The table is built on the first call, so it can be used whatever order static objects start
  // in. Growth moves the slot array but not the types, which are separate heap objects.
  static std::vector<PartType*> table;
  return table;
}

// PartType_FreeAll calls so far.
uint32_t g_tableGeneration = 0;

}  // namespace

// An index out of range and an empty slot both give null, so callers need a single test. The sign
// is tested before the cast to an unsigned size. The pointer stays good until that type is
// destroyed or the whole table is freed.
PartType* Draw_PartTypeGet(int32_t type) {
  const auto& t = Table();
  return type >= 0 && static_cast<size_t>(type) < t.size() ? t[type] : nullptr;
}

// This is the vector's own storage, so the address can change when a create appends a slot and is
// stale after PartType_FreeAll. Fetch it again rather than keep it.
void* const* Draw_PartTypeSlots() { return reinterpret_cast<void* const*>(Table().data()); }

}  // namespace bw

int32_t bw::PartType_Create() {
  auto& t = bw::Table();
  // A linear search for the lowest hole: with slots {A, null, C} the new type gets index 1, with
  // {A, B} it gets index 2 by appending. An index can therefore be handed out again after a
  // destroy.
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  if (slot == t.size()) t.push_back(nullptr);
  t[slot] = new PartType();
  return static_cast<int32_t>(slot);
}

// The slot is emptied but not removed, so the indices of the other types stay valid and the table
// size is unchanged. Destroying the same index twice does nothing the second time.
void bw::PartType_Destroy(int32_t type) {
  if (bw::Draw_PartTypeGet(type) == nullptr) return;
  delete bw::Table()[type];
  bw::Table()[type] = nullptr;
}

void bw::PartType_Clear(int32_t type) {
  PartType* p = bw::Draw_PartTypeGet(type);
  if (p == nullptr) return;
  // The copy must be taken before the reset below overwrites the fields that are to survive it.
  const PartType kept = *p;
  *p = PartType();
  for (int i = 3; i < 6; ++i) p->colour[i] = kept.colour[i];
  p->additive = kept.additive;
}

bool bw::PartType_Exists(int32_t type) { return bw::Draw_PartTypeGet(type) != nullptr; }

int32_t bw::PartType_TableSize() { return static_cast<int32_t>(bw::Table().size()); }

int32_t bw::PartType_CountLive(int32_t* highest, int32_t* slots) {
  const auto& t = bw::Table();
  int32_t count = 0;
  *highest = -1;
  // Slots {A, null, C, null} give a count of 2, a highest index of 2 and a slot count of 4.
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == nullptr) continue;
    ++count;
    *highest = static_cast<int32_t>(i);
  }
  *slots = static_cast<int32_t>(t.size());
  return count;
}

void bw::PartType_FreeAll() {
  for (PartType* p : bw::Table()) delete p;
  bw::Table().clear();
  bw::Table().shrink_to_fit();
  // Counted even when the table was already empty. Indices start again from 0 after this, so an
  // old index may later name a different type, and only the changed count tells a holder so.
  ++bw::g_tableGeneration;
}

uint32_t bw::Draw_PartTypeTableGeneration() { return bw::g_tableGeneration; }

namespace bw {

void Draw_PartTypeSetShape(int32_t type, int32_t shape) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->shape = shape;
    // A sprite set earlier would otherwise still take the place of the shape, so of the two
    // setters the later call wins.
    p->sprite = -1;
  }
}

void Draw_PartTypeSetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    // The shape is left alone, so passing -1 here brings the last shape back.
    p->sprite = sprite;
    p->animate = animate;
    p->stretch = stretch;
    p->random = random;
  }
}

void Draw_PartTypeSetSubimage(int32_t type, int32_t subimage) {
  if (PartType* p = Draw_PartTypeGet(type)) p->subimage = subimage;
}

void Draw_PartTypeSetSize(int32_t type, int32_t axes, float min, float max, float increment,
                      float wiggle) {
  PartType* p = Draw_PartTypeGet(type);
  if (p == nullptr) return;
  // The two bits are tested separately: axes 3 writes both sets, 1 or 2 writes one, and 0 writes
  // nothing.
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

void Draw_PartTypeSetScale(int32_t type, float xscale, float yscale) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->xscale = xscale;
    p->yscale = yscale;
  }
}

void Draw_PartTypeSetLife(int32_t type, int32_t min, int32_t max) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->lifeMin = min;
    p->lifeMax = max;
  }
}

void Draw_PartTypeSetStep(int32_t type, int32_t number, int32_t stepType) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->stepNumber = number;
    p->stepType = stepType;
  }
}

void Draw_PartTypeSetDeath(int32_t type, int32_t number, int32_t deathType) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->deathNumber = number;
    p->deathType = deathType;
  }
}

void Draw_PartTypeSetSpeed(int32_t type, float min, float max, float increment, float wiggle) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->speedMin = min;
    p->speedMax = max;
    p->speedIncrement = increment;
    p->speedWiggle = wiggle;
  }
}

void Draw_PartTypeSetDirection(int32_t type, float min, float max, float increment, float wiggle) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->directionMin = min;
    p->directionMax = max;
    p->directionIncrement = increment;
    p->directionWiggle = wiggle;
  }
}

void Draw_PartTypeSetOrientation(int32_t type, float min, float max, float increment, float wiggle,
                             bool relative) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->orientationMin = min;
    p->orientationMax = max;
    p->orientationIncrement = increment;
    p->orientationWiggle = wiggle;
    p->orientationRelative = relative;
  }
}

void Draw_PartTypeSetGravity(int32_t type, float amount, float direction) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->gravityAmount = amount;
    p->gravityDirection = direction;
  }
}

void Draw_PartTypeSetColour(int32_t type, int32_t mode, const uint32_t* params, int32_t count) {
  PartType* p = Draw_PartTypeGet(type);
  if (p == nullptr) return;
  p->colourMode = mode;
  // Bounded by the array as well as by the count, so a count above 6 is cut to 6. With a count of
  // 2 only colour[0] and colour[1] change, and colour[2] to colour[5] keep what an earlier mode
  // left there.
  for (int32_t i = 0; i < count && i < 6; ++i) p->colour[i] = params[i];
}

void Draw_PartTypeSetAlpha1(int32_t type, float alpha) { Draw_PartTypeSetAlpha3(type, alpha, alpha, alpha); }

void Draw_PartTypeSetAlpha2(int32_t type, float start, float end) {
  // A start of 1 and an end of 0 store 1, 0.5, 0.
  Draw_PartTypeSetAlpha3(type, start, (start + end) / 2, end);
}

void Draw_PartTypeSetAlpha3(int32_t type, float start, float middle, float end) {
  if (PartType* p = Draw_PartTypeGet(type)) {
    p->alpha[0] = start;
    p->alpha[1] = middle;
    p->alpha[2] = end;
  }
}

void Draw_PartTypeSetBlend(int32_t type, bool additive) {
  if (PartType* p = Draw_PartTypeGet(type)) p->additive = additive;
}

}  // namespace bw
