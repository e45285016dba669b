// The enemy trap: which enemies and effects in its rectangle keep the doors shut, which doors it
// opens, and that it waits out a room scroll, in process.

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::enemy_trap_test {

BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(CurrentRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(Open);

// Every test builds its own trap and doors through these helpers, then runs the Step event by
// hand, so nothing happens between two steps that the test did not ask for.
class EnemyTrap : public test::EnemyWorld {
 protected:
  static constexpr int kTrap = 131, kDoor = 65;
  // A trap over (32, 32)-(160, 128) in room 3, which the camera shows.
  CInstance* Trap() {
    Glob(CurrentRoomIndex) = 3;
    CInstance* trap = Make(kTrap, 32, 32);
    // Create sets neither corner, so both are given here; Step reads them as the far edge of its
    // rectangle.
    Var(trap, X2) = 160;
    Var(trap, Y2) = 128;
    // Create must run before any Step, because it makes the list that Step clears and fills.
    EXPECT_EQ(RunEvent("bws_Object_oEnemyTrap_Create_0", trap), "");
    return trap;
  }
  CInstance* Door(double room, double status) {
    // The door stands at (0, 0), outside the trap's rectangle, and can still open: Step matches
    // doors by RoomIndex and Status, not by place.
    CInstance* door = Make(kDoor, 0, 0);
    Var(door, RoomIndex) = room;
    Var(door, Status) = status;
    // Open starts false, so a true value after the step can only come from the trap.
    Var(door, Open) = false;
    return door;
  }
};

TEST_F(EnemyTrap, OnlyLivingEnemiesThatCountAndPlayingEffectsKeepTheDoorsShut) {
  struct Thing {
    int object;
    double x, y;
  };
  struct Case {
    const char* what;
    std::vector<Thing> inside;
    bool opens;
  } cases[] = {
      {"an empty room", {}, true},
      {"a walker inside", {{kWalker, 100, 80}}, false},
      {"a walker half over the edge", {{kWalker, 166, 80}}, false},
      {"a walker outside", {{kWalker, 200, 80}}, true},
      {"a laser eye, a guru, a roller and a hideable kind", {{72, 60, 60}, {kGuru, 80, 80}, {kRoller, 90, 90}, {129, 70, 70}},
       true},
      {"a hideable kind beside a walker", {{129, 70, 70}, {kWalker, 100, 100}}, false},
      {"a death effect still playing", {{80, 100, 80}}, false},
      {"a knock-back shard", {{152, 100, 80}}, false},
      {"a hit effect", {{252, 100, 80}}, false},
  };
  // The cases share one room, so each removes what it made; a walker left behind would keep the
  // next trap's doors shut.
  for (const Case& c : cases) {
    CInstance* trap = Trap();
    CInstance* door = Door(3, 1);
    std::vector<CInstance*> made;
    for (const Thing& t : c.inside) made.push_back(Make(t.object, t.x, t.y));
    ASSERT_EQ(RunEvent("bws_Object_oEnemyTrap_Step_0", trap), "") << c.what;
    EXPECT_EQ(Var(door, Open).Truthy(), c.opens) << c.what;
    // Opening and removal go together: a trap that opened its doors is gone, and one that did not
    // must live on to look again.
    EXPECT_EQ(Alive(trap), !c.opens) << c.what;
    for (CInstance* m : made) CallScript("instance_destroy", {m->id});
    CallScript("instance_destroy", {door->id});
    if (Alive(trap)) CallScript("instance_destroy", {trap->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

TEST_F(EnemyTrap, OpensOnlyTheClosedDoorsOfTheRoomOnScreen) {
  CInstance* trap = Trap();
  // Only this door meets both conditions; each of the next two fails exactly one, room 4 instead
  // of 3 and status 0 instead of 1.
  CInstance* mine = Door(3, 1);
  CInstance* otherRoom = Door(4, 1);
  CInstance* notClosed = Door(3, 0);
  ASSERT_EQ(RunEvent("bws_Object_oEnemyTrap_Step_0", trap), "");
  EXPECT_TRUE(Var(mine, Open).Truthy());
  EXPECT_FALSE(Var(otherRoom, Open).Truthy());
  EXPECT_FALSE(Var(notClosed, Open).Truthy());
}

TEST_F(EnemyTrap, WaitsWhileTheRoomScrolls) {
  CInstance* trap = Trap();
  CInstance* door = Door(3, 1);
  // With a non-zero RoomTransition, Step returns before it looks at enemies or doors, even though
  // the rectangle is empty.
  Var(camera_, RoomTransition) = 1;
  ASSERT_EQ(RunEvent("bws_Object_oEnemyTrap_Step_0", trap), "");
  EXPECT_FALSE(Var(door, Open).Truthy());
  EXPECT_TRUE(Alive(trap));
  Var(camera_, RoomTransition) = 0;
  // The same trap opens the door on its next step, so waiting has used nothing up and Create need
  // not run again.
  ASSERT_EQ(RunEvent("bws_Object_oEnemyTrap_Step_0", trap), "");
  EXPECT_TRUE(Var(door, Open).Truthy());
  EXPECT_FALSE(Alive(trap));
}

}  // namespace bw::game::enemy_trap_test
