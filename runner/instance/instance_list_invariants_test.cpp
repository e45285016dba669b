// The instance lists' internal checks: an instance listed twice, asked to leave an object whose
// list does not hold it, or taking another instance's id out of the map stops a checked build
// where it happens, before a list keeps a node of a freed instance.
#include <gtest/gtest.h>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/instance/object_types.h"
#include "runner/value/memory/invariant.h"

namespace bw::instance_list_invariants_test {

using InstanceListInvariants = registries_test::World;

TEST_F(InstanceListInvariants, AnInstanceListedTwiceOrInTheWrongListStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  ObjectAsset* wall = AddObject(0, "wall");
  ObjectAsset* door = AddObject(1, "door");
  CInstance* inst = AddInstance(wall, 100001);
  ASSERT_EQ(inst->objectListings, 1);
  ASSERT_EQ(wall->instances.Count(), 1);

  EXPECT_DEATH(wall->AddInstance(inst), "invariant broken: an instance joins an object's list only while in none");
  // Its object changed with no commit of the lists: it is still filed under the wall.
  EXPECT_DEATH(door->RemoveInstance(inst),
               "invariant broken: a listed instance leaves the object whose list holds it");
  EXPECT_DEATH(
      {
        CInstance other(0, 0, inst->id, door->index, false);
        Base_InstanceIdMapAdd(inst->id, &other);  // filed again under the same id
        InstanceIdMap::Remove(inst);
      },
      "invariant broken: an instance takes only its own node out of the id map");

  // The sound path passes every check.
  wall->RemoveInstance(inst);
  EXPECT_EQ(inst->objectListings, 0);
  door->AddInstance(inst);
  EXPECT_EQ(door->instances.Count(), 1);
  door->RemoveInstance(inst);
  InstanceIdMap::Remove(inst);
  EXPECT_EQ(Base_InstanceIdMapFind(100001), nullptr);
}

}  // namespace bw::instance_list_invariants_test
