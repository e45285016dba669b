// What the hero's action button does: the first of a fixed list of things around him that it can
// work on acts (save tent, throwing what he carries, chests, the shop counter, things to read or
// talk to, items to consume or lift, liftable objects, torches, curtains, a sleeper, the chicken,
// machines, the Simon frogs, a prisoner). Other objects start their dialogues from the flags set
// here. Runs with the hero as self.

#include <utility>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hero_action_button {

// Interact tries its targets one after another, and a branch that acts usually returns, so the
// order of the blocks is the order of preference when several things are in reach. A target that
// fails its conditions is passed over and the search goes on. The hero's own changes go through
// UpdateState, while other objects get a flag such as DB_Init or Lighting for their own code to
// act on. Probe finds things in front of him for any facing; the other lookups use fixed offsets.
// Throughout, -4 means no instance.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(InDoor);
BW_VAR(InDoor_Facing);
BW_VAR(InDoor_Aligned);
BW_VAR(InDoor_House);
BW_VAR(InventoryFullInst);
BW_VAR(ShopItemLook);
BW_VAR(CollidedShopItemList);
BW_VAR(SaveLevel);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Challenges);
BW_VAR(Paused);
BW_VAR(DB_Started);
BW_VAR(DB_Init);
BW_VAR(ShopInst);
BW_VAR(ShopItem);
BW_VAR(From);
BW_VAR(Active);
BW_VAR(CanConsume);
BW_VAR(CanPickup);
BW_VAR(ItemInst);
BW_VAR(Class);
BW_VAR(Amount);
BW_VAR(Get_Sound);
BW_VAR(Hidden);
BW_VAR(z);
BW_VAR(Bounces);
BW_VAR(Red);
BW_VAR(Lit);
BW_VAR(Lighting);
BW_VAR(Revealed);
BW_VAR(Location);
BW_VAR(Wake_Init);
BW_VAR(PlayNote);
BW_VAR(PlayNoteInit);

BW_FUNCTION(instance_position);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(floor);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(UpdateState);
BW_FUNCTION(CheckPickupItem);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Treasure_Open);
BW_FUNCTION(TreasureLarge_Open);
BW_FUNCTION(FromAnyStore);
BW_FUNCTION(Item_Consume);
BW_FUNCTION(Curtain_Reveal);
BW_FUNCTION(Door_LocationToDir);

// Hero states the button uses.
constexpr int32_t kIdle = 0, kStanding = 1, kHit = 3, kPickUp = 6, kTreasureOpening = 8, kThrowing = 10,
                  kSwordSpin = 13, kSwordPoke = 14, kStar = 21;

// Objects the button looks for.
constexpr int32_t oBomb = 19, oClawMachine = 50, oCurtain = 57, oTalker1 = 59, oChicken = 77, oGemLiftable = 144,
                  oTalker2 = 147, oItemBombs = 163, oItemGem = 176, oVuderedo = 185, oItemOrb = 196,
                  oChest = 209, oItemWishingStone = 211, oItem = 212, oLampFlame = 214, oSleeper = 235,
                  oTalker3 = 238, oOrbLiftable = 239, oLiftable = 241, oVendingMachine = 254, oPrisoner = 258,
                  oSaveTent = 276, oShopkeeper = 280, oSign = 281, oSimonFrogs = 282, oTorch = 302,
                  oLargeChest = 303, oWishingStoneLiftable = 344;
// Compared with the ordinary chest's sprite only; large chests have no such test.
constexpr int32_t sChestNeverOpened = 477;

// kPlaced tests the hero's whole mask, moved to the probe position (instance_place); kPoint tests
// that single point (instance_position), which is much narrower.
enum class ProbeKind { kPlaced, kPoint };
struct ProbeOffsets {
  ProbeKind kind;
  double left, right, up, down;  // see Probe: the offset from the box edge or centre on the facing's axis
  double side;                   // the offset of y for a probe to the left or right
};
// Probes 1 to 4 by facing: left and right from the box's side edge at y + side, up and down from
// the box's top or bottom edge at x.
constexpr ProbeOffsets kProbes[] = {
    {ProbeKind::kPlaced, 0, 0, 9, 2, 0},
    {ProbeKind::kPlaced, 0, 0, -5, 2, 0},
    {ProbeKind::kPoint, -5, 5, -3, 3, -6},
    {ProbeKind::kPoint, -5, 5, -5, 5, -6},
};

// The instance of the object found by probe n (1-4) in front of the hero, or -4.
Value Probe(RoutineFrame& f, int32_t n, int32_t object) {
  // n counts from 1 and must be 1 to 4, as it indexes the table without a check.
  const ProbeOffsets& p = kProbes[n - 1];
  const Value facing = f.Self(Facing);
  Value px, py;
  // Facing is 1 up, 2 down, 3 left, 4 right. Worked example for probe 3 facing right, with
  // bbox_right 108 and y 60: the point is (108 + 5, 60 - 6) = (113, 54).
  if (facing == 3) {
    px = f.Self(bbox_left) + Value(p.left);
    py = f.Self(y) + Value(p.side);
  } else if (facing == 4) {
    px = f.Self(bbox_right) + Value(p.right);
    py = f.Self(y) + Value(p.side);
  } else if (facing == 1) {
    px = f.Self(x);
    py = f.Self(bbox_top) + Value(p.up);
  } else if (facing == 2) {
    px = f.Self(x);
    py = f.Self(bbox_bottom) + Value(p.down);
  } else {
    // Any other facing finds nothing.
    return -4;
  }
  return f.Call(p.kind == ProbeKind::kPlaced ? instance_place : instance_position, px, py, object);
}

bool IsOneOf(const Value& v, std::initializer_list<int32_t> values) {
  for (int32_t n : values)
    if (v == n) return true;
  return false;
}

BW_SCRIPT(Interact) {
  // The button does nothing at all in these four states.
  if (IsOneOf(Self(State), {kSwordSpin, kSwordPoke, kStar, kHit})) return;
  const Value facing = Self(Facing);

  // The tent is looked for only to the right, on levels with SaveLevel set. This branch does not
  // return, so the checks below still run on the same press.
  if (Global(SaveLevel).Truthy() && facing == 4) {
    const Value tent = Call(instance_position, Self(bbox_right), Self(y), oSaveTent);
    if (tent != -4) {
      Call(MsgBox, "Take a break? Save and quit?", true, Value(), Value(), Value(), Value());
      Member(tent, DB_Started) = true;
    }
  }

  const Value holding = Self(ItemHolding);
  // ItemHolding can name an instance that is already gone, so it counts as carried only while it
  // exists.
  const bool carrying = holding != -4 && Call(instance_exists, holding).Truthy();
  // In a doorway he may not throw. He then still carries, and the press goes on to the checks
  // below.
  if (carrying && !Self(InDoor_Facing).Truthy() && Self(InDoor_Aligned).Truthy()) {
    Call(UpdateState, kThrowing);
    return;
  }

  const Value chest = Call(instance_position, Self(x), Self(bbox_top) - Value(3), oChest);
  // image_index 0 is the first frame, so a chest showing a later frame is not opened again. The
  // state changes before Treasure_Open runs.
  if (chest != -4 && facing == 1 && Member(chest, visible).Truthy() &&
      Member(chest, sprite_index) != Value::Asset(ASSET_SPRITE, sChestNeverOpened) && Member(chest, image_index) == 0) {
    Call(UpdateState, kTreasureOpening);
    Call(Treasure_Open, chest);
    return;
  }
  const Value largeChest = Call(instance_position, Self(x), Self(bbox_top) - Value(3), oLargeChest);
  if (largeChest != -4 && facing == 1 && Member(largeChest, visible).Truthy() && Member(largeChest, image_index) == 0) {
    Call(UpdateState, kTreasureOpening);
    Call(TreasureLarge_Open, largeChest);
    return;
  }

  // The counter needs empty hands, a keeper on the hero's floor and a shop attached to that
  // keeper.
  if (facing == 1 && !carrying) {
    const Value keeper = Call(instance_place, Self(x), Self(y) - Value(6), oShopkeeper);
    if (keeper != -4 && Member(keeper, FloorLevel) == Self(FloorLevel).Get() && Member(keeper, ShopInst) != -4) {
      const Value list = Self(CollidedShopItemList);
      // collision_rectangle_list adds to the list it is given, so the reused list must be emptied
      // first or items from an earlier press would still be in it.
      Call(ds_list_clear, list);
      // Searches a narrow strip above him: for a hero at (100, 200) it runs from (96, 170) to
      // (104, 184).
      const int32_t n = Call(collision_rectangle_list, Self(x) - Value(4), Self(y) - Value(30), Self(x) + Value(4),
                             Self(y) - Value(16), oItem, false, true, list, false)
                            .Int();
      for (int32_t i = 0; i < n; ++i) {
        // ShopItemLook is set for each candidate in turn, so when the loop stops at a match it
        // names the item the shop dialogue is about.
        Self(ShopItemLook) = Call(ds_list_find_value, list, i);
        const Value look = Self(ShopItemLook);
        if (look != -4 && Member(look, ShopItem).Truthy() && Call(FromAnyStore, Member(look, From)).Truthy()) {
          Call(UpdateState, kStanding);
          // The flag goes to the shop instance, not to the keeper.
          Member(Member(keeper, ShopInst), DB_Init) = true;
          return;
        }
      }
    }
  }

  if (facing == 2) {
    // The point lies 9 above the box's bottom edge, so this is something at his feet and not
    // beyond him.
    const Value piece = Call(instance_position, Self(x), Self(bbox_bottom) - Value(9), oVuderedo);
    if (piece != -4 && Member(piece, State) == 0) {
      Member(piece, DB_Init) = true;
      return;
    }
  }
  if (facing == 1) {
    const Value sign = Call(instance_position, Self(x), Self(bbox_top) - Value(3), oSign);
    if (sign != -4 && Member(sign, Active).Truthy()) {
      Member(sign, DB_Init) = true;
      return;
    }
  }

  const Value notice = Self(InventoryFullInst);
  if (notice != -4) {
    // Takes an item straight from the ground when the notice allows it, without passing through
    // the inventory pickup.
    if (Member(notice, CanConsume).Truthy()) {
      const Value item = Member(notice, ItemInst);
      Call(Item_Consume, Member(item, Class), Member(item, Index), Value());
      // The antidote is taken without a sound.
      if (Member(item, Class) == 36 && Member(item, Index) == 3) Member(item, Get_Sound) = -4;
      if (Member(item, Get_Sound) != -4) Call(audio_play_sound, Member(item, Get_Sound), 1, false);
      Member(item, Amount) -= 1;
      // With Amount 3 one press leaves 2, and the item and its notice stay for the next press.
      // From 1 it drops to 0: both are destroyed, and InventoryFullInst is reset so that later
      // code does not read a destroyed instance.
      if (Member(item, Amount).Get() <= 0) {
        Call(instance_destroy, item);
        Call(instance_destroy, notice);
        Self(InventoryFullInst) = -4;
      }
      return;
    }
    // A pickup that yields -4 took nothing, and the search goes on.
    if (Member(notice, CanPickup).Truthy() && Call(CheckPickupItem, Member(notice, ItemInst), Value()) != -4) return;
  }

  for (int32_t item : {oItemOrb, oItemBombs, oItemGem, oItemWishingStone})
    if (Call(CheckPickupItem, item, Value()) != -4) return;

  const Value liftable = Probe(*this, 1, oLiftable);
  if (liftable != -4) {
    const Value kind = Member(liftable, object_index);
    // What may not be lifted now: three kinds outright, anything hidden or in State 5, and in
    // State 4 only while it is both above height 2 and has Bounces over 1. So State 4 with z 5 and
    // Bounces 2 is refused, with z 1 it is lifted. A refused one does not end the press.
    const bool fixed = IsOneOf(kind, {oOrbLiftable, oGemLiftable, oWishingStoneLiftable}) ||
                       Member(liftable, Hidden).Truthy() || Member(liftable, State) == 5 ||
                       (Member(liftable, State) == 4 && Member(liftable, z).Get() > 2 && Member(liftable, Bounces).Get() > 1);
    if (!fixed) {
      Call(UpdateState, kPickUp, liftable);
      // A lifted bomb stops its fuse, except a red one and any on the last level.
      if (kind == oBomb && Member(Global(Level), Index) != 13 && !Member(liftable, Red).Truthy())
        Member(liftable, alarm)[0] = -1;
      return;
    }
  }

  // Lighting a torch needs entry 24 of the inventory to have an Index of 0 or more, and no
  // oLampFlame may exist at the time.
  if (Member(Member(Global(Inventory), ItemData)[24], Index).Get() > -1 && !Call(instance_exists, oLampFlame).Truthy()) {
    const Value torch = Probe(*this, 1, oTorch);
    // A torch already lit is passed over, so something else in reach can still react.
    if (torch != -4 && !Member(torch, Lit).Truthy()) {
      Member(torch, Lighting) = true;
      return;
    }
  }

  // The third talker uses probe 4, which reaches 5 up or down where probe 3 reaches 3; to the
  // sides the two are the same.
  for (auto [probe, talker] : {std::pair{3, oTalker1}, {3, oTalker2}, {4, oTalker3}}) {
    const Value who = Probe(*this, probe, talker);
    if (who != -4) {
      Member(who, DB_Init) = true;
      return;
    }
  }

  const Value curtain = Probe(*this, 1, oCurtain);
  // Besides being unrevealed and on his floor, the curtain must hang on the side he faces.
  if (curtain != -4 && !Member(curtain, Revealed).Truthy() && Member(curtain, FloorLevel) == Self(FloorLevel).Get() &&
      Call(Door_LocationToDir, Member(curtain, Location)) == facing) {
    Call(Curtain_Reveal, curtain);
    return;
  }

  if (Member(Global(Level), Index) == 6 && facing == 3) {
    const Value sleeper = Call(instance_position, Self(bbox_left) - Value(9), Self(y) - Value(6), oSleeper);
    if (sleeper != -4 && Member(sleeper, State) == 0) {
      Member(sleeper, Wake_Init) = true;
      // The game is paused and the hero set idle along with the wake flag.
      Global(Paused) = true;
      Call(UpdateState, kIdle);
      return;
    }
  }

  // Probe 2 differs from probe 1 only when facing up, where it reaches 14 further: -5 from the box
  // top in place of 9.
  const Value chicken = Probe(*this, 2, oChicken);
  if (chicken != -4 && !IsOneOf(Member(chicken, State), {16, 17, 15}) && !Self(InDoor).Truthy() &&
      !Self(InDoor_House).Truthy()) {
    Call(UpdateState, kPickUp, chicken);
    return;
  }

  if (facing == 1) {
    const Value vending = Call(instance_position, Self(x), Self(bbox_top) + Value(6), oVendingMachine);
    if (vending != -4) {
      // With this challenge on, the machine only shows a message and its dialogue is not started;
      // the press ends either way.
      if (Global(Challenges)[1].Truthy())
        Call(MsgBox, "\\Out of Order", Value(), Value(), Value(), Value(), true);
      else
        Member(vending, DB_Init) = true;
      return;
    }
    const Value claw = Call(instance_position, Self(x), Self(bbox_top) + Value(6), oClawMachine);
    if (claw != -4) {
      Member(claw, DB_Init) = true;
      return;
    }
    const Value frogs = Call(instance_place, Self(x), Self(bbox_top) - Value(5), oSimonFrogs);
    if (frogs != -4 && !Member(frogs, PlayNote).Truthy()) {
      // Picks the frog by the hero's distance from the left of the row, 18 to each: 40 across
      // gives 40 / 18 = 2.2, so Index 2. While a note is playing the press is ignored and Index
      // stays as it is.
      Member(frogs, Index) = Call(floor, (Self(x) - Member(frogs, x)) / Value(18));
      Member(frogs, PlayNoteInit) = true;
    }
    if (Member(Global(Level), Index) == 3) {
      // Reached even when the frogs have just reacted, as that branch does not return. The area is
      // wide: for a hero at (100, 200) it runs from (84, 152) to (116, 200).
      const Value prisoner = Call(collision_rectangle, Self(x) - Value(16), Self(y) - Value(48), Self(x) + Value(16),
                                  Self(y), oPrisoner, false, true);
      if (prisoner != -4) Member(prisoner, DB_Init) = true;
    }
  }
}

}  // namespace bw::game::hero_action_button
