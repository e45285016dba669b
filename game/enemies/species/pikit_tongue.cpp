// `oEnemy_Pikit_Tongue`: the Pikit's tongue. It reaches out 30 pixels in steps of 6 and comes back
// at the same pace, then hands what it carries to its Pikit and removes itself. Well out and
// touching the hero, it takes one thing from him: an item from his bags, or coins, bombs or arrows,
// which rides on its tip. It is not an enemy: it copies its Pikit's state to be tinted with it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_pikit_tongue {

// The tongue runs on its own alarms: one changes its reach step by step, and once the reach is
// back at zero a second one delivers the load and ends it. The step event runs alongside, carrying
// the load, testing for the hero and holding both alarms back while the Pikit does something else.
// Taking a thing moves it out of the hero's inventory at that moment and spawns a real item
// instance, which from then on is the only record of what was taken. Drawing works from the start
// point, the angle and the current reach alone.
BW_VAR(LastImageSpeed);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(OffsetX);
BW_VAR(OffsetY);
BW_VAR(Dist);
BW_VAR(MaxDist);
BW_VAR(GrabDist);
BW_VAR(Angle);
BW_VAR(Inc);
BW_VAR(IncDelay);
BW_VAR(Dir);
BW_VAR(ParentInst);
BW_VAR(State);
BW_VAR(KnockBackColorFrame);
BW_VAR(ItemGrabbed);
BW_VAR(ItemInst);
BW_VAR(Hit);
BW_VAR(Paused);
BW_VAR(TavinDead);
BW_VAR(Invincible);
BW_VAR(Cape);
BW_VAR(FloorLevel);
BW_VAR(SwallowedItem_Class);
BW_VAR(SwallowedItem_Index);
BW_VAR(SwallowedItem_Amount);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(ShowShadow);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(Bags);
BW_VAR(Owns);
BW_VAR(SlotCount);
BW_VAR(Slots);
BW_VAR(Locked);
BW_VAR(Ignore);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(place_meeting);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(choose);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjPause);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Prob);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Rupee_Init);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(Inventory_DeleteItemIndex);
BW_FUNCTION(Inventory_DeleteItemClass);

namespace {

constexpr int kShooting = 7, kHeroFalling = 22;
constexpr int kArrows = 1, kBombs = 5, kCoins = 40;
constexpr int kItemFromPikit = 15, kSpawnAtOnce = 0;
constexpr double kRideBelowTip = 8, kBagChance = 0.4;
constexpr int sprHorizontal = 246, sprVertical = 247, sprRising = 245, sprFalling = 244;

// The hero's count of a class: a number for coins, element 0 of the array for bombs and arrows.
Value HeroCount(RoutineFrame& f, int cls) {
  // Coins must not be indexed and the other two must be, so a further class passed here has to
  // store its count in one of these two ways.
  const Value amount = f.Member(f.Member(f.Global(Inventory).Get(), ItemData)[cls].Get(), Amount);
  return cls == kCoins ? amount : amount[0];
}

// One thing taken from the hero onto the tip.
void TakeItem(RoutineFrame& f) {
  // Bombs taken from the purse keep this index and amount, since only coins and arrows draw an
  // amount below.
  Value cls = -1, index = 0, amount = 1;
  const bool coins = HeroCount(f, kCoins) > 0, bombs = HeroCount(f, kBombs) > 0, arrows = HeroCount(f, kArrows) > 0;
  bool found = false;
  const Value inventory = f.Global(Inventory).Get();
  const Value bags = f.Member(inventory, Bags);
  const Value list = f.Call(ds_list_create);
  // Gathers a bag and slot pair for each filled slot that may be taken, from the bags he owns.
  // Pairs are stored, not classes, so the chosen slot's index and amount can still be read after
  // the shuffle.
  for (int b = 0; b <= 5; ++b) {
    const Value bag = bags[b];
    if (!f.Member(bag, Owns).Truthy()) continue;
    for (int s = 0; s < f.Member(bag, SlotCount).Int(); ++s) {
      const Value slot = f.Member(bag, Slots)[s];
      const Value c = f.Member(slot, ItemClass);
      if (!f.Member(slot, Locked).Truthy() && !f.Member(slot, Ignore).Truthy() && c != -1 && c != 44 && c != 24 &&
          c != 46)
        f.Call(ds_list_add, list, RoutineFrame::Array({b, s}));
    }
  }
  // The chance is drawn only if some bag slot qualifies, and it is overridden when he has no
  // coins, bombs or arrows. So the purse below can be empty only when the bags offered nothing
  // either.
  if (f.Call(ds_list_size, list) > 0 && (f.Call(Prob, kBagChance).Truthy() || !(coins || bombs || arrows))) {
    f.Call(ds_list_shuffle, list);
    const Value pair = f.Call(ds_list_find_value, list, 0);
    const Value slot = f.Member(bags[pair[0].Int()], Slots)[pair[1].Int()];
    cls = f.Member(slot, ItemClass).Get();
    index = f.Member(slot, ItemIndex).Get();
    // A whole stack of the stacking kind, else one of it.
    amount = f.Member(f.Global(ItemData)[cls.Int()].Get(), Type) == 4 ? f.Member(slot, Amount).Get() : Value(1);
    found = true;
  }
  // Data structure lists are not freed by themselves, so each path out of this function destroys
  // the lists it made.
  f.Call(ds_list_destroy, list);
  if (!found) {
    const Value purse = f.Call(ds_list_create);
    // Coins go in three times to weigh the shuffle: with all three kinds in hand, coins come up 3
    // times in 5, bombs and arrows once in 5 each.
    if (coins) f.Call(ds_list_add, purse, kCoins, kCoins, kCoins);
    if (bombs) f.Call(ds_list_add, purse, kBombs);
    if (arrows) f.Call(ds_list_add, purse, kArrows);
    if (f.Call(ds_list_size, purse) == 0) {
      f.Call(ds_list_destroy, purse);
      return;  // nothing to take: tried again while it touches him
    }
    f.Call(ds_list_shuffle, purse);
    cls = f.Call(ds_list_find_value, purse, 0);
    index = 0;
    // Never more than he has.
    if (cls == kCoins) {
      amount = f.Call(choose, 1, 1, 5, 5, 10, 20, 40);
      // A draw above his count falls to 1, not to all he has: a draw of 20 against 12 coins takes
      // 1. One is always affordable, because the class entered the purse only with a count above
      // zero.
      if (amount > HeroCount(f, kCoins)) amount = 1;
    } else if (cls == kArrows) {
      amount = f.Call(choose, 1, 1, 2, 2, 3, 5, 8, 10);
      if (amount > HeroCount(f, kArrows)) amount = 1;
    }
    f.Call(ds_list_destroy, purse);
  }
  if (cls == -1) return;
  // Spawned at the same offset below the tip that the step event keeps, so the item does not jump
  // when it is first carried along.
  const Value item = f.Call(ItemSpawn, cls, f.Self(x).Get(), f.Self(y) + kRideBelowTip, kItemFromPikit, kSpawnAtOnce,
                            f.Member(asset::oTavin, FloorLevel).Get(), false);
  f.Self(ItemInst) = item;
  f.Member(item, Amount) = amount;
  const Value kind = f.Member(f.Global(ItemData)[cls.Int()].Get(), Type);
  if (kind == 0) {
    // Inside the With loop Self is the item, so the Amount read here is the one just stored on it,
    // not a variable of the tongue.
    for (With w(f, item); w.Next();) {
      f.Self(Setup) = false;
      f.Call(Rupee_Init, f.Self(Amount).Get());
    }
    const Value counts = f.Member(f.Global(Inventory).Get(), ItemData)[kCoins].Get();
    // The amount is read back from the item after its setup, so the purse loses exactly what the
    // item carries.
    f.Member(counts, Amount) = f.Member(counts, Amount) - f.Member(item, Amount);
  } else if (kind == 3 || kind == 5) {
    if (cls == kArrows) {
      f.Member(item, Setup) = false;
      f.Call(Inventory_Add, kArrows, 0, Value(0) - amount, f.Call(Inventory_FindItem, kArrows));
    } else {
      // A pickup that chooses its own amount (the bomb) keeps doing so.
      f.Call(Inventory_Add, cls, index, -1, f.Call(Inventory_FindItem, cls, index));
      for (With w(f, item); w.Next();) f.Call(Item_SetIndex, index);
    }
  } else if (kind == 1 || kind == 4) {
    for (With w(f, item); w.Next();) f.Call(Item_SetIndex, index);
    f.Call(Inventory_DeleteItemIndex, cls, index);
  } else if (kind == 2) {
    for (With w(f, item); w.Next();) f.Call(Item_SetIndex, index);
    f.Call(Inventory_DeleteItemClass, cls);
  }
  f.Member(item, ShowShadow) = false;
  f.Member(item, Get_WhenTavinCollides) = false;
  // Set only after something was really taken. The early returns leave it false, and it stops a
  // second theft for the rest of this tongue's life.
  f.Self(ItemGrabbed) = true;
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Create, 0) {
  Self(LastImageSpeed) = Self(image_speed).Get();
  Self(StartX) = Self(x).Get();
  Self(StartY) = Self(y).Get();
  Self(OffsetX) = 0;
  Self(OffsetY) = 0;
  Self(Dist) = 0;
  Self(MaxDist) = 30;
  Self(GrabDist) = 20;
  Self(Angle) = 0;
  Self(Inc) = 6;
  Self(IncDelay) = 4;
  Self(Dir) = 1;
  // -4 is GameMaker's "no instance". The step event destroys a tongue without a living parent, so
  // whoever creates it must set this before its first step.
  Self(ParentInst) = -4;
  Self(State) = 0;
  Self(KnockBackColorFrame) = 0;
  Self(ItemGrabbed) = false;
  Self(ItemInst) = -4;
  Self(Hit) = false;
  // Starts the chain; the alarm event rearms itself from here on. With these values the reach goes
  // 6, 12, 18, 24, 30 and back to 0 in ten moves, 40 steps in all, plus 8 more before the
  // handover.
  Self(alarm)[0] = Self(IncDelay).Get();
}

// One step out or back; it stands while its Pikit is knocked back. Back in, it hands over.
BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Alarm, 0) {
  if (!Self(Hit).Truthy()) {
    Self(Dist) = Self(Dist) + Self(Inc) * Self(Dir);
    if (Self(Dir) == 1) {
      if (Self(Dist) >= Self(MaxDist)) {
        Self(Dist) = Self(MaxDist).Get();
        Self(Dir) = Self(Dir) * -1;
      }
    }
    if (Self(Dir) != 1 && Self(Dist) <= 0) {
      Self(Dist) = 0;
      // Returning here skips the rearming below, so the reach stays at 0 and only the handover is
      // left to come.
      Self(alarm)[1] = Self(IncDelay) * 2;
      return;
    }
  }
  Self(alarm)[0] = Self(IncDelay).Get();
}

// Back in the mouth: what rides on it goes to the Pikit, if the Pikit is still there to take it.
BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Alarm, 1) {
  const Value item = Self(ItemInst);
  const Value pikit = Self(ParentInst);
  if (Call(instance_exists, item).Truthy() && Call(instance_exists, pikit).Truthy()) {
    Member(pikit, SwallowedItem_Class) = Member(item, Class).Get();
    Member(pikit, SwallowedItem_Index) = Member(item, Index).Get();
    Member(pikit, SwallowedItem_Amount) = Member(item, Amount).Get();
  }
  // The item goes even if no Pikit took it over. With nothing caught, the Pikit's swallowed fields
  // are left as they were.
  Call(instance_destroy, item);
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Step, 0) {
  if (!Call(instance_exists, Self(ParentInst).Get()).Truthy()) {
    Call(instance_destroy);
    return;
  }
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  // Its timers stand while the Pikit is not shooting.
  if (Member(Self(ParentInst).Get(), State) != kShooting) {
    // The runner lowers each running alarm by one a step, so adding one cancels it. An idle alarm
    // stands at -1 and is skipped, or this would set it going.
    for (int a : {0, 1})
      if (Self(alarm)[a] > -1) Self(alarm)[a] = Self(alarm)[a] + 1;
    return;
  }
  const Value item = Self(ItemInst);
  if (Call(instance_exists, item).Truthy()) {
    Member(item, x) = Self(x).Get();
    Member(item, y) = Self(y) + kRideBelowTip;
  }
  const Value hero = Value(asset::oTavin);
  // The reach test leaves a short window: only 24, 30 and 24 again pass the limit of 20, about 12
  // steps. The collision test comes last, so it runs only when all the rest allow a grab.
  if (!Member(hero, Invincible).Truthy() && !Member(hero, Cape).Truthy() && Member(hero, State) != kHeroFalling &&
      !Self(ItemGrabbed).Truthy() && Self(Dist) >= Self(GrabDist) &&
      Call(place_meeting, Self(x).Get(), Self(y).Get(), asset::oTavin).Truthy())
    TakeItem(*this);
}

// Runs after the ordinary step events, so it copies the state the Pikit ended them with, in time
// for drawing.
BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Step, 2) {
  const Value pikit = Self(ParentInst);
  if (!Call(instance_exists, pikit).Truthy()) return;
  Self(State) = Member(pikit, State).Get();
  Self(KnockBackColorFrame) = Member(pikit, KnockBackColorFrame).Get();
}

BW_OBJECT_EVENT(oEnemy_Pikit_Tongue, Draw, 0) {
  if (Global(TavinDead).Truthy()) return;
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  const Value angle = Self(Angle);
  const bool straight = angle == 0 || angle == 180 || angle == 90 || angle == 270;
  // Spreads four links as the reach grows: at 30 they stand 0, 8, 16 and 24 pixels out when
  // straight. On a diagonal the spacing is 6, applied to both axes, which gives about 8.5 along
  // the line.
  const double spacing = Self(Dist).Real() / Self(Inc).Real() * (straight ? 1.6 : 1.2);
  const double sx = Self(StartX).Real(), sy = Self(StartY).Real();
  for (int i = 0; i < 4; ++i) {
    const double d = i * spacing;
    int sprite;
    double px, py;
    if (angle == 0 || angle == 180) {
      sprite = sprHorizontal;
      px = angle == 0 ? sx + d : sx - d;
      py = sy;
    } else if (angle == 45 || angle == 225) {
      sprite = sprRising;
      px = angle == 45 ? sx + d : sx - d;
      py = angle == 45 ? sy - d : sy + d;
    } else if (angle == 90 || angle == 270) {
      sprite = sprVertical;
      px = sx;
      py = angle == 90 ? sy - d : sy + d;
    } else {
      // Takes 135 and every angle not handled above, which is drawn down and to the right as 315
      // is.
      sprite = sprFalling;
      px = angle == 135 ? sx - d : sx + d;
      py = angle == 135 ? sy - d : sy + d;
    }
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprite), 0, px, py);
  }
  // The tip is drawn last to lie over the links, at the instance's own position and not one worked
  // out from the reach.
  Call(draw_sprite, Self(sprite_index).Get(), 0, Self(x).Get(), Self(y).Get());
  Call(shader_reset);
}

}  // namespace bw::game::species_pikit_tongue
