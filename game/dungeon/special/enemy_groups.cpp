// SpawnEnemies: a room's group of enemies. The room's size, class and level give a budget of pack
// points; the kinds the enemy table lists for the level, filtered by the room, form a lottery from
// which one to three kinds are drawn, and a wall-bound enemy may come first. Enemies then stand on
// random points of the section's enemy rectangles, clear of taken space, walls and doors, until
// the budget is spent or no kind fits any more. An enemy-trap room closes its doors behind them.

#include <algorithm>
#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::enemy_groups {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Sections);
BW_VAR(Section_ID);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(TemplateClass);
BW_VAR(SizeIndex);
BW_VAR(SpecialObject);
BW_VAR(Sand);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(StarEnemyCount);
BW_VAR(properties);
BW_VAR(width);
BW_VAR(height);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(PackPoints);
BW_VAR(SpecialItem);
BW_VAR(Item);
BW_VAR(ChallengeOptions);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(EnemyHasSpecialItem);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_insert);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(sprite_get_bbox_left);
BW_FUNCTION(sprite_get_bbox_top);
BW_FUNCTION(sprite_get_bbox_right);
BW_FUNCTION(sprite_get_bbox_bottom);
BW_FUNCTION(Prob);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(OnSandTile);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(Enemy_IsWall);
BW_FUNCTION(Enemy_IsObstacle);
BW_FUNCTION(Enemy_IsUnderground);
BW_FUNCTION(Enemy_CanJump);
BW_FUNCTION(Enemy_CanFly);
BW_FUNCTION(Enemy_GoodForTrap);
BW_FUNCTION(Enemy_GoodForSpecialAttack);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);

namespace {

// Bounds one turn's search for a spot. Every rejected try counts, including those skipped by a
// tile or space test, and a kind that uses them all up is dropped, so a crowded room can't hold
// the loop.
constexpr int kTriesPerTurn = 75;
// A kept enemy of a kind that costs nothing spends no budget, and one placed without a space test
// never runs out of room: such a kind leaves the drawn kinds once it has kept this many enemies,
// so the turns always end.
constexpr int kMaxFreeEnemies = 64;

bool OneOf(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

}  // namespace

// (room, special item class = -1)
BW_SCRIPT(SpawnEnemies) {
  // The room argument is an index into the level's Rooms, and that same index is passed to the
  // helpers and stored in each enemy.
  const Value room = Arg(0);
  const Value specialItemClass = Arg(1, Value(-1));
  const Value level = Global(Level);
  const Value levelIndex = Member(level, Index);
  const Value r = Member(level, Rooms)[room.Int()];
  const Value sectionId = Member(r, Section_ID);
  const Value tmpl = Member(r, Template);
  const Value enemies = Call(variable_struct_get, Member(tmpl, Sections)[sectionId.Int()], "Enemies");
  // A section whose Enemies value is not an array counts as having no rectangles. The function
  // then returns false before any list or instance exists, so there is nothing to release.
  const int32_t rectCount = Call(is_array, enemies).Truthy() ? Call(array_length, enemies).Int() : 0;
  if (rectCount == 0) {
    Return(false);
    return;
  }
  const Value waterUpper = Global(TMID_Water_Upper), waterLower = Global(TMID_Water_Lower);
  const Value floorUpper = Global(TMID_Floor_Upper), floorLower = Global(TMID_Floor_Lower);

  // Budget.
  const double area = Member(r, GridW).Get().Real() * Member(r, GridH).Get().Real();
  const double li = levelIndex.Real();
  // Both bounds grow with the room's area and the level index. With level index 4 and a 2 by 1
  // room, low is 5 * 2 = 10 and high is 12 * 2 = 24; class 1 scales them to 7 and 16.8, so the
  // draw runs from 7 to 16.
  double low = std::floor((4 + li / 4) * area), high = std::floor((8 + li) * area);
  const Value templateClass = Member(r, TemplateClass);
  const double classFactor = templateClass == 1 ? 0.7 : templateClass == 2 ? 0.5 : 1;
  // Option 7 scales the range and the cap alike: at 0 the budget stops at 30 points, at 1 the
  // range doubles and the cap is 60.
  const double challenge = Global(ChallengeOptions)[7].Get().Real() + 1;
  low *= classFactor * challenge;
  high *= classFactor * challenge;
  double enemyCount = std::ceil(std::min(Call(irandom_range, std::trunc(low), std::trunc(high)).Real(), 30 * challenge));

  // Trap room.
  bool trapRoom = false, trapArmed = false;
  // Special object 10 makes a trap room only while each of its doors has Status 0; one door in
  // another state turns it into an ordinary room.
  if (Member(r, SpecialObject).Get() == 10) {
    trapRoom = true;
    const Value doors = Member(r, Doors);
    const int32_t doorCount = Call(array_length, doors).Int();
    for (int32_t d = 0; d < doorCount; ++d) {
      if (Member(doors[d], Status).Get() != 0) {
        trapRoom = false;
        break;
      }
    }
  }

  // Kind pool.
  const Value data = Global(EnemyData);
  const int32_t dataCount = Call(array_length, data).Int();
  const Value props = Call(variable_struct_get, tmpl, "properties");
  const bool noJumping = Call(GetPropertyValue, props, "NoJumpingEnemies") != -1;
  const bool noFlying = Call(GetPropertyValue, props, "NoFlyingEnemies") != -1;
  const bool classTwo = templateClass == 2;
  const bool restricted = classTwo || sectionId >= 25;
  // Matters only at level index 7, where underground kinds are left out of rooms without usable
  // sand.
  const bool sandless = !Member(r, Sand).Get().Truthy() || Member(r, SpecialObject).Get() == 2;
  const Value pool = Call(ds_list_create);
  int kindCount = 0;
  // The first pass applies the trap filter when the room is a trap room. If that leaves no kind,
  // the trap is given up and the second pass fills the pool as for an ordinary room. An ordinary
  // room with an empty pool ends here with false.
  for (int pass = 0; pass < 2; ++pass) {
    kindCount = 0;
    // The row number in EnemyData is also the object index, so i serves both for reading the table
    // and, later, for creating the instance.
    for (int32_t i = 0; i < dataCount; ++i) {
      if (Call(Enemy_IsWall, i).Truthy() || Call(Enemy_IsObstacle, i).Truthy()) continue;
      if (levelIndex == 7 && Call(Enemy_IsUnderground, i).Truthy() && sandless) continue;
      if (restricted) {
        if (OneOf(i, {73, 87, 96, 124, 70}) || i == 119) continue;
        if (noJumping && Call(Enemy_CanJump, i).Truthy()) continue;
        if (noFlying && Call(Enemy_CanFly, i).Truthy()) continue;
      }
      if (classTwo && OneOf(i, {91, 90, 114, 93, 101})) continue;
      if (trapRoom && !Call(Enemy_GoodForTrap, i).Truthy()) continue;
      const Value entry = data[i];
      if (!Call(is_struct, entry).Truthy()) continue;
      // The level's entry is a weight, cut to a whole number: 2.9 gives two tickets, anything
      // below 1 gives none. A kind with three tickets is three times as likely to lead the
      // shuffled pool as a kind with one.
      const int tickets = int(std::trunc(Member(entry, Levels)[levelIndex.Int()].Get().Real()));
      for (int t = 0; t < tickets; ++t) Call(ds_list_add, pool, i);
      // Counts kinds rather than tickets, because it bounds the number of kinds to draw.
      if (tickets > 0) ++kindCount;
    }
    if (Call(ds_list_size, pool).Int() > 0) break;
    if (!trapRoom) {
      Call(ds_list_destroy, pool);
      Return(false);
      return;
    }
    trapRoom = false;
  }
  if (Call(ds_list_size, pool).Int() == 0) {
    Call(ds_list_destroy, pool);
    Return(false);
    return;
  }

  // Trap object.
  Value trapInst = -4;
  if (trapRoom) {
    Value vars = NewStruct();
    Member(vars, RoomIndex) = room;
    // The far corner is inclusive. A room at x 0 with width 128 gets a trap from 16 to 111, which
    // leaves 16 pixels free on both sides.
    Member(vars, X2) = Member(r, x).Get() + Member(r, width).Get() - Value(17);
    Member(vars, Y2) = Member(r, y).Get() + Member(r, height).Get() - Value(17);
    trapInst = Call(instance_create_layer, Member(r, x).Get() + Value(16), Member(r, y).Get() + Value(16), "System",
                    asset::oEnemyTrap, vars);
  }

  // Kinds.
  const int first = Member(r, SizeIndex).Get() == 0 ? 1 : 2;
  const int kindsToUse = Call(irandom_range, first, std::min(kindCount, 3)).Int();
  Call(ds_list_shuffle, pool);
  // For item class 20, one ticket of each pooled kind able to carry a special item moves to the
  // front, so those kinds are drawn first. This must follow the shuffle, which would scatter them
  // again. The pool's size stays the same.
  if (specialItemClass == 20) {
    for (int32_t i = 0; i < dataCount; ++i) {
      const Value entry = data[i];
      if (!Call(is_struct, entry).Truthy() || Member(entry, SpecialItem).Get() == 0) continue;
      const Value at = Call(ds_list_find_index, pool, i);
      if (at == -1) continue;
      Call(ds_list_delete, pool, at);
      Call(ds_list_insert, pool, 0, i);
    }
  }
  // A pool shorter than the kinds drawn gives only the kinds it has.
  const Value kinds = Call(ds_list_create);
  const int poolSize = Call(ds_list_size, pool).Int();
  // Draws tickets, not distinct kinds, so a kind can be listed twice. With 5, 5 and 9 in front and
  // three draws, kind 5 gets about two turns in three. Removing a kind therefore has to delete all
  // its copies.
  for (int k = 0; k < kindsToUse && k < poolSize; ++k) Call(ds_list_add, kinds, Call(ds_list_find_value, pool, k));
  Call(ds_list_destroy, pool);

  // Wall-bound enemy.
  int wallEnemy = -1;
  const Value wallPool = Call(ds_list_create);
  if (!Global(SpawnedRollingSpikes).Get().Truthy() && Call(Prob, 0.24).Truthy()) {
    // Rows 72, 76 and 103 must hold structs, since they are read here without the test the pool
    // loop makes.
    auto addTickets = [&](int kind) {
      const int tickets = int(std::trunc(Member(data[kind], Levels)[levelIndex.Int()].Get().Real()));
      for (int t = 0; t < tickets; ++t) Call(ds_list_add, wallPool, kind);
    };
    // Kinds 72 and 76 stay out of class 2 rooms and the smallest class 1 rooms; 103 can enter in
    // any room that passes the roll above.
    if (!((templateClass == 1 && Member(r, SizeIndex).Get() == 0) || classTwo)) {
      addTickets(72);
      addTickets(76);
    }
    addTickets(103);
  }
  if (Call(ds_list_size, wallPool).Int() > 0) {
    Call(ds_list_shuffle, wallPool);
    wallEnemy = Call(ds_list_find_value, wallPool, 0).Int();
  }
  Call(ds_list_destroy, wallPool);

  // Turns.
  bool spawned = false;
  // Applied after the cap, so a trap room may exceed it: 30 becomes 36, and 11 becomes 14.
  if (trapRoom) enemyCount = std::ceil(enemyCount * 1.2);
  const double roomX = Member(r, x).Get().Real(), roomY = Member(r, y).Get().Real();
  const double challengeLevel = Global(ChallengeOptions)[7].Get().Real();
  int freeEnemies = 0;
  // Each turn spends budget, drops a kind, uses the single wall-bound turn or adds to the count of
  // free enemies, which is what brings the loop to an end.
  while (enemyCount > 0 && Call(ds_list_size, kinds).Int() > 0) {
    double packPoints = 0;
    int obj;
    // The wall-bound enemy takes the first turn and leaves packPoints at 0, so it costs the others
    // nothing.
    if (wallEnemy != -1) {
      obj = wallEnemy;
    } else {
      Call(ds_list_shuffle, kinds);
      obj = Call(ds_list_find_value, kinds, 0).Int();
      packPoints = Member(data[obj], PackPoints).Get().Real();
      // These level-specific costs replace the table's value and must be set before the
      // affordability test below.
      if (obj == 112 && levelIndex == 5) packPoints = 1;
      if (obj == 74 && levelIndex == 5) packPoints = 2;
      if (obj == 70 && levelIndex == 12) packPoints = 1.75;
      // The kind is dropped for good, as the budget is not refilled: with 1.5 points left, a kind
      // costing 2 can't fit in a later turn either. Cheaper kinds go on.
      if (packPoints > enemyCount) {
        Call(ds_list_finddelete_all, kinds, obj);
        continue;
      }
    }
    const Value entry = data[obj];
    bool placed = false;
    Value kept = -4;
    for (int t = 0; t < kTriesPerTurn && !placed; ++t) {
      // irandom includes its upper bound, hence the minus one.
      const Value rect = enemies[Call(irandom, rectCount - 1).Int()];
      const double x0 = roomX + Member(rect, x).Get().Real(), y0 = roomY + Member(rect, y).Get().Real();
      // The floor is looked up at the rectangle's corner, not at the drawn point, so a rectangle
      // is treated as lying on one floor. The layer name comes from this lookup and stays as it is
      // when a case below sets floorLevel to 2.
      Value floorLevel = Call(GetFloorLevelID, x0, y0);
      const Value floorName = Call(GetFloorLevelString, floorLevel);
      double X = x0 + Call(irandom, Member(rect, width)).Real();
      double Y = y0 + Call(irandom, Member(rect, height)).Real();
      // margin is the least distance to a wall, grow widens the rectangle that is tested and
      // reserved, and spaceType is handed to both used-space helpers.
      double margin = 8, grow = 0;
      bool checkSpace = true;
      int spaceType = 1;
      if (OneOf(obj, {72, 76, 103})) {
        // Wall-bound kinds snap down to an 8-pixel grid, so 203 becomes 200.
        X = std::floor(X / 8) * 8;
        Y = std::floor(Y / 8) * 8;
        margin = 24;
        spaceType = 0;
        grow = 16;
      } else if (obj == 95 || obj == 128) {
        floorLevel = 2;
      } else if (obj == 110) {
        // Kind 110 ignores the drawn point and stands at a place fixed by the room's grid width:
        // 256 pixels in for a width of 2. With checkSpace off it skips the space, wall and door
        // tests, reserves nothing and is kept on its first try.
        X = roomX + 128 * Member(r, GridW).Get().Real();
        Y = roomY + 64;
        floorLevel = 2;
        checkSpace = false;
      } else if (OneOf(obj, {81, 92, 124})) {
        grow = 8;
      } else if (obj == 94 || obj == 97) {
        if (!Call(OnWaterTile, floorLevel == 1 ? waterUpper : waterLower, X, Y).Truthy()) continue;
      } else if (OneOf(obj, {85, 79, 101})) {
        if (obj == 85) margin = 24;
        if (!Call(OnSandTile, floorLevel == 1 ? floorUpper : floorLower, X, Y).Truthy()) continue;
      }
      // An object without a sprite answers -1 to every sprite query, which leaves the enemy's
      // rectangle its point grown on every side; the runner would report the -1 as a bad sprite.
      const Value sprite = Call(object_get_sprite, obj);
      const bool none = sprite < 0;
      auto query = [&](FunctionName& q) { return none ? -1.0 : Call(q, sprite).Real(); };
      const double xo = query(sprite_get_xoffset), yo = query(sprite_get_yoffset);
      // Turns the sprite's bounding box into room coordinates around the origin. With X 100, box
      // left 2, origin 8 and grow 8, the left edge is 86.
      const double x1 = X + query(sprite_get_bbox_left) - xo - grow;
      const double y1 = Y + query(sprite_get_bbox_top) - yo - grow;
      const double x2 = X + query(sprite_get_bbox_right) - xo + grow;
      const double y2 = Y + query(sprite_get_bbox_bottom) - yo + grow;
      const Value inSection = Call(InSectionArea, room, X, Y, sectionId, true);
      // Tested before the instance is created, so a taken spot costs a try but no creation and
      // destruction.
      if (checkSpace && Call(UsedSpaceConflict, room, x1, y1, x2, y2, spaceType, inSection).Truthy()) continue;
      Value itemHolding = -1;
      // The requested item goes to a kind that may carry it, until the global flag says one has
      // it. The flag is set only once an enemy is kept, so a rejected try does not use the item
      // up.
      if (specialItemClass != -1 && Member(entry, SpecialItem).Get() != 0 && !Global(EnemyHasSpecialItem).Get().Truthy())
        itemHolding = specialItemClass;
      // An ordinary item is rolled only when no special one was given. The chance falls by 0.02
      // per step of option 7: at 3 it is 0.16.
      if (itemHolding == -1 && Member(entry, Item).Get() != 0 && Call(Prob, 0.22 - challengeLevel * 0.02).Truthy()) {
        itemHolding = Call(Probs_RandomItemClass_Pot, true, false);
        // Class 12 is drawn again once, with the last argument changed, and the second result
        // stands.
        if (itemHolding == 12) itemHolding = Call(Probs_RandomItemClass_Pot, true, true);
      }
      Value vars = NewStruct();
      Member(vars, FloorLevel) = floorLevel;
      Member(vars, ItemHolding) = itemHolding;
      Member(vars, SectionID) = sectionId;
      Member(vars, RoomIndex) = room;
      const Value inst = Call(instance_create_layer, X, Y, Value("Objs_") + floorName, obj, vars);
      if (!checkSpace) {
        placed = spawned = true;
        kept = inst;
        break;
      }
      // Stays false if the loop below finds no instance, so an enemy that is already gone does not
      // count as placed.
      bool clear = false;
      // The wall and door distances are measured from the enemy itself, which is why it has to
      // exist before they can be tested.
      for (With w(*this, inst); w.Next();) {
        const Value hit = Call(ObjCollision, Self(x), Self(y), asset::oWall, Self(FloorLevel));
        const double wallDist = Call(distance_to_object, asset::oWall).Real();
        const double doorDist = Call(distance_to_object, asset::oDoor).Real();
        clear = hit == -4 && wallDist >= margin && doorDist >= 32;
      }
      if (clear) {
        // Space is claimed only for a kept enemy, with the same rectangle that was tested;
        // claiming earlier would let rejected tries block the room.
        Call(AddUsedSpace, room, x1, y1, x2, y2, spaceType, inSection);
        placed = spawned = true;
        kept = inst;
      } else {
        Call(instance_destroy, inst);
      }
    }
    if (placed && Member(kept, ItemHolding).Get() == specialItemClass) Global(EnemyHasSpecialItem) = true;
    if (placed) {
      enemyCount -= packPoints;
      if (Call(Enemy_GoodForSpecialAttack, obj).Truthy()) Member(r, StarEnemyCount) = Member(r, StarEnemyCount).Get() + Value(1);
      // A wall-bound enemy bypasses the pool's trap filter, so it arms the trap only if it passes
      // this test itself.
      if (trapRoom && Call(Enemy_GoodForTrap, obj).Truthy()) trapArmed = true;
      // At most one enemy of kind 119 is placed by a call.
      if (obj == 119) Call(ds_list_finddelete_all, kinds, 119);
      // The counter is shared by all the free kinds and leaves out the wall-bound enemy.
      if (wallEnemy == -1 && packPoints <= 0 && ++freeEnemies >= kMaxFreeEnemies) Call(ds_list_finddelete_all, kinds, obj);
    } else {
      // No try found a spot, and the space taken in this call only grows, so the kind is given up.
      Call(ds_list_finddelete_all, kinds, obj);
    }
    // The wall-bound enemy gets one turn, whether or not it was placed.
    wallEnemy = -1;
  }
  Call(ds_list_destroy, kinds);

  // Closing.
  if (spawned && trapInst != -4 && trapRoom && trapArmed) {
    const Value doors = Member(r, Doors);
    const int32_t doorCount = Call(array_length, doors).Int();
    // The state is written twice, to the level's door records and to the live door instances. The
    // loop over instances visits doors of other rooms too, hence its room test.
    for (int32_t d = 0; d < doorCount; ++d) Member(doors[d], Status) = 1;
    for (With w(*this, Value(asset::oDoor)); w.Next();)
      if (Self(RoomIndex).Get() == room) Self(Status) = 1;
  } else if (trapInst != -4) {
    // A trap that was created but not armed is removed, and the doors keep their state.
    Call(instance_destroy, trapInst);
  }
  // True as soon as one enemy was kept, the wall-bound one included.
  Return(spawned);
}

}  // namespace bw::game::enemy_groups
