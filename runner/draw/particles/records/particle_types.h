#pragma once
// Particle types: the recipe every particle is made from, kept in one process-wide table and
// referred to by index. A type is read only when a particle is born and when its particles step
// and draw; nothing points back at a type but its index, so a destroyed slot simply stops
// answering. Every routine ignores an index outside the table or naming an empty slot.

#include <cstdint>

// One type; plain values only (the record owns nothing). The initialisers are a new type's.
struct PartType {
  int32_t sprite = -1;  // -1: the built-in shape is drawn
  int32_t subimage = 0;
  bool animate = true, stretch = false, random = false;
  int32_t shape = 0;  // 0-13
  float sizeXMin = 1, sizeXMax = 1, sizeYMin = 1, sizeYMax = 1;
  float sizeXIncrement = 0, sizeYIncrement = 0, sizeXWiggle = 0, sizeYWiggle = 0;
  float xscale = 1, yscale = 1;
  int32_t lifeMin = 100, lifeMax = 100;
  int32_t deathType = 0, deathNumber = 0;  // a negative number -n: one with a chance of 1 in n
  int32_t stepType = 0, stepNumber = 0;
  float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
  float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
  float gravityAmount = 0, gravityDirection = 270;
  float orientationMin = 0, orientationMax = 0, orientationIncrement = 0, orientationWiggle = 0;
  bool orientationRelative = false;
  int32_t colourMode = 0;  // 0 one colour ... 5 random mix (see Draw_PartTypeSetColour)
  uint32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
  float alpha[3] = {1, 1, 1};  // at birth, half life, death
  bool additive = false;
};

// The colour modes and how many parameters each setter writes.
enum PartColourMode : int32_t {
  kPartColourOne = 0,     // 1 parameter
  kPartColourTwo = 1,     // 2: start, end
  kPartColourThree = 2,   // 3: start, middle, end
  kPartColourRgb = 3,     // 6: red, green, blue bounds
  kPartColourHsv = 4,     // 6: hue, saturation, value bounds
  kPartColourMix = 5,     // 2 colours mixed at random
};

namespace bw {
// ---- the table ----
// The first empty slot, or one slot appended; the type gets the defaults.
int32_t PartType_Create();
void PartType_Destroy(int32_t type);
// Every field back to its default but colour parameters 4-6 and the additive flag.
void PartType_Clear(int32_t type);
bool PartType_Exists(int32_t type);
int32_t PartType_TableSize();
// The live count; the highest live index (-1 when none) and the slot count go out.
int32_t PartType_CountLive(int32_t* highest, int32_t* slots);
// Every type and the table freed (slot count 0).
void PartType_FreeAll();
// Counts the times every type was freed: a type index kept from before a change of the count
// names no type made for its holder (the effect presets make theirs again).
uint32_t Draw_PartTypeTableGeneration();
// The type in that slot, null for none (what the particle engine reads).
PartType* Draw_PartTypeGet(int32_t type);
// The slots as the handle readers check them (null marks an empty slot).
void* const* Draw_PartTypeSlots();

// ---- setters: each writes only its fields and checks no value ----
void Draw_PartTypeSetShape(int32_t type, int32_t shape);  // the sprite becomes -1
void Draw_PartTypeSetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random);
void Draw_PartTypeSetSubimage(int32_t type, int32_t subimage);
// axes: bit 0 horizontal, bit 1 vertical.
void Draw_PartTypeSetSize(int32_t type, int32_t axes, float min, float max, float increment,
                      float wiggle);
void Draw_PartTypeSetScale(int32_t type, float xscale, float yscale);
void Draw_PartTypeSetLife(int32_t type, int32_t min, int32_t max);
void Draw_PartTypeSetStep(int32_t type, int32_t number, int32_t stepType);
void Draw_PartTypeSetDeath(int32_t type, int32_t number, int32_t deathType);
void Draw_PartTypeSetSpeed(int32_t type, float min, float max, float increment, float wiggle);
void Draw_PartTypeSetDirection(int32_t type, float min, float max, float increment, float wiggle);
void Draw_PartTypeSetOrientation(int32_t type, float min, float max, float increment, float wiggle,
                             bool relative);
void Draw_PartTypeSetGravity(int32_t type, float amount, float direction);
// The mode and its first `count` parameters; the others keep their values.
void Draw_PartTypeSetColour(int32_t type, int32_t mode, const uint32_t* params, int32_t count);
void Draw_PartTypeSetAlpha1(int32_t type, float alpha);
// The middle alpha is the mean of the two.
void Draw_PartTypeSetAlpha2(int32_t type, float start, float end);
void Draw_PartTypeSetAlpha3(int32_t type, float start, float middle, float end);
void Draw_PartTypeSetBlend(int32_t type, bool additive);
}  // namespace bw
