#pragma once
// Icons for items, pickups, weapons, projectiles, effects and props: one drawing per class of
// thing, scaled to the sprite's box, with its frames animating (a glint, a flicker, a burst that
// grows) so that a frame shows which thing it is and where in its animation it stands.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

enum class Icon : uint8_t {
  Sword, Bow, Bomb, Gem, Coin, Heart, Key, Potion, Shield, Ring, Food, Lamp, Rod, Star, Orb, Glove, Tunic,
  Bag, Book, Chest, Pot, Bush, Rock, Arrow, Boomerang, Flame, Beam, Hook, Sparkle, Burst, Leaf, Shadow, Drop,
  Switch, Block, Sign, Cart, Door, Bone, Shard, Ticket, Bottle, Pendant, Chess, Tent, Machine, Crate,
  CrackedWall, Rupee, NoItem, ClawCabinet, Claw, PrizeBall, PrizePile, ArcadeCabinet, CabinetFront, Television,
  SpikeBlock, MaceHead, Count
};
const char* IconName(Icon icon);

// The icon filling the picture (its whole box), in its colour, frame `frame` of `frames`.
void DrawIcon(CBitmap32& p, Icon icon, uint32_t colour, int32_t frame, int32_t frames);

// A food of the game's list by its number (0 to 51): the foods whose shape says what they are
// (the cheese's wedge, the ham, the drumstick, the eggs, the milk) drawn as such, the others
// as the food icon in the colour given.
void DrawFood(CBitmap32& p, int32_t food, uint32_t colour);

// The dungeon-progress column's marks, frame by frame: a boss dungeon still to beat (a star), the
// two dungeons without a boss (a gate each), a save level (a tent). The column sets boss marks 10
// pixels below other marks, so each mark keeps to the top 10 rows of its picture.
void DrawDungeonMark(CBitmap32& p, int32_t frame);

// A frame of a sword: the whole sword pointing up, its grip at the bottom middle of the box, for
// the poses to turn; the frames differ by a glint along the blade.
void DrawSword(CBitmap32& p, uint32_t blade, int32_t frame, int32_t frames);

}  // namespace bw::datawin::art
