// The pool table takes the floor level of where it stands when it is made: upper where the upper
// floor's tilemap has a tile, lower elsewhere.

#include "game/core/asset_ids.h"
#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::pool_table_test {

class PoolTable : public test::DungeonRoomWorld {
 protected:
  std::vector<TestObject> ExtraObjects() const override {
    return {{asset::oPoolTable, "oPoolTable", -1, -1, {{0, 0}}}};
  }
};

TEST_F(PoolTable, ItKeepsTheFloorLevelOfWhereItWasMade) {
  CallScript("ClearTileBlock", {Global("TMID_Floor_Upper"), 8, 0, 1, 1, 0x10000000});
  const struct {
    double x, y;
    double floorLevel;
  } cases[] = {{12, 4, 1}, {4, 4, 0}};
  for (const auto& c : cases) {
    CInstance* table = Inst(Create(c.x, c.y, "Objs_Upper", asset::oPoolTable));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CallScriptAs(table, "variable_instance_get", {table->id, "FloorLevel"}).Real(), c.floorLevel)
        << c.x << "," << c.y;
  }
}

}  // namespace bw::game::pool_table_test
