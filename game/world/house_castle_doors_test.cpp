// The house door's passage and blocker, and the castle wall door opening once to its request,
// with or without a wall left at its spot to cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::house_castle_doors_test {

// Each test creates a door through its Create event and then reads the flags of the wall kept in
// WallInst. The castle test also runs Step by hand and compares wall counts, which is how it tells
// one opening from a repeated one. Its loop makes two passes, with and without a wall at the door.
BW_VAR(PassageArea);
BW_VAR(WallInst);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockEnemies);
BW_VAR(Closed);
BW_VAR(Opened);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

constexpr int32_t kCastleWallDoor = 48;
constexpr int32_t kHouseDoor = 149;

class SpecialDoors : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  // Event pairs are (type, subtype): {0, 0} binds Create and {3, 0} Step. Draw is not bound for
  // either door.
  std::vector<TestObject> ExtraObjects() const override {
    return {{kCastleWallDoor, "oCastleWallDoor", -1, -1, {{0, 0}, {3, 0}}},
            {kHouseDoor, "oHouseDoor", -1, -1, {{0, 0}}}};
  }
  static double At(const Value& array, int i) { return Value(array[i]).Real(); }
  static int Walls() { return CallScript("instance_number", {asset::oWall}).Int(); }
};

TEST_F(SpecialDoors, HouseDoorLetsTheHeroOntoItButNotCarrying) {
  CInstance* door = Inst(Create(100, 80, "Objs_Upper", kHouseDoor));
  const Value area = Var(door, PassageArea).Get();
  EXPECT_EQ(std::vector<double>({At(area, 0), At(area, 1), At(area, 2), At(area, 3)}),
            std::vector<double>({96, 40, 120, 78}));
  const Value wall = Var(door, WallInst).Get();
  // The level comes from the upper floor's tilemap, which is blank here, and not from the
  // "Objs_Upper" layer the door was placed on.
  EXPECT_EQ(Field(wall, FloorLevel).Get().Real(), 0) << "no upper floor here: the door's own floor";
  EXPECT_FALSE(Field(wall, BlockTavin).Get().Truthy());
  // The door never writes this flag or the next, so both show what WallObj_Create set.
  EXPECT_TRUE(Field(wall, BlockTavinCarry).Get().Truthy());
  EXPECT_TRUE(Field(wall, BlockEnemies).Get().Truthy());
}

TEST_F(SpecialDoors, CastleWallDoorOpensOnceToItsRequest) {
  for (bool wallThere : {true, false}) {
    CInstance* door = Inst(Create(64, 96, "Objs_Upper", kCastleWallDoor));
    if (wallThere) {
      CInstance* wall = Inst(Create(48, 96, "Objs_Upper", asset::oWall));
      // Scaled from 8 by 8, the wall spans x 48 to 112, so it covers the door's point at 64 and
      // reaches past both ends of the cut.
      Var(wall, image_xscale) = 8;
      Var(wall, image_yscale) = 2;
    }
    ASSERT_EQ(RunEvent("bws_Object_oCastleWallDoor_Step_0", door), "");
    EXPECT_TRUE(Var(door, Closed).Get().Truthy()) << "shut until asked";
    // Counted after the test's own wall is placed: 1 on the first pass, 0 on the second.
    const int before = Walls();
    Var(door, Opened) = true;
    ASSERT_EQ(RunEvent("bws_Object_oCastleWallDoor_Step_0", door), "") << wallThere;
    EXPECT_FALSE(Var(door, Closed).Get().Truthy());
    EXPECT_EQ(Var(door, image_index).Get().Real(), 1);
    // The cut leaves the wall's far piece, and the opening gets its own blocker.
    EXPECT_EQ(Walls(), before + (wallThere ? 2 : 1)) << wallThere;
    const Value opening = Var(door, WallInst).Get();
    EXPECT_FALSE(Field(opening, BlockTavin).Get().Truthy());
    EXPECT_TRUE(Field(opening, BlockTavinCarry).Get().Truthy());
    EXPECT_EQ(Field(opening, FloorLevel).Get().Real(), 1);
    ASSERT_EQ(RunEvent("bws_Object_oCastleWallDoor_Step_0", door), "");
    EXPECT_EQ(Walls(), before + (wallThere ? 2 : 1)) << "a second request finds it open";
    // Removes the pieces and the blocker, so the second pass finds no wall at the same spot.
    CallScript("instance_destroy", {asset::oWall});
  }
}

}  // namespace bw::game::house_castle_doors_test
