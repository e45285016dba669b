// Putting items on the ground: one item with its spawn animation on the layer its spawn type
// chooses (recording non-duplicatable treasure), a scatter of coins, hearts and magic from a point
// pushed off item-blocking walls, and a drop beside the hero on a free floor spot.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::item_spawning {

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Item_Valid);
BW_FUNCTION(FromAnyTreasure);
BW_FUNCTION(Item_IsNonDuplicatableClassType);
BW_FUNCTION(Item_NonDuplicatableList_Add);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(ItemExplosionInst_CheckWalls);
BW_FUNCTION(Rupee_Init);
BW_FUNCTION(Prob);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_position);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(audio_play_sound);

BW_VAR(Class);
BW_VAR(Index);
BW_VAR(From);
BW_VAR(FloorLevel);
BW_VAR(SpawnType);
BW_VAR(Spawning);
BW_VAR(SpawnAnimationInit);
BW_VAR(Alpha);
BW_VAR(Lighting);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(ShadowSpr);
BW_VAR(BlockItems);
BW_VAR(y_base);
BW_VAR(ItemDropPosTable);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);

using asset::oItem;
using asset::oTavin;
using asset::oWall;

namespace {

constexpr int kRupee = 40;
constexpr int kHeart = 17;
constexpr int kMagic = 26;
constexpr int kShield = 41;
constexpr int kBurst = 4;
constexpr int kCoinScatterSound = 143;
constexpr int kShieldShadow = 648;
constexpr int kShieldShadowWooden = 649;
// Serves both as how far a wall is probed for and how far the item is then pushed.
constexpr double kWallDistance = 5;
constexpr double kCoinChance = 0.4;

}  // namespace

// Returns the new instance, or -4 when the class has no object or the created item fails the
// validity check. Callers must be ready for -4.
BW_SCRIPT(ItemSpawn) {
  const Value cls = Arg(0);
  const Value source = Arg(3);
  const Value spawnType = Arg(4);
  const Value floorLevel = Arg(5);
  const bool check = Arg(6, true).Truthy();
  const Value floor = Call(GetFloorLevelString, floorLevel);
  Value layerName;
  if (spawnType == Value(5) || spawnType == Value(9)) layerName = "ObjsHighest";
  else if (spawnType == Value(4) || spawnType == Value(6) || spawnType == Value(10)) layerName = Value("Objs_") + floor;
  else layerName = Value("ObjsHigher_") + floor;
  const Value object = Call(ObjIndexFromItemClass, cls);
  // A draw that gave no class (-1) names no item object: nothing is created.
  if (object == Value(-1)) return Return(-4);
  // The struct goes in with the creation call, so the source and floor are already set when the
  // object's create event runs.
  const Value preset = NewStruct();
  Member(preset, From) = source;
  Member(preset, FloorLevel) = floorLevel;
  const Value inst = Call(instance_create_layer, Arg(1), Arg(2), layerName, object, preset);
  // Class and index are read back from the instance, so the check can only follow creation. A
  // refused item is destroyed before the recording step below and so never enters the
  // non-duplicatable list.
  if (check && !Call(Item_Valid, Member(inst, Class).Get(), Member(inst, Index).Get()).Truthy()) {
    Call(instance_destroy, inst);
    return Return(-4);
  }
  Member(inst, SpawnType) = spawnType;
  if (spawnType != Value(0)) {
    Member(inst, Spawning) = true;
    Member(inst, SpawnAnimationInit) = true;
  }
  if (spawnType == Value(9)) Member(inst, visible) = true;
  if (spawnType == Value(10)) {
    Member(inst, Alpha) = 0;
    Member(inst, Lighting) = false;
  }
  // Only treasure sources are recorded here; a shop item (source 4), for instance, is not. The
  // index comes from the instance because the caller passes only a class.
  if (Call(FromAnyTreasure, source).Truthy() && Call(Item_IsNonDuplicatableClassType, cls).Truthy())
    Call(Item_NonDuplicatableList_Add, cls, Member(inst, Index).Get());
  Return(inst);
}

// Spawns the optional single item first, then coins until their value is used up, then hearts and
// magic. Everything starts at the same point and is pushed off walls one by one.
BW_SCRIPT(ItemExplosion) {
  const Value px = Arg(0);
  const Value py = Arg(1);
  const Value floorLevel = Arg(2);
  const Value source = Arg(3);
  Value coinValue = Arg(4, 0);
  const Value hearts = Arg(5, 0);
  const Value magic = Arg(6, 0);
  const Value cls = Arg(7, -1);
  const Value itemSpawnType = Arg(8, 1);
  if (cls != Value(-1)) {
    const Value inst = Call(ItemSpawn, cls, px, py, source, itemSpawnType, floorLevel);
    Call(ItemExplosionInst_CheckWalls, inst);
  }
  // A rupee passed as the single item counts too, so the scatter sound plays even when the coin
  // value is 0.
  int coins = cls == Value(kRupee) ? 1 : 0;
  while (coinValue > Value(0)) {
    const Value coin = Call(ItemSpawn, kRupee, px, py, source, kBurst, floorLevel);
    Call(ItemExplosionInst_CheckWalls, coin);
    int size = 1;
    // Sizes are tried from large to small, each with its own 0.4 chance, and only if the remaining
    // value covers it. A value of 27 may split into 20, 5, 1 and 1; failing every chance gives a
    // coin of 1, so the loop still advances.
    if (coinValue >= Value(20) && Call(Prob, kCoinChance).Truthy()) size = 20;
    else if (coinValue >= Value(10) && Call(Prob, kCoinChance).Truthy()) size = 10;
    else if (coinValue >= Value(5) && Call(Prob, kCoinChance).Truthy()) size = 5;
    Member(coin, Amount) = size;
    // Rupee_Init works on the current instance, so it has to run inside the coin's scope, after
    // the amount is set.
    for (With w(*this, coin); w.Next();) {
      Self(Setup) = false;
      Call(Rupee_Init, Self(Amount).Get());
    }
    coinValue -= Member(coin, Amount).Get();
    ++coins;
  }
  // Played once for the whole burst, however many coins were made.
  if (coins > 0) Call(audio_play_sound, Value::Asset(ASSET_SOUND, kCoinScatterSound), 1, false);
  for (int i = 0; Value(i) < hearts; ++i)
    Call(ItemExplosionInst_CheckWalls, Call(ItemSpawn, kHeart, px, py, source, kBurst, floorLevel));
  for (int i = 0; Value(i) < magic; ++i)
    Call(ItemExplosionInst_CheckWalls, Call(ItemSpawn, kMagic, px, py, source, kBurst, floorLevel));
}

// Probes left, right, up and down in turn and pushes the item away from each blocking wall. Given
// -4, the loop has no instance to visit and nothing happens.
BW_SCRIPT(ItemExplosionInst_CheckWalls) {
  const Value d = kWallDistance;
  for (With w(*this, Arg(0)); w.Next();) {
    // The comparison with -4 must come first, since there is no wall to read BlockItems from
    // otherwise.
    auto blocked = [&](const Value& px, const Value& py) {
      const Value wall = Call(instance_place, px, py, oWall);
      return wall != Value(-4) && Member(wall, BlockItems).Truthy();
    };
    // The second probe starts from the x the first may have changed. From x 100, a wall on the
    // left moves the item to 105, and the right is then tested at 110; if that is blocked too, the
    // item returns to 100.
    if (blocked(Self(x).Get() - d, Self(y_base).Get())) Self(x) += d;
    if (blocked(Self(x).Get() + d, Self(y_base).Get())) Self(x) -= d;
    if (blocked(Self(x).Get(), Self(y_base).Get() - d)) Call(ObjSetY, Self(y_base).Get() + d);
    if (blocked(Self(x).Get(), Self(y_base).Get() + d)) Call(ObjSetY, Self(y_base).Get() - d);
  }
}

// Returns an x, y pair: the first of eight table offsets around the hero that has floor and
// neither a wall nor an item. The table's order is therefore the order of preference.
BW_SCRIPT(Item_DropPos) {
  const Value table = Global(ItemDropPosTable);
  for (With w(*this, oTavin); w.Next();) {
    const Value tilemap = Self(FloorLevel).Get() == Value(1) ? Global(TMID_Floor_Upper) : Global(TMID_Floor_Lower);
    for (int i = 0; i < 8; ++i) {
      const Value pair = table[i];
      const Value cx = Self(x).Get() + pair[0];
      const Value cy = Self(y).Get() + pair[1];
      // Tile 0 is an empty cell, meaning no floor on the hero's level at that spot.
      if (Call(tilemap_get_at_pixel, tilemap, cx, cy) == Value(0)) continue;
      const Value above = cy - Value(6);
      if (Call(instance_position, cx, above, oWall) != Value(-4)) continue;
      if (Call(instance_position, cx, above, oItem) != Value(-4)) continue;
      return Return(Array({cx, cy}));
    }
    // With all eight spots taken, the item lands at the hero's own position.
    return Return(Array({Self(x).Get(), Self(y).Get()}));
  }
}

// Places an item of known index and amount on the hero's floor, overwriting what the instance
// received at creation.
BW_SCRIPT(ItemDrop) {
  const Value cls = Arg(2);
  const Value index = Arg(3);
  const Value heroFloor = Member(oTavin, FloorLevel);
  // The validity check is turned off because it would judge the index the instance was created
  // with, while the requested one is set only further down. A class without an object still gives
  // -4.
  const Value inst = Call(ItemSpawn, cls, Arg(0), Arg(1), Arg(5), 1, heroFloor, false);
  if (inst == Value(-4)) return Return(-4);
  if (cls == Value(kShield))
    Member(inst, ShadowSpr) = Value::Asset(ASSET_SPRITE, index == Value(0) ? kShieldShadowWooden : kShieldShadow);
  for (With w(*this, inst); w.Next();) {
    Call(Item_SetIndex, index);
    // Spawn type 1 put the item on the "ObjsHigher_" layer; this moves it to the "Objs_" layer of
    // the same floor.
    Self(layer) = Call(layer_get_id, Value("Objs_") + Call(GetFloorLevelString, heroFloor));
    Self(Amount) = Arg(4);
    Self(Setup) = false;
  }
  // Recorded whatever the source, and with the requested index.
  if (Call(Item_IsNonDuplicatableClassType, cls).Truthy()) Call(Item_NonDuplicatableList_Add, cls, index);
  Return(inst);
}

}  // namespace bw::game::item_spawning
