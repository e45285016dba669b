// The rolling spike block's mask sprite: as large as the block, a rectangle over all of it, and
// one sprite owned at a time however often it is made.

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/graphics/surface_table.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::rolling_spike_mask_test {

BW_VAR(W);
BW_VAR(H);
BW_VAR(MaskSprite);
BW_BUILTIN_VAR(mask_index);

class RollingSpikeMask : public test::ControllerWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_TRUE(Load({}));
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
    AddObject(113, "oEnemy_RollingSpike");
  }
  void TearDown() override {
    Graphics::FlushBatch();
    GR_EndFrame(false);
    Surface_FreeAll();
    Sprite_TableClear();
    ControllerWorld::TearDown();
  }
  static double Query(const char* builtin, const Value& sprite) { return CallScript(builtin, {sprite}).Real(); }
};

TEST_F(RollingSpikeMask, TheMaskIsTheBlocksRectangleAndTheEarlierMaskIsDeleted) {
  CInstance* block = Spawn(113, 100, 100);
  Var(block, W) = 48;
  Var(block, H) = 16;
  Var(block, MaskSprite) = -4;
  CallScriptAs(block, "RollingSpikes_SetMaskSprite");
  const Value first = Var(block, MaskSprite);
  EXPECT_TRUE(CallScript("sprite_exists", {first}).Truthy());
  EXPECT_EQ(Value(Var(block, mask_index)).Real(), first.Real());
  const struct {
    const char* query;
    double value;
  } shape[] = {{"sprite_get_width", 48},   {"sprite_get_height", 16},     {"sprite_get_bbox_left", 0},
               {"sprite_get_bbox_top", 0}, {"sprite_get_bbox_right", 47}, {"sprite_get_bbox_bottom", 15},
               {"sprite_get_xoffset", 0},  {"sprite_get_yoffset", 0}};
  for (const auto& s : shape) EXPECT_EQ(Query(s.query, first), s.value) << s.query;

  // Made again (the spawner, then the block's first step): the block owns only the second.
  CallScriptAs(block, "RollingSpikes_SetMaskSprite");
  const Value second = Var(block, MaskSprite);
  EXPECT_NE(second.Real(), first.Real());
  EXPECT_FALSE(CallScript("sprite_exists", {first}).Truthy());
  EXPECT_TRUE(CallScript("sprite_exists", {second}).Truthy());
  EXPECT_EQ(Value(Var(block, mask_index)).Real(), second.Real());
}

}  // namespace bw::game::rolling_spike_mask_test
