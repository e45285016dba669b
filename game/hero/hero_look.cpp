// How the hero looks: his sprite, frame and animation speed by state and facing, the turn toward
// his motion, the water-surface sprite of the room, the chosen character's palette and sprites,
// and the palette-and-lighting shader set up just before he is drawn. Runs with the hero as self.

#include <cmath>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hero_look {

BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(SwordCharge);
BW_VAR(ItemHolding);
BW_VAR(DescendingLocation);
BW_VAR(MoveAssistDir);
BW_VAR(BounceBack);
BW_VAR(Action);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(PaletteSpr);
BW_VAR(Lighting);
BW_VAR(StarColors);
BW_VAR(StarColorIndex);
BW_VAR(TavinCharacterIndex);
BW_VAR(TavinCharacterPal);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(CurrentRoomIndex);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Cursed);
BW_VAR(Intro);
BW_VAR(TakeItems);
BW_VAR(TakeItems_ShowBag);

BW_FUNCTION(instance_exists);
BW_FUNCTION(sprite_get_number);
BW_FUNCTION(choose);
BW_FUNCTION(max);
BW_FUNCTION(variable_global_exists);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(TavinSprites_Construct);
BW_FUNCTION(PixelRender);

// A sprite family: one global per facing.
struct Family {
  VariableName& left;
  VariableName& right;
  VariableName& up;
  VariableName& down;
};

// Declares the four facing globals of one family and a constant that groups them, so Stand yields
// TavinSpr_Stand_Left and its siblings plus kStand. The caller supplies the final semicolon.
#define BW_HERO_FAMILY(name)          \
  BW_VAR(TavinSpr_##name##_Left);     \
  BW_VAR(TavinSpr_##name##_Right);    \
  BW_VAR(TavinSpr_##name##_Up);       \
  BW_VAR(TavinSpr_##name##_Down);     \
  const Family k##name{TavinSpr_##name##_Left, TavinSpr_##name##_Right, TavinSpr_##name##_Up, TavinSpr_##name##_Down}

BW_HERO_FAMILY(Stand);
BW_HERO_FAMILY(Stand_SwordCharge);
BW_HERO_FAMILY(Walk);
BW_HERO_FAMILY(Walk_SwordCharge);
BW_HERO_FAMILY(Carrying);
BW_HERO_FAMILY(Hurt);
BW_HERO_FAMILY(Push);
BW_HERO_FAMILY(Sword);
BW_HERO_FAMILY(SwordPoke);
BW_HERO_FAMILY(SwordSpin);
BW_HERO_FAMILY(Bow);
BW_HERO_FAMILY(Boomerang);
BW_HERO_FAMILY(Hookshot);
BW_HERO_FAMILY(Rod);
BW_HERO_FAMILY(Powder);
BW_HERO_FAMILY(PickUp);
BW_HERO_FAMILY(Throwing);
#undef BW_HERO_FAMILY

BW_VAR(TavinSpr_Falling);
BW_VAR(TavinSpr_HoldingItem);
BW_VAR(TavinSpr_Descending_Top1);
BW_VAR(TavinSpr_Descending_Bottom1);
BW_VAR(TavinSpr_Shock);
BW_VAR(TavinSpr_Star);

constexpr int32_t oFinalBoss = 24;

// The family's sprite for the hero's facing; a facing outside 1-4 leaves the sprite as it is.
void Show(RoutineFrame& f, const Family& family) {
  const Value facing = f.Self(Facing);
  if (facing == 3)
    f.Self(sprite_index) = f.Global(family.left).Get();
  else if (facing == 4)
    f.Self(sprite_index) = f.Global(family.right).Get();
  else if (facing == 1)
    f.Self(sprite_index) = f.Global(family.up).Get();
  else if (facing == 2)
    f.Self(sprite_index) = f.Global(family.down).Get();
}

// Picks the sprite from State, then Facing. Cases that do not set image_index leave the running
// frame alone, so calling this again does not restart their animation.
BW_SCRIPT(UpdateSprites) {
  const Value holding = Self(ItemHolding);
  // The existence test catches a held instance that is already gone; he is then drawn with empty
  // hands.
  const bool carrying = holding != -4 && Call(instance_exists, holding).Truthy();
  const bool charging = Self(SwordCharge).Get() > 0;
  // Reset on every call, since the backward speed of state 7 would otherwise carry over into the
  // next state.
  Self(image_speed) = 1;
  const Value stateValue = Self(State);
  const double nearest = std::round(stateValue.Real());
  // Only whole numbers select a case: 2 stays 2, but 2.5 rounds to 3, does not match, and becomes
  // -1, which falls to the default.
  const int32_t state = stateValue == nearest ? int32_t(nearest) : -1;
  switch (state) {
    case 1:
    case 26:
      // A charging sword takes precedence over a carried item, here and in the walking states.
      if (charging) {
        Show(*this, kStand_SwordCharge);
        Self(image_index) = 0;
      } else {
        Show(*this, kStand);
        Self(image_index) = carrying ? 1 : 0;
      }
      break;
    case 0:
    case 8:
    case 25:
    case 27:
      // These states ignore the sword charge; frame 1 of the standing sprite is the carrying pose.
      Show(*this, kStand);
      Self(image_index) = carrying ? 1 : 0;
      break;
    case 2:
    case 5:
      Show(*this, charging ? kWalk_SwordCharge : carrying ? kCarrying : kWalk);
      break;
    case 3:
    case 4:
      Show(*this, kHurt);
      break;
    case 11: Show(*this, kPush); break;
    case 22: Self(sprite_index) = Global(TavinSpr_Falling).Get(); break;
    case 12: Show(*this, kSword); break;
    case 14: Show(*this, kSwordPoke); break;
    case 13: Show(*this, kSwordSpin); break;
    case 15: Show(*this, kBow); break;
    case 16: Show(*this, kBoomerang); break;
    case 17: Show(*this, kHookshot); break;
    case 18: Show(*this, kRod); break;
    case 19: Show(*this, kPowder); break;
    case 6: Show(*this, kPickUp); break;
    case 7:
      // The pick-up played backwards from its last frame.
      Show(*this, kPickUp);
      // Needs the sprite that Show has just set. With 4 frames this gives 3.99, the very end of
      // frame 3, from where the negative speed counts down.
      Self(image_index) = Call(sprite_get_number, Self(sprite_index)) - Value(0.01);
      Self(image_speed) = -1.25;
      break;
    case 10: Show(*this, kThrowing); break;
    case 9: Self(sprite_index) = Global(TavinSpr_HoldingItem).Get(); break;
    case 24:
      Self(sprite_index) = Self(DescendingLocation) == 1 ? Global(TavinSpr_Descending_Top1).Get()
                                                           : Global(TavinSpr_Descending_Bottom1).Get();
      break;
    case 20: Self(sprite_index) = Global(TavinSpr_Shock).Get(); break;
    case 21: Self(sprite_index) = Global(TavinSpr_Star).Get(); break;
    default: break;  // falling over an edge, the arcade and unknown states keep their look
  }
}

// Turns the hero toward his velocity unless move assist, a bounce back or action 9 is in control,
// in which case his facing stays as it is.
BW_SCRIPT(Facing_Check) {
  if (Self(MoveAssistDir) != 0 || Self(BounceBack).Truthy() || Self(Action)[9].Truthy()) return;
  const Value hx = Self(vx), hy = Self(vy), facing = Self(Facing);
  // Stays 0 for diagonal motion and for standing still. Standing still matches no row of the table
  // below either, so the facing is kept.
  int32_t straight = 0;
  if (hx == 0 && hy < 0)
    straight = 1;
  else if (hx == 0 && hy > 0)
    straight = 2;
  else if (hy == 0 && hx < 0)
    straight = 3;
  else if (hy == 0 && hx > 0)
    straight = 4;
  if (straight != 0) {
    Self(Facing) = straight;
    return;
  }
  // Moving diagonally against his facing he turns to one of the two directions of his motion.
  struct Turn {
    int32_t facing;
    int sx, sy;  // the signs of vx and vy that turn him
    int32_t horizontal, vertical;
  };
  // Only motion away from the current facing has a row. Facing 3 (left) with vx 1 and vy -1 turns
  // to 4 or 1, while facing 3 with vx -1 matches nothing and stays.
  constexpr Turn kTurns[] = {{3, 1, 1, 4, 2},   {3, 1, -1, 4, 1}, {4, -1, 1, 3, 2}, {4, -1, -1, 3, 1},
                             {1, 1, 1, 4, 2},   {1, -1, 1, 3, 2}, {2, 1, -1, 4, 1}, {2, -1, -1, 3, 1}};
  for (const Turn& t : kTurns) {
    if (facing != t.facing) continue;
    if (!(t.sx > 0 ? hx > 0 : hx < 0) || !(t.sy > 0 ? hy > 0 : hy < 0)) continue;
    // GameMaker's choose returns one of its arguments at random, so neither axis is preferred.
    Self(Facing) = Call(choose, t.horizontal, t.vertical);
    return;
  }
}

BW_SCRIPT(Tavin_GetInWaterSprite) {
  // The room's template is tested before the level, so such a room keeps sprite 418 even on levels
  // 10 and 12.
  if (Call(TemplateCheck, Global(CurrentRoomIndex), 8, 0).Truthy()) return Return(Value::Asset(ASSET_SPRITE, 418));
  const Value level = Member(Global(Level), Index);
  if (level == 10) return Return(Value::Asset(ASSET_SPRITE, 410));
  if (level == 12) return Return(Value::Asset(ASSET_SPRITE, 409));
  Return(Value::Asset(ASSET_SPRITE, 418));
}

BW_SCRIPT(Tavin_LoadCharacterIndex) {
  // Sets the default only when the global does not exist yet, so a character chosen earlier is
  // kept. It must come first, because both lines below read the index.
  if (!Call(variable_global_exists, "TavinCharacterIndex").Truthy()) Global(TavinCharacterIndex) = 0;
  Self(PaletteSpr) = Global(TavinCharacterPal)[Global(TavinCharacterIndex).Int()].Get();
  Call(TavinSprites_Construct, Global(TavinCharacterIndex));
}

// Makes exactly one PixelRender call on every path. The boss scene comes first, then the star
// state, then the curse, then the normal look.
BW_SCRIPT(Tavin_PixelRender) {
  if (Member(Global(Level), Index) == 13) {
    // While the final boss shows the bag and takes the items the hero is drawn plain.
    for (With boss(*this, Value(oFinalBoss)); boss.Next();) {
      if (Self(Intro).Truthy() && Self(TakeItems).Truthy() && Self(TakeItems_ShowBag).Truthy()) {
        // Inside the With loop self is the boss, so the hero's own lighting has to be read through
        // Other.
        const Value lighting = Other(Lighting);
        Call(PixelRender, lighting, lighting, false, -4, 0, false, Array({}), Value(), Value());
        // Leaves the whole script, not just the loop, so the normal drawing below does not run as
        // well.
        return;
      }
    }
  }
  // An Index of -1 is raised to 0, so the palette row is never negative.
  const Value row = Call(max, Member(Member(Global(Inventory), ItemData)[46], Index), 0);
  const Value lighting = Self(Lighting);
  const Value palette = Self(PaletteSpr);
  // -4 in PaletteSpr means no palette; the value is still passed on, but with the palette switched
  // off.
  const bool paletteOn = palette != -4;
  // Tested before the curse, so a cursed hero in state 21 shows the star colors.
  if (Self(State) == 21) {
    Call(PixelRender, lighting, lighting, paletteOn, palette, row, true,
         Self(StarColors)[Self(StarColorIndex).Int()].Get(), Value(), Value());
  } else if (Global(Cursed).Truthy()) {
    Call(PixelRender, lighting, lighting, paletteOn, palette, row, true, Array({-2, -2, -2}), Value(), Value());
  } else {
    Call(PixelRender, lighting, lighting, paletteOn, palette, row, false, Array({}), Value(), Value());
  }
}

}  // namespace bw::game::hero_look
