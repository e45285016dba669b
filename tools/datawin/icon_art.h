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
  CrackedWall, ClawCabinet, Claw, PrizeBall, PrizePile, ArcadeCabinet, CabinetFront, Television, Count
};
const char* IconName(Icon icon);

// The icon filling the picture (its whole box), in its colour, frame `frame` of `frames`.
void DrawIcon(CBitmap32& p, Icon icon, uint32_t colour, int32_t frame, int32_t frames);

// A sword's swing: the blade at frame `frame` of `frames` along its arc from one side to the
// other, pivoting on the hilt at the bottom middle of the box.
void DrawSwordArc(CBitmap32& p, uint32_t blade, int32_t frame, int32_t frames);

}  // namespace bw::datawin::art
