// The `__Treasures` script asset: placing a small chest (with its wall, maybe hidden behind the
// room's switch), opening small and large chests (the curse decision, contents drawn at the moment
// of opening with the weapon and curse-task chances, the presentation), and a small chest's look.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::treasure_chests {

// Creates small chests and decides what comes out when a chest is opened. A chest carries its
// contents class in ContentsObj, or a marker that postpones the draw, together with two sources:
// From for where the chest belongs and ContentsFrom for the draw. Treasure_Create fills these in
// before choosing the sprite, and Treasure_Open reads them later, when a curse may take the place
// of the item. Large chests share the marker, sounds and statistics but have neither the curse
// roll nor the replacement rules.
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Treasure_SetSpriteIndex);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(Treasure_Open);
BW_FUNCTION(TreasureLarge_Open);
BW_FUNCTION(Prob);
BW_FUNCTION(FromAnyVuderedo);
BW_FUNCTION(FromAnyStore);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(MsgBox);
BW_FUNCTION(choose);
BW_FUNCTION(min);

BW_VAR(From);
BW_VAR(ContentsFrom);
BW_VAR(ContentsObj);
BW_VAR(FloorLevel);
BW_VAR(InSection);
BW_VAR(RoomIndex);
BW_VAR(WallInst);
BW_VAR(IsSwitchTreasure);
BW_VAR(IsHiddenObj);
BW_VAR(BlockTavin);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(Switch_Add);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(HiddenObjInst);
BW_VAR(Cursed);
BW_VAR(CurseTask);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(CurseTreasure_HeartPiece);
BW_VAR(CurseTreasure_Rupees);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Curses);
BW_VAR(Swordless);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Xmas);
BW_VAR(StatsToAdd);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_VAR_AS(Treasure_Create_var, "Treasure_Create");
BW_VAR_AS(Treasure_Open_var, "Treasure_Open");
BW_VAR_AS(TreasureLarge_Open_var, "TreasureLarge_Open");
BW_VAR_AS(Treasure_SetSpriteIndex_var, "Treasure_SetSpriteIndex");

using asset::oCursed;
using asset::oItem_Treasure;

namespace {

// This stands for contents that are still undecided, so it must stay different from the item class
// numbers.
constexpr int kContentsOnOpening = -99;
constexpr int kBow = 7;
constexpr int kHeartContainer = 18;
constexpr int kSpareKey = 20;
constexpr int kRupee = 40;
constexpr int kSword = 44;
constexpr int kOpenSound = 74;
constexpr int kEmptySound = 55;
constexpr int kKeyChest = 472;
constexpr int kChest = 476;
constexpr int kXmasKeyChest = 475;
constexpr int kXmasChestA = 473;
constexpr int kXmasChestB = 474;

Value Sound(int index) { return Value::Asset(ASSET_SOUND, index); }

}  // namespace

BW_GLOBAL_SCRIPT(__Treasures) {
  Global(Treasure_Create_var) = FunctionValue(Treasure_Create);
  Global(Treasure_Open_var) = FunctionValue(Treasure_Open);
  Global(TreasureLarge_Open_var) = FunctionValue(TreasureLarge_Open);
  Global(Treasure_SetSpriteIndex_var) = FunctionValue(Treasure_SetSpriteIndex);
}

BW_SCRIPT(Treasure_Create) {
  const Value room = Arg(0);
  const Value cx = Arg(1);
  const Value cy = Arg(2);
  const bool withWall = Arg(4).Truthy();
  // Left-out arguments mean the floor layer, no section and source 2 for both the chest and its
  // contents.
  const bool onFloorLayer = Arg(5, true).Truthy();
  const Value inSection = Arg(6, false);
  const Value from = Arg(7, 2);
  const Value contentsFrom = Arg(8, 2);
  // The floor is worked out from the position, so the layer name and the stored level agree.
  const Value floorName = Call(GetFloorLevelString, cx, cy);
  const Value floorLevel = Call(GetFloorLevelID, floorName);
  const Value layerName = Value(onFloorLayer ? "ObjsFloor_" : "Objs_") + floorName;
  const Value preset = NewStruct();
  Member(preset, From) = from;
  Member(preset, ContentsFrom) = contentsFrom;
  // The given point is the corner of the space and the chest is offset from it: (100, 60) puts the
  // chest at (108, 76), while the wall below is created at (100, 60) itself.
  const Value chest = Call(instance_create_layer, cx + Value(8), cy + Value(16), layerName, oItem_Treasure, preset);
  Member(chest, ContentsObj) = Arg(3);
  Member(chest, FloorLevel) = floorLevel;
  Member(chest, InSection) = inSection;
  Member(chest, RoomIndex) = room;
  // This must come after ContentsObj is set, because a chest with a spare key gets a different
  // sprite.
  Call(Treasure_SetSpriteIndex, chest);
  if (withWall) {
    Value wall;
    // The wall is created with the chest as self, and the result is carried out of the block
    // through the local variable.
    for (With w(*this, chest); w.Next();) wall = Call(WallObj_Create, layerName, cx, cy, 2, 2);
    Member(chest, WallInst) = wall;
    Member(wall, FloorLevel) = floorLevel;
    Member(wall, BlockProjectiles) = false;
    Member(wall, BlockItems) = false;
  }
  // While this flag is on, the new chest becomes the room's hidden object. It is stored in the
  // switch record so that it can be found again from the room.
  if (Global(Switch_Add).Truthy()) {
    const Value record = Member(Member(Global(Level), Rooms)[room.Int()].Get(), Switch);
    Member(record, HiddenObjInst) = chest;
    Member(chest, visible) = false;
    Member(chest, IsSwitchTreasure) = true;
    if (withWall) {
      const Value wall = Member(chest, WallInst);
      // A wall that cannot be seen must not stop the hero or enemies, so its blocking is turned
      // off along with the chest's visibility.
      Member(wall, BlockTavin) = false;
      Member(wall, BlockProjectiles) = false;
      Member(wall, BlockEnemies) = false;
      Member(wall, IsHiddenObj) = true;
    }
  }
  Return(chest);
}

BW_SCRIPT(Treasure_Open) {
  for (With w(*this, Arg(0)); w.Next();) {
    const Value level = Member(Global(Level), Index);
    const Value option = Global(ChallengeOptions)[8];
    // The base chance grows with the level and is scaled by the challenge's factor: at level 4 it
    // is 0.04 + 0.02 = 0.06, and a factor of 2 makes that 0.12.
    const Value p = (Value(0.04) + Value(0.005) * level) * Global(ChallengeMaxArray_Curses)[option.Int()].Get();
    bool cursed = false;
    if (Call(Prob, p).Truthy()) {
      // From option 3 up a successful roll curses without further conditions. Below that, contents
      // from a Vuderedo source are spared, and below option 2 levels 1, 6 and 10 are spared as
      // well.
      if (option >= Value(3)) cursed = true;
      else if (!Call(FromAnyVuderedo, Self(ContentsFrom).Get()).Truthy())
        cursed = option >= Value(2) || !(level == Value(1) || level == Value(6) || level == Value(10));
    }
    // A curse appears if none is active and the contents were left open, so a chest with fixed
    // contents still hands them over after a successful roll.
    if (!Global(Cursed).Truthy() && Self(ContentsObj).Get() == Value(kContentsOnOpening) && cursed) {
      const Value curse = Call(instance_create_layer, Self(x).Get(), Self(y).Get() - Value(12), "ObjsHighest", oCursed);
      // A smaller depth is drawn in front, so this puts the curse above the chest in a store.
      if (Call(FromAnyStore, Self(From).Get()).Truthy()) Member(curse, depth) = Self(depth).Get() - Value(10);
    } else {
      if (Self(ContentsObj).Get() == Value(kContentsOnOpening)) {
        Self(ContentsObj) = Call(Probs_RandomItemClass, Self(ContentsFrom).Get());
        if (Global(Swordless).Truthy()) {
          if (Self(ContentsObj).Get() != Value(kBow) && Call(Item_Allowed, kBow).Truthy() && Call(Prob, 0.04).Truthy())
            Self(ContentsObj) = kBow;
        } else {
          const Value swordLevel = Member(Member(Global(Inventory), ItemData)[kSword].Get(), Index);
          // The chance rises by 0.05 per level: 0.10 at level 2, 0.25 at level 5, and 0.28 from
          // level 6 on, where the sum would be 0.30. The cheap conditions come first, so the roll
          // happens just for an eligible chest.
          if (Self(ContentsObj).Get() != Value(kSword) && swordLevel == Value(0) && level > Value(1) &&
              !Call(FromAnyVuderedo, Self(From).Get()).Truthy() && Call(Item_Allowed, kSword).Truthy() &&
              Call(Prob, Call(min, Value(0.05) + (level - Value(1)) * Value(0.05), 0.28)).Truthy())
            Self(ContentsObj) = kSword;
        }
        // This runs after the weapon rules and can replace a bow or sword they have just put in.
        if (Call(Curse_Check, 6).Truthy() && Self(ContentsObj).Get() != Value(kHeartContainer) &&
            Global(CurseTaskItem).Get() == Value(kHeartContainer) && Call(Item_Allowed, kHeartContainer).Truthy() &&
            Call(Prob, 0.15).Truthy())
          Self(ContentsObj) = kHeartContainer;
        // True when the task number is 1 and exactly one is left to count.
        auto lastTask = [&] { return Global(CurseTask).Get() == Value(1) && Global(CurseTaskCount).Get() == Value(1); };
        // The test has to follow the replacement above, so that a heart container put in there is
        // noticed too.
        if (Call(Curse_Check, 2).Truthy() && Self(ContentsObj).Get() == Value(kHeartContainer) && lastTask())
          Global(CurseTreasure_HeartPiece) = true;
        if (Call(Curse_Check, 0).Truthy() && Self(ContentsObj).Get() == Value(kRupee) && lastTask())
          Global(CurseTreasure_Rupees) = true;
      }
      const Value item = Call(ItemSpawn, Self(ContentsObj).Get(), Self(x).Get(), Self(y).Get() - Value(6),
                              Self(ContentsFrom).Get(), 9, 1);
      // The value -4 is the runtime's "no instance", meaning that nothing was spawned.
      if (item != Value(-4)) {
        Member(item, depth) = 0;
        Call(audio_play_sound, Sound(kOpenSound), 1, false);
      } else {
        Call(audio_play_sound, Sound(kEmptySound), 1, false);
        Call(MsgBox, "Nothing inside");
      }
    }
    // Both the curse and the item path reach this point, so cursed and empty chests also change
    // their image and count in the statistics.
    Self(image_index) = 1;
    Global(StatsToAdd)[5] += Value(1);
  }
}

BW_SCRIPT(TreasureLarge_Open) {
  for (With w(*this, Arg(0)); w.Next();) {
    const Value contents = Self(ContentsObj);
    // The drawn class stays in a local variable; unlike the small chest, ContentsObj keeps its
    // marker after opening.
    const Value cls = contents != Value(kContentsOnOpening) ? contents : Call(Probs_RandomItemClass, 3);
    const Value item = Call(ItemSpawn, cls, Self(x).Get() + Value(16), Self(y).Get() + Value(6), 3, 9, 1);
    if (item != Value(-4)) {
      Call(audio_play_sound, Sound(kOpenSound), 1, false);
    } else {
      Call(audio_play_sound, Sound(kEmptySound), 1, false);
      Call(MsgBox, "Nothing inside");
    }
    Self(image_index) = 1;
    Global(StatsToAdd)[5] += Value(1);
  }
}

BW_SCRIPT(Treasure_SetSpriteIndex) {
  const bool xmas = Global(Xmas).Truthy();
  for (With w(*this, Arg(0)); w.Next();) {
    Value sprite;
    // The look gives away a spare key that was fixed beforehand; contents still undecided get the
    // ordinary sprite. With Xmas on, that ordinary sprite is picked at random on each call, so
    // calling this again may change it.
    if (Self(ContentsObj).Get() == Value(kSpareKey)) sprite = xmas ? kXmasKeyChest : kKeyChest;
    else sprite = xmas ? Call(choose, kXmasChestA, kXmasChestB) : Value(kChest);
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprite.Int());
  }
}

}  // namespace bw::game::treasure_chests
