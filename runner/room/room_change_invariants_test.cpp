// The room's internal checks: an instance appended while still linked in a list, carried into the
// next room while not persistent, still in the old room's lists or under an id another instance
// holds, or brought back with a kept room under such an id, stops a checked build before two lists
// share its links or the map loses one.
#include <gtest/gtest.h>

#include "runner/base/frame_state.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/rooms.h"
#include "runner/value/memory/invariant.h"

namespace bw::room_change_invariants_test {

class RoomChangeInvariants : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    AddObject(0);
  }
  void TearDown() override {
    Instance_RoomRemoveAllActiveInstances(room_.get());
    Instance_RoomRemoveAllDeactivatedInstances(room_.get());
    g_pendingLists.activation.clear();
    EventWorld::TearDown();
  }
};

TEST_F(RoomChangeInvariants, AnInstanceInTwoListsOrCarriedWhileInTheOldRoomStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  EXPECT_DEATH(room_lists::Append(room_.get(), a, true), "invariant broken: an instance joins a room list unlinked");
  EXPECT_DEATH(room_lists::Append(room_.get(), b, false), "invariant broken: an instance joins a room list unlinked");
  EXPECT_DEATH(
      {
        // Neither persistent nor detached from the room it was made in.
        Room_CarriedInstances().push_back(a);
        Room_Start(Rooms_Add(), false);
      },
      "invariant broken: a carried instance is persistent and in no room or object list");
  // Moved the sound way, through the unlink, it joins the other list.
  ASSERT_TRUE(room_lists::Unlink(room_.get(), a, false));
  room_lists::Append(room_.get(), a, true);
  EXPECT_EQ(room_->firstDeactivated, a);
  EXPECT_EQ(room_->instanceCount, 1);
  EXPECT_EQ(room_->deactivatedCount, 1);
}

TEST_F(RoomChangeInvariants, ACarriedInstanceWhoseIdAnotherHoldsStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  // Carried the sound way: persistent, out of the room's and the object's lists, still in the map.
  a->SetFlag(INSTANCE_PERSISTENT, true);
  ASSERT_TRUE(room_lists::Unlink(room_.get(), a, false));
  a->object->RemoveInstance(a);
  ASSERT_EQ(Base_InstanceIdMapFind(a->id), a);
  EXPECT_DEATH(
      {
        // Another instance filed under its id while it was away.
        Base_InstanceIdMapAdd(a->id, b);
        Room_CarriedInstances().push_back(a);
        Room_Start(Rooms_Add(), false);
      },
      "invariant broken: a carried instance comes back under an id no other instance holds");
  // Back in the room the fixture clears.
  a->object->AddInstance(a);
  room_lists::Append(room_.get(), a, false);
  EXPECT_EQ(room_->instanceCount, 2);
}

TEST_F(RoomChangeInvariants, AKeptRoomsInstanceWhoseIdAnotherHoldsStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  CInstance* holder = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
  EXPECT_DEATH(
      {
        // A persistent room kept from an earlier visit, one of whose instances has the id that
        // an instance made since holds.
        const int32_t index = Rooms_Add();
        auto* kept = new CRoom();
        if (Room_Table().size() <= static_cast<size_t>(index)) Room_Table().resize(index + 1, nullptr);
        Room_Table()[index] = kept;
        auto* back = new CInstance(0, 0, holder->id, 0, false);
        kept->firstActive = kept->lastActive = back;
        kept->instanceCount = 1;
        Room_Start(index, false);
      },
      "invariant broken: a kept room's instance comes back under an id no other instance holds");
  EXPECT_EQ(Base_InstanceIdMapFind(holder->id), holder);
}

}  // namespace bw::room_change_invariants_test
