#pragma once
// Figures drawn for characters and creatures: a person (the hero, villagers, soldiers) with a
// head, a body and legs, or a creature of one of a set of body plans, facing down, up, left or
// right, in a pose (standing, walking, attacking, holding up, hurt, dying, lying abed). Every figure stands on
// the bottom of its box and fills its width, so a sprite's origin and size keep their meaning.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

enum class Facing : uint8_t { Down, Up, Left, Right };
// Abed: lying on her back under a blanket, seen from above, her head on the pillow at the top of
// the box; the frames are her eyes shut, open, open and speaking, and the first again all grey.
enum class Pose : uint8_t { Stand, Walk, Attack, Hold, Hurt, Die, Abed };

struct PersonLook {
  uint32_t skin, hair, tunic, legs, trim;
  int32_t headgear = 0;  // 0 none, 1 cap, 2 helmet, 3 hood, 4 crown
};

// A person filling the w x h box at x, y. `step` counts the frame within the pose (walking legs,
// a swing's reach, a fall's progress); `steps` is the pose's frame count.
void DrawPerson(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, const PersonLook& look, Facing facing,
                Pose pose, int32_t step, int32_t steps);

// The body plans a creature can have; each one reads as a different shape at 16 x 16.
enum class BodyPlan : uint8_t {
  Blob, Bat, Beetle, Eye, Serpent, Ghost, Knight, Spider, Plant, Beast, Bird, Golem, Crab, Jelly, Wisp,
  Mushroom, Count
};
const char* BodyPlanName(BodyPlan plan);

void DrawCreature(CBitmap32& p, BodyPlan plan, uint32_t colour, Facing facing, Pose pose, int32_t step,
                  int32_t steps);

// One piece of a hero sheet cell: the hero's head, his body, the whole figure, or his arm held
// out toward his facing (a sleeve and a fist, which a swing lays over the body where it reaches
// out), in a cell the sheet's slicing cuts at a fixed place.
enum class HeroPiece : uint8_t { Head, Body, Whole, Arm };
// `headEnd`, for a body, is the cell row down to which a sprite lays the head over it (0: the
// head of a standing figure): the tunic then reaches below it, the legs shorter, the feet where
// they always stand.
void DrawHeroPiece(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, const PersonLook& look, HeroPiece piece,
                   Facing facing, Pose pose, int32_t step, int32_t headEnd = 0);

}  // namespace bw::datawin::art
