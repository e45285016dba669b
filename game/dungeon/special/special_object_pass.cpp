// Dungeon_Draw_SpecialObjs: one room's random special objects. The room's required special object
// goes into the first container, in drawn order, that can hold it; then the optional objects are
// weighed against fixed chances and the level's limits, in a fixed order that is also the order
// of the random draws, so one seed gives one level. A room whose required object found no place
// answers false and is built again.

#include <initializer_list>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::special_object_pass {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(RoomIndex_Entrance);
BW_VAR(ShopCount);
BW_VAR(MaxShops);
BW_VAR(AltarCount);
BW_VAR(BonusTreasureCount);
BW_VAR(MaxBonusTreasures);
BW_VAR(NoEnemyRoomCount);
BW_VAR(MaxNoEnemyRooms);
BW_VAR(Stars);
BW_VAR(SpecialObject);
BW_VAR(SpecialObject_InSection);
BW_VAR(Section_ID);
BW_VAR(UnusedZone);
BW_VAR(SizeIndex);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(TemplateClass);
BW_VAR(Obstacle);
BW_VAR(Secret);
BW_VAR(LowerDoors);
BW_VAR(DoorCount);
BW_VAR(WarpDest);
BW_VAR(WarpDest_Created);
BW_VAR(BonusTreasure);
BW_VAR(StarEnemyCount);
BW_VAR(RoomIndex);

BW_VAR(UsedObjs);
BW_VAR(AltarData);
BW_VAR(SpawnedBlocks);
BW_VAR(SpawnedPots);
BW_VAR(SpawnedTreasure);
BW_VAR(SpawnedCrystal);
BW_VAR(SpawnedMonument);
BW_VAR(SpawnedMonumentSpecialObj);
BW_VAR(SpawnedVuderedo);
BW_VAR(SpawnedAltar);
BW_VAR(SpawnedShop);
BW_VAR(SpawnedJail);
BW_VAR(SpawnedTorches);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(SpawnedMovingSpikeBlocks);
BW_VAR(SpawnedEnemies);
BW_VAR(SpawnedWarp);
BW_VAR(Switch_Add);
BW_VAR(Switch_Spawned);
BW_VAR(SpawnedStarInst);
BW_VAR(PotGroupAmount);
BW_VAR(PotSpawnedGroup);
BW_VAR(EnemyHasSpecialItem);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Prob);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(UsedSpaceDelInstSpace);
BW_FUNCTION(SpawnSwitchBlocks);
BW_FUNCTION(SpawnJail);
BW_FUNCTION(SpawnRollingSpikes);
BW_FUNCTION(SpawnMonuments);
BW_FUNCTION(SpawnPots);
BW_FUNCTION(SpawnObj);
BW_FUNCTION(SpawnEnemies);
BW_FUNCTION(SpawnAltar);
BW_FUNCTION(SpawnWarp);
BW_FUNCTION(SpawnSwitch);
BW_FUNCTION(SpawnShop);
BW_FUNCTION(SpawnWarpDest);
BW_FUNCTION(SpawnVuderedo);
BW_FUNCTION(SpawnGuruBars);
BW_FUNCTION(SpawnTorches);
BW_FUNCTION(SpawnMovingSpikeBlocks);
BW_FUNCTION(SpawnSpikes);

namespace {

constexpr int32_t oGuruBar = 88;
constexpr int32_t oMovingSpikeBlock = 105;
constexpr int32_t oRollingSpikes = 113;

// What the pass's helpers share: the calling frame, the room's index, and the level and room
// records. Both records are read afresh at each call, so a field changed by a spawner or by the
// pass itself is seen by the next test.
struct Pass {
  RoutineFrame& f;
  Value roomIndex;
  Value level;
  Value r;

  Value Room(VariableName& field) { return f.Member(r, field).Get(); }
  Value Lvl(VariableName& field) { return f.Member(level, field).Get(); }
  bool Flag(VariableName& global) { return f.Global(global).Get().Truthy(); }
  // Asked for again before each spawner instead of being kept, because a spawner may use the zone
  // up and set it to -1, as the shop does.
  Value Zone() { return Room(UnusedZone); }

  // Takes a candidate list's entries from the front, in its shuffled order, until one holds.
  template <typename Try>
  bool TryInTurn(std::initializer_list<int> entries, Try&& attempt) {
    // A repeated entry weighs more and also gets a second try: {0, 0, 2} starts with 0 two times
    // in three.
    const Value list = f.Call(ds_list_create);
    for (int e : entries) f.Call(ds_list_add, list, e);
    f.Call(ds_list_shuffle, list);
    bool done = false;
    while (!done && f.Call(ds_list_size, list).Int() > 0) {
      done = attempt(f.Call(ds_list_find_value, list, 0).Int());
      // The entry goes whether or not it held, so the loop ends once the list is empty and the
      // answer is then false.
      f.Call(ds_list_delete, list, 0);
    }
    f.Call(ds_list_destroy, list);
    return done;
  }

  // Removes the room's instances of an object together with the space they took.
  void ClearUp(int32_t object) {
    for (With w(f, Value(object)); w.Next();) {
      if (f.Self(RoomIndex).Get() != roomIndex) continue;
      // The space is given back while the instance still exists, since it is looked up by the
      // instance's id; destroying comes second.
      f.Call(UsedSpaceDelInstSpace, roomIndex, f.Self(id).Get());
      f.Call(instance_destroy, f.Self(id).Get());
    }
  }
};

}  // namespace

// (room index): false when the room must be cleared and built again.
BW_SCRIPT(Dungeon_Draw_SpecialObjs) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  // This level gets no special objects. It returns directly and not through finish, because the
  // list that finish destroys has not been created yet.
  if (Member(level, Index).Get() == 13) {
    Return(true);
    return;
  }
  const Value r = Member(level, Rooms)[roomIndex.Int()];
  Pass p{*this, roomIndex, level, r};
  // Every exit from here on goes through this: it frees the UsedObjs list and drops AltarData
  // before answering. A plain return would leak the list.
  auto finish = [&](bool result) {
    Call(ds_list_destroy, Global(UsedObjs));
    Global(AltarData) = Value();
    Return(result);
  };

  Global(UsedObjs) = Call(ds_list_create);
  Global(AltarData) = NewStruct();
  // The flags are globals and still hold the previous room's results, while the steps below use
  // them to decide what may still be placed.
  for (VariableName* flag : {&SpawnedPots, &SpawnedTreasure, &SpawnedCrystal, &SpawnedMonument, &SpawnedMonumentSpecialObj,
                             &SpawnedVuderedo, &SpawnedAltar, &SpawnedShop, &SpawnedJail, &SpawnedTorches,
                             &SpawnedRollingSpikes, &SpawnedMovingSpikeBlocks, &SpawnedEnemies, &Switch_Add,
                             &Switch_Spawned})
    Global(*flag) = false;
  Global(SpawnedStarInst) = -4;
  Global(PotGroupAmount) = 2;
  Global(PotSpawnedGroup) = false;
  Global(EnemyHasSpecialItem) = false;

  // Comes before the boss check, so the room next to the boss on a boss level still gets its
  // switch blocks and nothing else from this pass.
  Call(SpawnSwitchBlocks, roomIndex);
  if (p.Lvl(IsBossLevel).Truthy() && roomIndex == p.Lvl(RoomIndex_BossAdjacent)) {
    finish(true);
    return;
  }
  const Value levelIndex = p.Lvl(Index);
  const bool entrance = roomIndex == p.Lvl(RoomIndex_Entrance);

  // Jail, rolling spikes, the first level's entrance monument.
  if (levelIndex == 3 && Call(Prob, 0.8).Truthy()) Global(SpawnedJail) = Call(SpawnJail, roomIndex, p.Zone());
  // Rolling spikes need an undivided room that is not the entrance and has no required object,
  // unused zone or warp destination. Their flag later rules out both the shop and the moving spike
  // blocks.
  if (!entrance && p.Room(Section_ID) == 0 && p.Room(SpecialObject) == 0 && p.Zone() == -1 &&
      !p.Room(WarpDest).Truthy())
    Global(SpawnedRollingSpikes) = Call(SpawnRollingSpikes, roomIndex);
  if (levelIndex == 1 && entrance)
    Global(SpawnedMonument) = Call(SpawnMonuments, roomIndex, false, p.Zone(), Value(), Value());

  // The required special object.
  const Value code = p.Room(SpecialObject);
  const Value inSection = p.Room(SpecialObject_InSection);
  // Asked once and kept: it holds back the shop, the bonus treasure, the later monument, torches,
  // pots and the star.
  const bool obstructed = Call(ObstacleClassCheck, roomIndex, 3).Truthy();
  if (code == 1 || code == 9) {
    // Entries: 0 pots, 1 treasure, 3 an enemy group, 5 a monument, 6 an altar. Enemies may carry
    // the object from level 2 on, in an undivided room, unless it is of size 0 with lower doors.
    std::initializer_list<int> withEnemies = {0, 1, 5, 6, 3}, without = {0, 1, 5, 6};
    const bool enemies = levelIndex > 1 && p.Room(Section_ID) == 0 &&
                         !(p.Room(SizeIndex) == 0 && p.Room(LowerDoors).Truthy());
    const bool done = p.TryInTurn(enemies ? withEnemies : without, [&](int entry) {
      switch (entry) {
        case 0:
          Global(SpawnedPots) = Call(SpawnPots, roomIndex, inSection, 20);
          return p.Flag(SpawnedPots);
        case 1:
          Global(SpawnedTreasure) = Call(SpawnObj, roomIndex, 1, inSection, p.Zone(), 20, Value());
          return p.Flag(SpawnedTreasure);
        case 3:
          Global(SpawnedEnemies) = Call(SpawnEnemies, roomIndex, 20);
          // The group may appear without the special item. The search then moves on to another
          // container, but SpawnedEnemies stays true, so the enemy step further down does not add
          // a second group.
          return p.Flag(SpawnedEnemies) && p.Flag(EnemyHasSpecialItem);
        case 5:
          Global(SpawnedMonument) = Call(SpawnMonuments, roomIndex, inSection, p.Zone(), 20, Value());
          // A monument without the object counts as a miss too, yet it stays in the room and its
          // flag keeps later steps from building another.
          return p.Flag(SpawnedMonument) && p.Flag(SpawnedMonumentSpecialObj);
        default:
          Global(SpawnedAltar) = Call(SpawnAltar, roomIndex, inSection, p.Zone(), 20);
          return p.Flag(SpawnedAltar);
      }
    });
    if (!done) {
      finish(false);
      return;
    }
  } else if (code == 2 || code == 4) {
    // The direct object, a crystal for code 2 or a warp for code 4, is listed twice against one
    // monument. If the first try at it fails, the second entry tries it again.
    const bool done = p.TryInTurn({0, 0, 2}, [&](int entry) {
      if (entry == 2) {
        Global(SpawnedMonument) = Call(SpawnMonuments, roomIndex, inSection, p.Zone(), code == 2 ? 11 : 47, Value());
        return p.Flag(SpawnedMonument) && p.Flag(SpawnedMonumentSpecialObj);
      }
      if (code == 2) {
        Global(SpawnedCrystal) = Call(SpawnObj, roomIndex, 2, inSection, -1, -1, Value());
        return p.Flag(SpawnedCrystal);
      }
      Global(SpawnedWarp) = Call(SpawnWarp, roomIndex);
      return p.Flag(SpawnedWarp);
    });
    if (!done) {
      finish(false);
      return;
    }
  } else if (code == 3) {
    Global(Switch_Spawned) = Call(SpawnSwitch, roomIndex, 1, Value(), Value(), Value());
    // An answer of 3 means no switch was set up, so the required object is missing and the room is
    // refused.
    if (Global(Switch_Spawned).Get() == 3) {
      finish(false);
      return;
    }
  } else if (code == 0) {
    if (levelIndex > 1 && !(levelIndex == 12 && roomIndex == p.Lvl(RoomIndex_BossAdjacent)) &&
        p.Room(SizeIndex) == 0 && p.Room(Secret) == -1 && p.Lvl(ShopCount) < p.Lvl(MaxShops) && !p.Flag(SpawnedJail) &&
        !obstructed && !p.Room(WarpDest).Truthy() && !p.Flag(SpawnedRollingSpikes) &&
        !p.Flag(SpawnedMovingSpikeBlocks)) {
      // The coin is flipped only in a sectioned room; elsewhere the first try is for side false
      // and no draw is spent.
      const bool side = p.Room(Section_ID) != 0 ? Call(FlipCoin_Bool).Truthy() : false;
      Global(SpawnedShop) = Call(SpawnShop, roomIndex, side, p.Zone());
      // One more try on the opposite side before the room goes without a shop.
      if (!p.Flag(SpawnedShop)) Global(SpawnedShop) = Call(SpawnShop, roomIndex, !side, p.Zone());
    }
  }

  // Warp destination and vuderedo.
  if (p.Room(WarpDest).Truthy() && !p.Room(WarpDest_Created).Truthy() && !Call(SpawnWarpDest, roomIndex).Truthy()) {
    // A room that is the target of a warp cannot do without its destination, so a failure here
    // refuses the room just as a missing required object does.
    finish(false);
    return;
  }
  Global(SpawnedVuderedo) = Call(SpawnVuderedo, roomIndex, p.Zone());
  // Cleared so that the bonus monument below is judged by its own result and not by the object a
  // required monument may have received.
  Global(SpawnedMonumentSpecialObj) = false;

  // Bonus treasure.
  if (levelIndex == 1 && p.Lvl(BonusTreasureCount) == 0) Member(r, BonusTreasure) = true;
  const bool sectioned = p.Room(Section_ID) != 0;
  // A treasure already placed rules out a bonus one, except in a sectioned room whose required
  // object had code 1 or 9: there the bonus goes to the other side of the boundary.
  if ((!p.Flag(SpawnedTreasure) || ((code == 1 || code == 9) && sectioned)) && !(levelIndex == 1 && entrance) &&
      p.Room(BonusTreasure).Truthy() && p.Lvl(BonusTreasureCount) < p.Lvl(MaxBonusTreasures) && !p.Flag(SpawnedShop) &&
      !obstructed) {
    // The flag also ends the loop below, so a treasure left from the required object would
    // otherwise stop it before its first try.
    Global(SpawnedTreasure) = false;
    bool side = false;
    // With no required object the side is a coin flip; otherwise it is the side the required
    // object did not use.
    if (sectioned) side = code == 0 ? Call(FlipCoin_Bool).Truthy() : !inSection.Truthy();
    const Value list = Call(ds_list_create);
    Call(ds_list_add, list, 0, 0);
    if (!sectioned) {
      // The number of entries sets the odds. Without blocks the full list has 7 entries, one of
      // them a switch; with blocks it has 22, of which 16 are switches.
      const int switches = Global(SpawnedBlocks).Get().Truthy() ? 16 : 1;
      for (int k = 0; k < switches; ++k) Call(ds_list_add, list, 1);
    }
    // ds_list_add appends each value it is given, so altar and monument get two entries each. They
    // are left out for code 10 in a size 0 room with lower doors.
    if (!(code == 10 && p.Room(SizeIndex) == 0 && p.Room(LowerDoors).Truthy())) Call(ds_list_add, list, 3, 3, 2, 2);
    Call(ds_list_shuffle, list);
    while (!p.Flag(SpawnedTreasure) && Call(ds_list_size, list).Int() > 0) {
      const int entry = Call(ds_list_find_value, list, 0).Int();
      if (entry == 0) {
        // The chance is drawn before the level is tested, so low levels spend the same draw.
        // Swapping the two conditions would shift every later draw of a seed.
        if (Call(Prob, 0.04).Truthy() && levelIndex >= 4)
          Global(SpawnedTreasure) = Call(SpawnObj, roomIndex, 4, side, p.Zone(), -1, Value());
        if (!p.Flag(SpawnedTreasure) && Call(Prob, 0.12).Truthy() && levelIndex >= 4 && levelIndex != 6)
          Global(SpawnedTreasure) = Call(SpawnObj, roomIndex, 5, side, p.Zone(), -1, Value());
        // Reached when neither rare kind was placed, whether its chance failed, the level was too
        // low or it found no spot.
        if (!p.Flag(SpawnedTreasure))
          Global(SpawnedTreasure) = Call(SpawnObj, roomIndex, 1, side, p.Zone(), -99, Value());
      } else if (entry == 1) {
        // An answer of 1 means a switch is already set up in this room; the entry is then used up
        // without a second one.
        if (Global(Switch_Spawned).Get() != 1) {
          Global(Switch_Spawned) = Call(SpawnSwitch, roomIndex, 2, 1, false, -99);
          Global(SpawnedTreasure) = Global(Switch_Spawned).Get() == 1;
        }
      } else if (entry == 2) {
        if (!p.Flag(SpawnedMonument)) {
          Global(SpawnedMonument) = Call(SpawnMonuments, roomIndex, side, p.Zone(), -99, Value());
          // The monument itself is not enough: without its special object the loop goes on, and
          // the other monument entry is skipped because the flag is now set.
          Global(SpawnedTreasure) = p.Flag(SpawnedMonument) && p.Flag(SpawnedMonumentSpecialObj);
        }
      } else if (!p.Flag(SpawnedAltar)) {
        Global(SpawnedAltar) = Call(SpawnAltar, roomIndex, side, p.Zone(), -99);
        Global(SpawnedTreasure) = p.Flag(SpawnedAltar);
      }
      Call(ds_list_delete, list, 0);
    }
    // The exits that refuse a room all lie above, so a room that is built again has not yet raised
    // this or any later level counter.
    if (p.Flag(SpawnedTreasure)) Member(level, BonusTreasureCount) = p.Lvl(BonusTreasureCount) + Value(1);
    Call(ds_list_destroy, list);
  }

  // Monument, guru bars, torches, pots.
  if (!p.Flag(SpawnedMonument) && !obstructed &&
      (Call(Prob, 0.85).Truthy() || p.Room(GridW) == 2 || p.Room(GridH) == 2))
    Global(SpawnedMonument) = Call(SpawnMonuments, roomIndex, false, p.Zone(), Value(), Value());
  Call(SpawnGuruBars, roomIndex);
  // The chance stands last, so it is drawn only when the other conditions hold. Moving it forward
  // would change the sequence of draws for a seed.
  if (!p.Flag(SpawnedTorches) && !obstructed && Call(Prob, 0.45).Truthy()) Call(SpawnTorches, roomIndex);
  if (!p.Flag(SpawnedPots) && !entrance && !obstructed && Call(Prob, 0.25).Truthy())
    Global(SpawnedPots) = Call(SpawnPots, roomIndex, false, -1);

  // Enemy group.
  if (code == 10) Global(SpawnedEnemies) = Call(SpawnEnemies, roomIndex, Value());
  // The entrance and shop rooms are passed over altogether: they get no group here and do not
  // count as rooms without enemies.
  if (!p.Flag(SpawnedEnemies) && !entrance && !p.Flag(SpawnedShop)) {
    // Once the quota is used up, enemies are tried without a chance roll. With a maximum of 2, two
    // rooms may be counted as empty and the next one gets this forced try.
    if (p.Lvl(NoEnemyRoomCount) >= p.Lvl(MaxNoEnemyRooms)) {
      Global(SpawnedEnemies) = Call(SpawnEnemies, roomIndex, Value());
    } else {
      if ((p.Room(TemplateClass) == 6 && p.Room(Obstacle) == 0) || p.Room(SizeIndex) > 0) {
        if (Call(Prob, 0.9).Truthy()) Global(SpawnedEnemies) = Call(SpawnEnemies, roomIndex, Value());
      }
      // Counts rooms that never qualified for the roll, rooms that lost it and rooms where the
      // group found no place.
      if (!p.Flag(SpawnedEnemies)) Member(level, NoEnemyRoomCount) = p.Lvl(NoEnemyRoomCount) + Value(1);
    }
  }

  // Moving spike blocks, the level's counters, the star, spike floors.
  if (!p.Room(WarpDest).Truthy() && !p.Flag(SpawnedRollingSpikes) && !p.Flag(SpawnedShop))
    Global(SpawnedMovingSpikeBlocks) = Call(SpawnMovingSpikeBlocks, roomIndex);
  if (p.Flag(SpawnedAltar)) Member(level, AltarCount) = p.Lvl(AltarCount) + Value(1);
  if (p.Flag(SpawnedShop)) Member(level, ShopCount) = p.Lvl(ShopCount) + Value(1);
  // Removal is only noted here and done after SpawnSpikes, so the hazards still hold their used
  // space while the spike floors are placed. Two separate conditions can ask for the same removal.
  bool clearRolling = false, clearGuru = false, clearMoving = false;
  if (p.Lvl(Stars).Truthy() && p.Room(StarEnemyCount) >= 9 && p.Room(Section_ID) == 0 && p.Room(TemplateClass) != 2 &&
      p.Room(SizeIndex) > 0 && !p.Flag(SpawnedShop) && !obstructed) {
    Call(SpawnObj, roomIndex, 8, false, -1, -1, Value());
    // Closes this branch for the level's following rooms as long as Stars stays false.
    Member(level, Stars) = false;
    clearRolling = clearGuru = true;
  }
  Call(SpawnSpikes, roomIndex);
  // A size 0 room with one door and no enemies loses all three hazards; the star above removes
  // rolling spikes and guru bars but leaves moving spike blocks.
  if (!p.Flag(SpawnedEnemies) && p.Room(SizeIndex) == 0 && p.Room(DoorCount) == 1)
    clearRolling = clearGuru = clearMoving = true;
  if (clearRolling) p.ClearUp(oRollingSpikes);
  if (clearGuru) p.ClearUp(oGuruBar);
  if (clearMoving) p.ClearUp(oMovingSpikeBlock);

  // A lone wall enemy leaves the room.
  int enemies = 0;
  Value lone = -4;
  // The loop takes in the objects derived from oEnemy as well, which is why the wall enemy is told
  // apart by its object_index.
  for (With w(*this, Value(asset::oEnemy)); w.Next();) {
    if (Self(RoomIndex).Get() != roomIndex) continue;
    ++enemies;
    if (Self(object_index).Get() == asset::oEnemy_Wall) lone = Self(id).Get();
  }
  // Needs a count of exactly one: a wall enemy beside any other enemy gives 2 and stays. The -4
  // check keeps a single enemy of another kind. Destroying waits until the loop is over, when the
  // count is known.
  if (enemies == 1 && lone != -4) Call(instance_destroy, lone);

  finish(true);
}

}  // namespace bw::game::special_object_pass
