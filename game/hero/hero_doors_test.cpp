// Doors, stairs and room transitions from the hero's side: which key opens a locked door, when a
// stairs door starts the descent, the passage strip, house doors, key blocks and the castle
// entrance; the stairs walk with its lamp; and when walking through a door or over an open edge
// starts the camera's scroll, with the partner door opened for a passage through a shut door.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_doors_test {

using test::CallsOf;

BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(ItemHolding);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(PassageArea);
BW_VAR(Unlock);
BW_VAR(Unlocked);
BW_VAR(LinkedDoor);
BW_VAR(UpdateStatus);
BW_VAR(WallInst);
BW_VAR(CurtainInst);
BW_VAR(BlockTavin);
BW_VAR(BlockProjectiles);
BW_VAR(Revealed);
BW_VAR(LastDoorID);
BW_VAR(DoorPassage);
BW_VAR(InDoorPassage);
BW_VAR(PassageOrientation);
BW_VAR(DescendingLocation);
BW_VAR(InDoor_BlockItem);
BW_VAR(House_Entering);
BW_VAR(House_Leaving);
BW_VAR(House_Inside);
BW_VAR(House_RoomIndex);
BW_VAR(House_OldRoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(Castle_Entering);
BW_VAR(Swordless);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveFrames);
BW_VAR(WalkSpeed);
BW_VAR(StairSpeed);
BW_VAR(StairsAutoMove);
BW_VAR(StairsFloorLevelDir);
BW_VAR(LampDim);
BW_VAR(LampDimMin);
BW_VAR(MoveAssist);
BW_VAR(GoingThruClosedDoor);
BW_VAR(GoingThruClosedDoorID);
BW_VAR(RoomTransition);
BW_VAR(OpenTransition);
BW_VAR(DungeonGridX);
BW_VAR(DungeonGridY);
BW_VAR(SongPlaying_Index);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomSongIndex);
BW_VAR(CurrentRoom);
BW_VAR(CurrentRoomIndex);
BW_VAR(width);
BW_VAR(height);
BW_VAR(StairPause);
BW_VAR(Paused);

// The world shared by these tests, built on HeroWorld with a current room and a two-song room
// list. A case makes the doors or blocks it needs, calls Place for a new hero, sets the hero's
// other variables, runs one script and then reads the variables and the recorded calls. Objects
// are destroyed at the end of a case so that the next one can use the same spot.
class HeroDoors : public test::HeroWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below read the Level global and change it.
    HeroWorld::SetUp();
    // Room 0 at (256, 256), 256 x 240, playing song 3; room 1 (a house) song 4.
    Value room = Struct();
    VariableRef::OfTarget(room, x) = 256;
    VariableRef::OfTarget(room, y) = 256;
    Field(room, width) = 256;
    Field(room, height) = 240;
    Glob(CurrentRoom) = room;
    Glob(CurrentRoomIndex) = 0;
    Value level = Glob(Level);
    Value rooms;
    for (int song : {3, 4}) {
      Value r = Struct();
      Field(r, RoomSongIndex) = song;
      // Songs 3 and 4 land at indexes 0 and 1, so a room index plus 3 gives its song in these
      // tests.
      rooms.Set(int(song - 3), r);
    }
    Field(level, Rooms) = rooms;
    Glob(Level) = level;
    // The music object starts on room 0's song, so going to room 1 means a change of song unless a
    // case sets 4 here.
    Var(Inst(CallScript("instance_find", {asset::oMusic, 0})), SongPlaying_Index) = 3;
  }
  // Makes a new hero, so nothing he recorded in one case reaches the next. Anything else a case
  // sets on him must come after this call, or it would be set on the previous hero.
  void Place(double px, double py, double mx = 0, double my = 0) {
    CreateHero();
    Var(hero_, x) = px;  // through the setter, which marks the box moved
    Var(hero_, y) = py;
    Var(hero_, vx) = mx;
    Var(hero_, vy) = my;
    // Cleared last, so that calls made while the hero is created and placed do not count as calls
    // of the script under test.
    test::RecordedCalls().clear();
  }
  // A door made as the level makes it (its Create event run), in a wall.
  CInstance* Door(double dx, double dy, int status, const char* location = "Left") {
    CInstance* d = Inst(Create(dx, dy, "Objs_Upper", asset::oDoor));
    // Status and location are written after the Create event, so the case's values are the ones
    // that stand.
    Var(d, Status) = status;
    Var(d, Location) = location;
    return d;
  }
  // An instance with the world's 16 x 16 box.
  CInstance* Boxed(int32_t object, double bx, double by) {
    CInstance* i = Spawn(object, float(bx), float(by), layers_[0]);
    // The mask is what instance_place collides with, so the box is given explicitly and does not
    // depend on the object's own sprite.
    Var(i, mask_index) = Value::Asset(ASSET_SPRITE, kHeroBox);
    return i;
  }
  void Destroy(CInstance* i) { CallScript("instance_destroy", {i->id}); }
};

// Covers the order of the keys and the limits of the treasure room. Level 6 at (3, 2) refuses the
// master key and three spares; level 6 at (2, 2) and level 5 at (3, 2) take the ordinary keys, so
// level and both grid numbers must match together.
TEST_F(HeroDoors, ALockedDoorOpensWithTheRightKeyOnly) {
  const struct {
    int level, gridX, gridY;
    bool master;
    int spares;
    bool treasureKey;
    const char* consumed;  // the key used, or "" when the door stays locked
  } cases[] = {
      {2, 0, 0, true, 2, false, "Item_Consume(21, 0, -1)"},  {2, 0, 0, false, 2, false, "Item_Consume(20, 0, -1)"},
      {2, 0, 0, false, 0, false, ""},                         {6, 3, 2, true, 3, false, ""},
      {6, 3, 2, false, 0, true, "Item_Consume(22, 0, -1)"},   {6, 2, 2, false, 1, false, "Item_Consume(20, 0, -1)"},
      {5, 3, 2, true, 0, false, "Item_Consume(21, 0, -1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " (" + std::to_string(c.gridX) + ", " + std::to_string(c.gridY) + ")");
    Field(Glob(Level).Get(), Index) = c.level;
    Var(camera_, DungeonGridX) = c.gridX;
    Var(camera_, DungeonGridY) = c.gridY;
    // For item 21 the second number tells whether it is owned, 0 for yes and -1 for no; for item
    // 20 the third number is the count of spares.
    SetInventory({{21, c.master ? 0 : -1, 0}, {20, -1, double(c.spares)}});
    // The recorder gives this answer whatever item is asked for, so it is the recorded consume
    // call that shows item 22 was the key used.
    test::RecorderResults()["Inventory_ItemExists"] = c.treasureKey;
    CInstance* door = Door(300, 300, 2);
    Place(290, 300, 2, 0);
    ASSERT_EQ(HeroReporting("CheckDoors"), "");
    EXPECT_EQ(Num(LastDoorID), door->id);
    EXPECT_EQ(Var(door, Unlock).Truthy(), *c.consumed != 0);
    const std::vector<std::string> used = CallsOf("Item_Consume");
    // UnlockDoor itself runs here, so the spare rows also check its default: CheckDoors passes no
    // key, yet the recorded call names item 20. The comparison of the whole list rules out a
    // second key being spent.
    EXPECT_EQ(used, *c.consumed != 0 ? std::vector<std::string>{c.consumed} : std::vector<std::string>{});
    Destroy(door);
  }
}

// Each threshold is tried on its last descending half pixel and on the value where it stops; the
// Left row shows that the other sides never start a descent.
TEST_F(HeroDoors, AStairsDoorStartsTheDescentPastItsThresholdAndSkipsTheRestOfTheStep) {
  const struct {
    const char* location;
    double heroY;
    bool descends;
    int descendingLocation;
  } cases[] = {{"Top", 323.5, true, 1},  {"Top", 324, false, 0},   {"Bottom", 304.5, true, 2},
               {"Bottom", 304, false, 0}, {"Left", 310, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.heroY));
    CInstance* door = Door(300, 300, 4, c.location);
    Var(door, mask_index) = Value::Asset(ASSET_SPRITE, asset::sDoor_V);  // 32 deep: the hero overlaps it
    Var(door, PassageArea) = Array({280, 290, 330, 330});
    // The motion of 0.5 moves only the probe. At 304 the probe lies at 304.5, but the Bottom test
    // reads y itself and does not start; reading the probed height would turn that row round.
    Place(305, c.heroY, 0, 0.5);
    // Run for its return value, since 1 is what tells a descent from an ordinary step.
    const Value result = Hero("CheckDoors");
    EXPECT_EQ(result == 1, c.descends);
    // State 1 is what the new hero has, so it shows that nothing changed the state.
    EXPECT_EQ(Num(State), c.descends ? 24 : 1);
    EXPECT_EQ(Num(DescendingLocation), c.descendingLocation);
    // A new hero's strip starts at 0, so 0 shows that the descent returned before the door's 280
    // was copied.
    EXPECT_EQ(Value(Var(hero_, DoorPassage)[0]).Real(), c.descends ? 0 : 280) << "the passage waits for the next step";
    Destroy(door);
  }
}

// At x 300 the box lies wholly inside the strip that ends at 330 and gives 1; at 320 it crosses
// that edge and gives 2. Top and Bottom give orientation 0, Left and Right give 1.
TEST_F(HeroDoors, ThePassageRecordsWhereTheBoxLiesAndTheDoorsAxis) {
  const struct {
    const char* location;
    double heroX;
    int inPassage;
    int orientation;
  } cases[] = {{"Left", 300, 1, 1}, {"Top", 320, 2, 0}, {"Bottom", 300, 1, 0}, {"Right", 320, 2, 1},
               {"Secret", 300, 1, 7}};
  for (const auto& c : cases) {
    CInstance* door = Door(296, 296, 0, c.location);
    Var(door, PassageArea) = Array({290, 290, 330, 330});
    Place(c.heroX, 300);
    // Neither axis is 7, so the Secret row can show that an unknown location leaves the
    // orientation as it was.
    Var(hero_, PassageOrientation) = 7;
    ASSERT_EQ(HeroReporting("CheckDoors"), "");
    EXPECT_EQ(Num(InDoorPassage), c.inPassage) << c.location;
    EXPECT_EQ(Num(PassageOrientation), c.orientation) << c.location;
    // The passage is the door's strip copied, not shared.
    Var(door, PassageArea)[0] = 0;
    // The door's first number has just become 0, so a shared array would show 0 here.
    EXPECT_EQ(Value(Var(hero_, DoorPassage)[0]).Real(), 290);
    Destroy(door);
  }
}

// The master key opens the block and spends nothing, whether there are no spares or three. A block
// already unlocked takes no key even with two spares at hand.
TEST_F(HeroDoors, AKeyBlockOpensOnceWithASpareOrTheMasterKey) {
  const struct {
    bool master;
    int spares;
    bool unlockedBefore;
    bool opens;
    bool consumes;
  } cases[] = {{false, 1, false, true, true},
               {true, 0, false, true, false},
               {true, 3, false, true, false},
               {false, 0, false, false, false},
               {false, 2, true, false, false}};
  for (const auto& c : cases) {
    SetInventory({{21, c.master ? 0 : -1, 0}, {20, -1, double(c.spares)}});
    CInstance* block = Boxed(asset::oKeyBlock, 300, 300);
    Var(block, Unlocked) = c.unlockedBefore;
    // Starts away from 6, so a value still at -1 proves that the alarm was never set.
    Var(block, alarm)[0] = -1;
    // At x 286 with a motion of 3 the block is probed from 289, so he need not yet stand against
    // it.
    Place(286, 300, 3, 0);
    ASSERT_EQ(HeroReporting("CheckDoors"), "");
    EXPECT_EQ(Var(block, Unlocked).Truthy(), c.opens || c.unlockedBefore);
    EXPECT_EQ(Var(block, alarm)[0].Real(), c.opens ? 6 : -1);
    EXPECT_EQ(CallsOf("Item_Consume").size(), c.consumes ? 1u : 0u) << c.master << " " << c.spares;
    Destroy(block);
  }
}

// The first two house rows enter, with a change of song and without. The other five each break a
// single condition: moving down, not moving, being in state 5, carrying, and having the doorway
// blocked to him.
TEST_F(HeroDoors, AHouseDoorIsEnteredOnlyWalkingUpEmptyHandedAndTheCastleOnce) {
  const struct {
    double vy;
    int state;
    bool carrying, blockItem, sameSong;
    bool enters;
  } cases[] = {
      {-1, 2, false, false, false, true}, {-1, 2, false, false, true, true}, {1, 2, false, false, false, false},
      {0, 2, false, false, false, false}, {-1, 5, false, false, false, false}, {-1, 2, true, false, false, false},
      {-1, 2, false, true, false, false},
  };
  // The pot lives through all the house cases, so the id he holds belongs to an existing instance;
  // a dead id would count as empty hands and spoil the carrying row.
  CInstance* pot = Spawn(kLiftable, 0, 0, layers_[0]);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vy) + " state " + std::to_string(c.state));
    // The house probe looks 6 pixels below him, so a door at y 306 lies exactly under a hero at
    // 300.
    CInstance* house = Boxed(kHouseDoor, 300, 306);
    Var(house, PassageArea) = Array({290, 290, 330, 330});
    Var(house, image_index) = 0;
    // The door carries the room and the exit position under the same names that the hero copies
    // them to.
    VariableRef::OfObject(Value_AsObject(house), House_RoomIndex) = 1;
    VariableRef::OfObject(Value_AsObject(house), House_X) = 40;
    VariableRef::OfObject(Value_AsObject(house), House_Y) = 50;
    Place(300, 300, 0, c.vy);
    Var(hero_, State) = c.state;
    Var(hero_, ItemHolding) = c.carrying ? Value(pot->id) : Value(-4);
    Var(hero_, InDoor_BlockItem) = c.blockItem;
    // The house is room 1 with song 4, so 4 already playing is the same-song case and 3 asks for a
    // change.
    Var(Inst(CallScript("instance_find", {asset::oMusic, 0})), SongPlaying_Index) = c.sameSong ? 4 : 3;
    ASSERT_EQ(HeroReporting("CheckDoors"), "");
    EXPECT_EQ(Var(hero_, House_Entering).Truthy(), c.enters);
    if (c.enters) {
      EXPECT_EQ(Num(house, image_index), 2);
      EXPECT_EQ(Num(House_RoomIndex), 1);
      EXPECT_EQ(Num(House_OldRoomIndex), 0);
      EXPECT_EQ(Num(House_X), 40);
      EXPECT_EQ(Num(House_Y), 50);
      EXPECT_EQ(Num(InDoorPassage), 1);
      // The whole list is compared, so the order of the calls counts too: the sword charge is
      // reset before the walk starts, and the render method comes last.
      EXPECT_EQ(test::RecordedCalls(),
                (std::vector<std::string>{"Sword_ResetCharge()", "Tavin_SetAutoMove(0, -1, 0.400000)",
                                          c.sameSong ? "Music_Fade(0.250000, 70)" : "Music_Fade(0, 70, 4)",
                                          "HeroTest_RenderMethod()"}));
    } else {
      // A refused house door must leave no trace at all, not even the reset of the sword charge.
      EXPECT_TRUE(test::RecordedCalls().empty());
    }
    Destroy(house);
  }

  // The castle: its passage as soon as he is at it, the entry from 4 pixels below its top, the
  // swordless announcement only without a sword and only once.
  const struct {
    double heroY;
    bool sword, swordlessBefore;
    bool enters, announces;
  } castles[] = {{304, false, false, true, true},
                 {305, false, false, false, false},
                 {300, true, false, true, false},
                 {300, false, true, true, false}};
  // With the castle at y 300 the entry starts at 304 and not at 305. Only the first row announces:
  // the third has a sword and the fourth already has Swordless set.
  for (const auto& c : castles) {
    CInstance* castle = Boxed(kCastleWallDoor, 300, 300);
    Var(castle, PassageArea) = Array({290, 290, 330, 330});
    Place(300, c.heroY);
    Glob(Swordless) = c.swordlessBefore;
    test::RecorderResults()["Inventory_ItemExists"] = c.sword;
    ASSERT_EQ(HeroReporting("CheckDoors"), "");
    EXPECT_EQ(Var(hero_, Castle_Entering).Truthy(), c.enters) << c.heroY;
    EXPECT_EQ(CallsOf("MsgBox").size(), c.announces ? 1u : 0u) << c.heroY;
    EXPECT_EQ(Value(Glob(Swordless)).Truthy(), c.announces || c.swordlessBefore);
    // Index 2 is the strip's right edge. It is expected at 305 too, where the entry has not begun.
    EXPECT_EQ(Value(Var(hero_, DoorPassage)[2]).Real(), 330);
    // While the entry is under way the castle door is not looked at again.
    test::RecordedCalls().clear();
    // If the strip were read again, the 330 at index 2 would become 1.
    Var(castle, PassageArea) = Array({0, 0, 1, 1});
    // The row at 305 is left out because the castle is still looked at until the entry starts, and
    // the new strip would rightly be copied.
    if (c.enters) {
      ASSERT_EQ(HeroReporting("CheckDoors"), "");
      EXPECT_EQ(Value(Var(hero_, DoorPassage)[2]).Real(), 330);
    }
    Destroy(castle);
  }
}

// Three parts for the three phases of CheckStairs: stepping on, moving along, and leaving. The
// recorder supplies the kind of stairs, so no stairs tiles are laid out.
TEST_F(HeroDoors, TheStairsWalkStartsOnTheStepsDimsOrBrightensTheLampAndEndsWithAWalkOff) {
  // Stepping on: the floor it leads to by stairs kind and facing; sideways onto stairs nothing.
  const struct {
    int onStairs, facing;
    double vy;
    bool starts;
    int leadsTo;  // StairsFloorLevelDir after (7: unchanged)
  } steps[] = {{1, 1, -1, true, 1}, {1, 2, 1, true, 0}, {2, 2, 1, true, 1}, {2, 1, -1, true, 0},
               {1, 3, -1, true, 7}, {1, 1, 0, false, 7}, {0, 1, -1, false, 7}};
  // Facing 3 on stairs still starts the walk but picks no direction, so the 7 stays. In the row
  // without vertical motion the recorder would answer 1, yet the walk must not start because the
  // question is never asked.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.onStairs) + " facing " + std::to_string(s.facing));
    Place(300, 300, 0, s.vy);
    Var(hero_, Facing) = s.facing;
    Var(hero_, FloorLevel) = 0;
    Var(hero_, MoveAssist) = true;
    Var(hero_, StairsFloorLevelDir) = 7;
    // With StairPause on, the game is paused exactly when the walk starts, which makes Paused a
    // second sign of the start.
    Glob(StairPause) = true;
    Glob(Paused) = false;
    test::RecorderResults()["OnStairs"] = s.onStairs;
    ASSERT_EQ(HeroReporting("CheckStairs"), "");
    EXPECT_EQ(Var(hero_, StairsAutoMove).Truthy(), s.starts);
    EXPECT_EQ(Num(StairsFloorLevelDir), s.leadsTo);
    EXPECT_EQ(Num(FloorLevel), s.starts ? 1 : 0);
    EXPECT_EQ(Var(hero_, MoveAssist).Truthy(), !s.starts);
    EXPECT_EQ(Value(Glob(Paused)).Truthy(), s.starts);
    EXPECT_EQ(CallsOf("OnStairs").size(), s.vy != 0 ? 1u : 0u) << "only a vertical move looks at the tile";
    if (s.starts) {
      // The direction is the sign of the vertical motion, and 0.5 is the hero's StairSpeed passed
      // on as it is.
      EXPECT_EQ(CallsOf("Tavin_SetAutoMove"),
                (std::vector<std::string>{"Tavin_SetAutoMove(0, " + std::to_string(int(s.vy)) + ", 0.500000)"}));
    }
  }

  // Along the stairs the lamp moves by (1 - LampDimMin) / 55 a step, within LampDimMin and 1.
  const struct {
    int leadsTo;
    double before, after;
  } lamps[] = {{1, 0.5, 0.5 + 0.8 / 55}, {1, 0.999, 1}, {0, 0.5, 0.5 - 0.8 / 55}, {0, 0.201, 0.2}, {5, 0.5, 0.5}};
  // With a minimum of 0.2 a step is about 0.0145. From 0.999 it would pass 1 and from 0.201 it
  // would fall below 0.2, so both are held at the limit; direction 5 moves the lamp neither way.
  for (const auto& l : lamps) {
    // The vertical motion must not be 0, or the tile would not be asked for and the walk would end
    // at once.
    Place(300, 300, 0, -0.5);
    Var(hero_, StairsAutoMove) = true;
    Var(hero_, StairsFloorLevelDir) = l.leadsTo;
    Var(hero_, LampDimMin) = 0.2;
    Var(hero_, LampDim) = l.before;
    test::RecorderResults()["OnStairs"] = 1;
    ASSERT_EQ(HeroReporting("CheckStairs"), "");
    EXPECT_NEAR(Num(LampDim), l.after, 1e-9) << l.leadsTo << " " << l.before;
    EXPECT_TRUE(Var(hero_, StairsAutoMove).Truthy());
  }

  // Leaving: a walk-off by the last vertical motion, the floor settled by the upper floor's tile.
  const struct {
    double vy;
    bool upperTile;
    int frames, dirY, floor;
  } offs[] = {{1, false, 9, 1, 0}, {-1, true, 2, -1, 1}, {0, false, 6, 0, 0}};
  // Going down gives 9 frames, going up 2, and no motion 6 with direction 0. The floor starts at 1
  // and stays there only in the row with an upper tile.
  for (const auto& o : offs) {
    SCOPED_TRACE(o.vy);
    Place(300, 300, 0, o.vy);
    Var(hero_, StairsAutoMove) = true;
    Var(hero_, FloorLevel) = 1;
    // Differs from the stairs speed of 0.5, so the check on AutoMoveSpeed shows that the walk-off
    // returned to the walking speed.
    Var(hero_, WalkSpeed) = 1.5;
    // Tile 0 is the empty tile, and the floor drops to 0 only when that is what lies under him.
    SetTile("TMID_Floor_Upper", 300, 300, o.upperTile ? 5 : 0);
    Glob(StairPause) = true;
    Glob(Paused) = true;
    test::RecorderResults()["OnStairs"] = 0;
    ASSERT_EQ(HeroReporting("CheckStairs"), "");
    EXPECT_FALSE(Var(hero_, StairsAutoMove).Truthy());
    EXPECT_EQ(Num(AutoMoveFrames), o.frames);
    EXPECT_EQ(Num(AutoMoveDirX), 0);
    EXPECT_EQ(Num(AutoMoveDirY), o.dirY);
    EXPECT_EQ(Num(AutoMoveSpeed), 1.5);
    EXPECT_EQ(Num(State), 5);
    EXPECT_EQ(Num(FloorLevel), o.floor);
    EXPECT_STREQ(Var(hero_, FloorLevelStr).Get().Text(), o.floor == 1 ? "Upper" : "Lower");
    EXPECT_FALSE(Value(Glob(Paused)).Truthy());
  }
}

// The camera is called with 1 for up, 2 for down, 3 for left and 4 for right, and an open edge
// adds a second argument of 1. On floor 1 he has to go further than on floor 0: leftwards through
// a door 276 is enough on floor 0, while floor 1 starts at 271.
TEST_F(HeroDoors, WalkingFarEnoughThroughADoorOrOverAnOpenEdgeStartsOneScroll) {
  // Room 0 spans x 256-511, y 256-495. A door under the hero makes the door test; none the edge test.
  const struct {
    bool door;
    int floor;
    double hx, hy, mx, my;
    const char* scroll;  // the camera call, or "" for none
    double speed;        // AutoMoveSpeed after (0: unchanged from 1)
  } cases[] = {
      {true, 0, 276, 350, -1, 0, "HeroTest_CameraMethod(3)", 1.25},
      {true, 1, 276, 350, -1, 0, "", 0.5},
      {true, 1, 271, 350, -1, 0, "HeroTest_CameraMethod(3)", 0.5},
      {true, 0, 276, 350, 0, 0, "", 1.25},
      {true, 0, 473, 350, 1, 0, "HeroTest_CameraMethod(4)", 1.25},
      {true, 0, 472, 350, 1, 0, "", 1.25},
      {true, 0, 350, 307, 0, -1, "HeroTest_CameraMethod(1)", 1.32},
      {true, 1, 350, 283, 0, -1, "HeroTest_CameraMethod(1)", 0.55},
      {true, 0, 350, 467, 0, 1, "HeroTest_CameraMethod(2)", 1.25},
      {true, 0, 276, 307, -1, -1, "HeroTest_CameraMethod(3)", 1.25},
      {false, 1, 272, 350, -1, 0, "", 0},
      {false, 0, 271, 350, -1, 0, "HeroTest_CameraMethod(3, 1)", 0.8},
      {false, 0, 497, 350, 1, 0, "HeroTest_CameraMethod(4, 1)", 0.8},
      {false, 0, 350, 283, 0, -1, "HeroTest_CameraMethod(1, 1)", 1.4},
      {false, 0, 350, 469, 0, 1, "HeroTest_CameraMethod(2, 1)", 1.4},
      {false, 0, 350, 468, 0, 1, "", 0},
  };
  // A door sets the speed even when no scroll starts, as at 472 where 473 would be needed; an edge
  // changes it only together with a scroll. Moving left and up at once, with both far enough,
  // gives a single scroll to the left.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hx) + ", " + std::to_string(c.hy) + " floor " + std::to_string(c.floor) +
                 (c.door ? " door" : " edge"));
    // The door lies 4 pixels up and left of him, so their boxes overlap wherever the case puts
    // him.
    CInstance* door = c.door ? Door(c.hx - 4, c.hy - 4, 0) : nullptr;
    Place(c.hx, c.hy, c.mx, c.my);
    Var(hero_, FloorLevel) = c.floor;
    // No row expects a speed of 1, so finding it afterwards means that nothing was written.
    Var(hero_, AutoMoveSpeed) = 1;
    ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
    EXPECT_EQ(test::RecordedCalls(), *c.scroll != 0 ? std::vector<std::string>{c.scroll} : std::vector<std::string>{});
    EXPECT_EQ(Num(AutoMoveSpeed), c.speed == 0 ? 1 : c.speed);
    if (door != nullptr) Destroy(door);
  }
  // While a scroll runs nothing starts another.
  Place(271, 350, -1, 0);
  // The same place and motion started an edge scroll in the table above, so the running transition
  // is the only thing that holds it back.
  Var(camera_, RoomTransition) = 3;
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_TRUE(test::RecordedCalls().empty());
}

// The partner is reached through the hero's LastDoorID and that door's LinkedDoor. Status 1 is
// shut and 0 is open; the steps below reuse the same far door, so their order matters.
TEST_F(HeroDoors, AScrollThroughAShutPartnerOpensItAndRevealsItsCurtain) {
  CInstance* near = Door(300, 300, 0);
  CInstance* far = Door(600, 300, 1);
  CInstance* wall = Boxed(asset::oWall, 600, 300);
  CInstance* curtain = Spawn(asset::oCurtain, 600, 300, layers_[0]);
  Var(near, LinkedDoor) = far->id;
  Var(far, WallInst) = wall->id;
  Var(far, CurtainInst) = curtain->id;
  // This flag and the three below start as false so that the script has to raise each of them.
  Var(far, UpdateStatus) = false;
  Var(wall, BlockTavin) = false;
  Var(wall, BlockProjectiles) = false;
  Var(curtain, Revealed) = false;
  // He stands away from both doors, so the partner can only be found through the recorded door and
  // not by touch.
  Place(700, 700);
  Var(hero_, LastDoorID) = near->id;
  // Opening the partner belongs to a scroll already under way, so the transition is set directly
  // and not started by walking.
  Var(camera_, RoomTransition) = 4;
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_TRUE(Var(hero_, GoingThruClosedDoor).Truthy());
  EXPECT_EQ(Num(GoingThruClosedDoorID), far->id);
  EXPECT_EQ(Num(far, Status), 0);
  EXPECT_TRUE(Var(far, UpdateStatus).Truthy());
  EXPECT_TRUE(Var(wall, BlockTavin).Truthy());
  EXPECT_TRUE(Var(wall, BlockProjectiles).Truthy());
  EXPECT_TRUE(Var(curtain, Revealed).Truthy());

  // A second call in the same scroll finds the partner open; an open-edge scroll and a door of a
  // level built over since change nothing.
  Var(hero_, GoingThruClosedDoor) = false;
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_FALSE(Var(hero_, GoingThruClosedDoor).Truthy());
  // Shut again, or a Status of 1 afterwards could not show that the open-edge scroll left the door
  // alone.
  Var(far, Status) = 1;
  Var(camera_, OpenTransition) = true;
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_EQ(Num(far, Status), 1);
  Var(camera_, OpenTransition) = false;
  // LastDoorID still holds the id of the destroyed door, and the script has to notice that without
  // an error.
  Destroy(near);
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_EQ(Num(far, Status), 1);
  EXPECT_FALSE(Var(hero_, GoingThruClosedDoor).Truthy());

  // A partner without a wall blocker still opens.
  CInstance* other = Door(300, 300, 0);
  // The far door is still shut from the steps above, so opening it now shows that WallInst -4 is
  // accepted.
  Var(other, LinkedDoor) = far->id;
  Var(far, WallInst) = -4;
  Var(hero_, LastDoorID) = other->id;
  ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
  EXPECT_EQ(Num(far, Status), 0);
}

// The limits are 467 on floor 0 and 491 on floor 1, each tried one pixel short as well. Standing
// still or moving up at 480, past the floor 0 limit, must not let him out.
TEST_F(HeroDoors, AHouseDoorIsLeftOnlyDownwards) {
  const struct {
    int floor;
    double hy, my;
    bool leaves;
    bool sameSong;
  } cases[] = {{0, 467, 1, true, true}, {0, 466, 1, false, true}, {1, 491, 1, true, false},
               {1, 490, 1, false, false}, {0, 480, -1, false, true}, {0, 480, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hy) + " floor " + std::to_string(c.floor));
    CInstance* door = Door(350 - 4, c.hy - 4, 0, "Bottom");
    Place(350, c.hy, 0, c.my);
    Var(hero_, FloorLevel) = c.floor;
    Var(hero_, House_Inside) = true;
    // Room 1 is where he came from, so its song 4 is compared with the one playing: the same song
    // gives Music_Fade(1, 70), another one gives 0 and names song 4.
    Var(hero_, House_OldRoomIndex) = 1;
    Var(Inst(CallScript("instance_find", {asset::oMusic, 0})), SongPlaying_Index) = c.sameSong ? 4 : 3;
    ASSERT_EQ(HeroReporting("CheckRoomTransition"), "");
    // Leaving a house takes the place of the scroll: the recorded calls hold the walk, the music
    // and the render method, but no camera call.
    EXPECT_EQ(Var(hero_, House_Leaving).Truthy(), c.leaves);
    if (c.leaves)
      EXPECT_EQ(test::RecordedCalls(),
                (std::vector<std::string>{"Sword_ResetCharge()", "Tavin_SetAutoMove(0, 1, 0.400000)",
                                          c.sameSong ? "Music_Fade(1, 70)" : "Music_Fade(0, 70, 4)",
                                          "HeroTest_RenderMethod()"}));
    else
      EXPECT_TRUE(test::RecordedCalls().empty());
    Destroy(door);
  }
}

}  // namespace bw::game::hero_doors_test
