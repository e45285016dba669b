// The end of an enemy: destroying it books the kill; its drop bursts from its feet (the item it
// carried, with the rules that keep some items away from small enemies and the stop watch away
// from the wrong moments, and for bigger enemies a chance of extra coins and small items).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::enemy_destruction {

BW_VAR(Destroyed);
BW_VAR(StatsToAdd);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(TemplateClass);
BW_VAR(DungeonTemplate);
BW_VAR(Section_ID);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(y_base);
BW_VAR(StarActive);
BW_VAR(State);
BW_VAR(Size);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(instance_destroy);
BW_FUNCTION(array_length);
BW_FUNCTION(instance_exists);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Prob);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(clamp);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(ItemExplosion);
BW_FUNCTION(ItemFromEnemySize);
BW_FUNCTION(Enemy_GoodForSpecialAttack);
BW_FUNCTION(Enemy_StopWatchItem_Allowed);

namespace {
constexpr int kClassStopWatch = 43, kClassCoins = 40, kClassSmall = 17, kClassSecond = 26;
constexpr int oGuruBar = 88, oItemStar = 206, oItemStopwatch = 207;
constexpr int kStatEnemiesDestroyed = 3;

// The record of the room the instance is in, or undefined. A death effect takes its room from where
// it stands, and an enemy that flies through walls can be knocked past the edge of every room: such
// an effect is in no room (-1).
Value RoomOf(RoutineFrame& f, const Value& rooms) {
  const Value index = f.Self(RoomIndex);
  if (index < 0 || index >= f.Call(array_length, rooms)) return Value();
  return rooms[index.Int()];
}
}  // namespace

BW_SCRIPT(Enemy_Destroy) {
  Call(instance_destroy, Self(id).Get());
  Self(Destroyed) = true;
  Call(Curse_CheckTask, 0, Value(), Value());
  VariableRef stat = Global(StatsToAdd)[kStatEnemiesDestroyed];
  stat = stat + 1;
}

BW_SCRIPT(Enemy_DestroySpawnItem) {
  Value itemClass = Arg(0);
  const Value size = Arg(1);
  Value spawnType = Arg(2);
  Value extras = Arg(3);
  if (spawnType.IsUndefined()) spawnType = 1;
  if (extras.IsUndefined()) extras = true;
  if (itemClass == -1 || itemClass == -4) return;
  if (itemClass == kClassStopWatch && !Call(Enemy_StopWatchItem_Allowed).Truthy())
    itemClass = Call(Probs_RandomItemClass_Pot, true, true);
  if (size == 0 && (itemClass == 27 || itemClass == 23 || itemClass == 33 || itemClass == 14 || itemClass == 35))
    itemClass = Call(Probs_RandomItemClass_Pot, true, true);
  Value coins = 0, small = 0, second = 0;
  const Value room = RoomOf(*this, Member(Global(Level), Rooms));
  const bool upperOfClass2 = !room.IsUndefined() && Member(room, TemplateClass).Get() == 2 && Self(FloorLevel) == 1;
  if (extras.Truthy() && (size == 3 || size == 2) && !upperOfClass2 && Call(Prob, 0.33).Truthy()) {
    const bool big = size == 3;
    auto fewCoins = [&] {
      const Value r = big ? Call(irandom_range, 2, 12) : Call(irandom_range, 1, 6);
      return Call(choose, 0, 0, 0, 0, r);
    };
    auto fewItems = [&] {
      return big ? Call(choose, 0, 0, 0, 0, 0, 1, 1, 2) : Call(choose, 0, 0, 0, 0, 0, 1);
    };
    if (itemClass == kClassCoins) {
      coins = big ? Call(irandom_range, 5, 25) : Call(irandom_range, 2, 12);
      small = fewItems();
      second = fewItems();
    } else if (itemClass == kClassSmall) {
      small = big ? Call(choose, 1, 1, 1, 1, 2, 2, 3) : Call(choose, 1, 1, 1, 1, 2);
      coins = fewCoins();
      second = fewItems();
    } else if (itemClass == kClassSecond) {
      second = big ? Call(choose, 1, 1, 1, 2, 2, 3) : Call(choose, 1, 1, 1, 2);
      coins = fewCoins();
      small = fewItems();
    } else {
      coins = fewCoins();
      small = fewItems();
      second = fewItems();
    }
  }
  Call(ItemExplosion, Self(x).Get(), Self(y_base).Get(), Call(clamp, Self(FloorLevel).Get(), 0, 1),
       Call(ItemFromEnemySize, size), coins, small, second, itemClass, spawnType);
}

BW_SCRIPT(Enemy_StopWatchItem_Allowed) {
  // Out of every room, its section is not known to be the first.
  const Value room = RoomOf(*this, Member(Member(Global(Level), DungeonTemplate).Get(), Rooms));
  if (room.IsUndefined() || Member(room, Section_ID).Get() != 0 || Member(asset::oTavin, StarActive).Truthy() ||
      Call(instance_exists, oItemStopwatch).Truthy() || Call(instance_exists, oItemStar).Truthy()) {
    Return(false);
    return;
  }
  // The kind predicates answer for object numbers: asked for an instance id, every enemy would
  // count as fit.
  int count = 0;
  for (With w(*this, asset::oEnemy); w.Next();) {
    if (Self(object_index) == oGuruBar) {
      Return(false);
      return;
    }
    if (Call(Enemy_GoodForSpecialAttack, Self(object_index).Get()).Truthy() && Self(State) != 15 && Self(Size) > 0) ++count;
  }
  Return(count >= 2);
}

}  // namespace bw::game::enemy_destruction
