/*
 * Checks that clearing a room takes its instances out of the room and the id map at once, yet
 * leaves their memory to the collector while script values still point at them. The test puts two
 * instances in a hand-built room, stores both in the global object and clears the room. It then
 * collects twice, first with the references held and then without them.
 */
#include "runner/instance/instance_release.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/own_prototype_heap_test.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/room.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/heap/object_container.h"

namespace bw::instance_release_test {

using testing_support::IsRegistered;
using testing_support::StoreObject;

class RoomClearing : public testing_support::OwnPrototypeHeapTest {};

TEST_F(RoomClearing, ClearedInstancesStillReferencedSurviveUntilTheCollectorFreesThem) {
  CRoom room;
  CInstance* active = new CInstance(0, 0, 300001, -1, false);
  CInstance* deactivated = new CInstance(0, 0, 300002, -1, false);
  room.firstActive = active;
  room.instanceCount = 1;
  room.firstDeactivated = deactivated;
  // Without these entries the null lookups further down would pass even if the clearing never
  // touched the map.
  for (CInstance* inst : {active, deactivated}) Base_InstanceIdMapAdd(inst->id, inst);
  // A script variable still refers to both when the room is cleared.
  StoreObject(global, 1, active);
  StoreObject(global, 2, deactivated);
  // Taken before the clearing, so the comparison after the first collection covers both the
  // clearing and the collector.
  const int32_t live = Live();

  Instance_RoomRemoveAllActiveInstances(&room);
  Instance_RoomRemoveAllDeactivatedInstances(&room);
  EXPECT_EQ(room.firstActive, nullptr);
  EXPECT_EQ(room.firstDeactivated, nullptr);
  EXPECT_EQ(room.instanceCount, 0);
  for (CInstance* inst : {active, deactivated}) {
    EXPECT_EQ(Base_InstanceIdMapFind(inst->id), nullptr);
    EXPECT_TRUE(inst->HasFlag(INSTANCE_DESTROYED));
    EXPECT_TRUE(IsRegistered(inst)) << "left to the collector";
  }

  GC_Collect(4);  // marks both through the global object: they must still be there
  EXPECT_EQ(Live(), live);
  StoreObject(global, 1, nullptr);
  StoreObject(global, 2, nullptr);
  // With both references overwritten, nothing reaches the instances and this pass can free them.
  GC_Collect(4);
  EXPECT_EQ(Live(), 2) << "only the test's global object and the instances' held prototype";
}

}  // namespace bw::instance_release_test
