// Curtains: the door behind one held shut until the curtain is revealed, and the reveal taken once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::curtain_object_test {

// The fixture registers only the curtain's Create and Step events, so nothing is drawn, and the
// test runs Step by hand to control exactly when a reveal can happen. One curtain with a door is
// followed through hanging, waiting, reveal and a repeated Step; a second one covers plain wall.
BW_VAR(Location);
BW_VAR(DoorInst);
BW_VAR(CurtainInst);
BW_VAR(Status);
BW_VAR(UpdateStatus);
BW_VAR(Revealed);
BW_VAR(RevealedDone);
BW_VAR(LevelIndex);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(RoomIndex);
BW_VAR(FloorLight);
BW_BUILTIN_VAR(image_index);

class Curtains : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  std::vector<TestObject> ExtraObjects() const override {
    return {{asset::oCurtain, "oCurtain", -1, -1, {{0, 0}, {3, 0}}}};
  }
  void SetUp() override {
    DungeonRoomWorld::SetUp();
    // The level must exist before any curtain is hung, because the curtain's Create reads its
    // Index; 8 selects style 3.
    const Value level = Struct();
    Field(level, Index) = 8;
    Glob(Level) = level;
  }
  static CInstance* Hang(const char* location, const Value& door) {
    // Passed as creation values because Create already needs Location for the sprite name and
    // DoorInst for the door.
    const Value values = Struct();
    Field(values, Location) = location;
    Field(values, DoorInst) = door;
    return Inst(CallScript("instance_create_layer", {64, 64, "ObjsDoors_Upper", asset::oCurtain, values}));
  }
};

TEST_F(Curtains, CurtainedDoorStaysShutUntilTheRevealThenOpensOnce) {
  CInstance* door = Inst(CallScript("instance_create_depth", {0, 0, 0, asset::oDoor}));
  // Given a known value first, so the check after hanging shows that the curtain's Create did not
  // set it.
  Var(door, UpdateStatus) = false;
  CInstance* curtain = Hang("Top", Value(double(door->id)));
  EXPECT_EQ(Var(door, Status).Get().Real(), 10);
  EXPECT_EQ(Var(door, CurtainInst).Get().Real(), double(curtain->id));
  EXPECT_FALSE(Var(door, UpdateStatus).Get().Truthy()) << "the door applies it at its own refresh";
  EXPECT_EQ(Var(curtain, image_index).Get().Real(), 3) << "level 8's style";
  // Revealed is still false, so this Step returns at its guard.
  ASSERT_EQ(RunEvent("bws_Object_oCurtain_Step_0", curtain), "");
  EXPECT_EQ(Var(door, Status).Get().Real(), 10) << "not revealed yet";
  Var(curtain, Revealed) = true;
  ASSERT_EQ(RunEvent("bws_Object_oCurtain_Step_0", curtain), "");
  EXPECT_EQ(Var(door, Status).Get().Real(), 0);
  EXPECT_TRUE(Var(door, UpdateStatus).Get().Truthy());
  EXPECT_TRUE(Var(curtain, RevealedDone).Get().Truthy());
  // Asked again, nothing changes.
  Var(door, Status) = 1;
  // Status 1 serves as a marker: a second reveal would write 0 over it.
  ASSERT_EQ(RunEvent("bws_Object_oCurtain_Step_0", curtain), "");
  EXPECT_EQ(Var(door, Status).Get().Real(), 1);
  // One over plain wall opens without touching any door.
  CInstance* plain = Hang("Left", Value(-4));
  Var(plain, Revealed) = true;
  ASSERT_EQ(RunEvent("bws_Object_oCurtain_Step_0", plain), "");
  // RevealedDone is set on the last line of Step, so this also shows that the branch without a
  // door ran through.
  EXPECT_TRUE(Var(plain, RevealedDone).Get().Truthy());
}

}  // namespace bw::game::curtain_object_test
