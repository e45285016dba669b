// The per-step layer update: scrolling, background and sprite animation wrapped into the
// sprite's frames, and the walk that stops at the first deactivated instance's element.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_id_map.h"
#include "runner/main/main_loop.h"
#include "runner/room/backgrounds.h"
#include "runner/room/layers_standin.h"
#include "runner/room/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::backgrounds_detail {
extern std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
}  // namespace bw::backgrounds_detail

namespace bw::room_layer_update_test {

class LayerUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite_.frameCount = 4;
    sprite_.playbackSpeed = 1;
    sprite_.playbackSpeedType = 1;  // per game frame
    SpriteTable_Put(2, &sprite_);
    GameSpeed_SetFPS(30);
    layer_ = RoomLayers_AddForTests(&room_, 1, "L", 0);
  }
  void TearDown() override {
    RoomLayers_DestroyAll(&room_);
    SpriteTable_Clear();
  }
  LayerElement* Add(int32_t kind, int32_t asset, float index, float speed) {
    auto* e = new LayerElement();
    e->kind = kind;
    e->asset = asset;
    e->imageIndex = index;
    e->imageSpeed = speed;
    LayerElement** tail = &layer_->firstElement;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = e;
    return e;
  }
  CSprite sprite_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
};

TEST_F(LayerUpdate, LayersScrollAndElementsAdvanceWrappingOnce) {
  layer_->hspeed = 2;
  layer_->vspeed = -1;
  LayerElement* sprite = Add(4, 2, 3.9f, 0.5f);
  LayerElement* backwards = Add(4, 2, 0.2f, -0.5f);
  LayerElement* perFrame = Add(1, 2, 3.5f, 1.0f);
  perFrame->speedType = 1;
  LayerElement* perSecond = Add(1, 2, 0.0f, 3.0f);
  LayerElement* missing = Add(1, 9, 5.0f, 1.0f);
  missing->speedType = 1;
  room_.UpdateLayers();
  EXPECT_EQ(layer_->xoffset, 2.0f);
  EXPECT_EQ(layer_->yoffset, -1.0f);
  EXPECT_NEAR(sprite->imageIndex, 0.4f, 1e-5f);  // 4.4 wrapped by the 4 frames
  EXPECT_NEAR(backwards->imageIndex, 3.7f, 1e-5f);
  EXPECT_NEAR(perFrame->imageIndex, 0.5f, 1e-5f);
  EXPECT_NEAR(perSecond->imageIndex, 0.1f, 1e-5f);
  // No sprite: no frames to wrap by.
  EXPECT_EQ(missing->imageIndex, 6.0f);
  EXPECT_EQ(Sprite_GetFrameCount(9), 0);
}

TEST_F(LayerUpdate, TheWalkStopsAtADeactivatedInstancesElement) {
  CInstance resting(0, 0, 400001, -1, false);
  resting.SetFlag(INSTANCE_DEACTIVATED, true);
  InstanceIdMap_Add(resting.id, &resting);
  LayerElement* before = Add(1, 2, 0, 1);
  before->speedType = 1;
  Add(2, resting.id, 0, 0);
  LayerElement* after = Add(1, 2, 0, 1);
  after->speedType = 1;
  room_.UpdateLayers();
  InstanceIdMap_Remove(resting.id);
  EXPECT_EQ(before->imageIndex, 1.0f);
  EXPECT_EQ(after->imageIndex, 0.0f);
}

// A tileset of 4 frames, each 50 ms long, at 30 frames per second: 20 tileset frames a second
// advance the animation by 2/3 a step, wrapped into the 4 frames. A damaged tileset with no
// frame length leaves the time as it is.
TEST_F(LayerUpdate, TilemapsAdvanceTheirTilesetsAnimation) {
  auto& tilesets = backgrounds_detail::g_tilesets;
  tilesets.clear();
  tilesets.push_back(std::make_unique<TilesetAsset>());
  tilesets[0]->framesPerTile = 4;
  tilesets[0]->frameLengthMicros = 50000;
  tilesets.push_back(std::make_unique<TilesetAsset>());
  tilesets[1]->framesPerTile = 4;
  LayerElement* animated = Add(5, 0, 0, 0);
  animated->animationFrame = 3.5f;
  LayerElement* damaged = Add(5, 1, 0, 0);
  damaged->animationFrame = 1.0f;
  room_.UpdateLayers();
  EXPECT_NEAR(animated->animationFrame, 3.5f + 20.0f / 30.0f - 4.0f, 1e-5f);
  EXPECT_EQ(damaged->animationFrame, 1.0f);
  tilesets.clear();
}

}  // namespace bw::room_layer_update_test
