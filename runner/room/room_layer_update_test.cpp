// The per-step layer update: scrolling, background and sprite animation wrapped into the
// sprite's frames, and the walk that stops at the first deactivated instance's element.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/room/room_layer_update.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/frame_timing.h"

namespace bw::tiles {
extern std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
}  // namespace bw::tiles

namespace bw::room_layer_update_test {

class LayerUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite_.frameCount = 4;
    sprite_.playbackSpeed = 1;
    sprite_.speedType = 1;  // per game frame
    Sprite_TablePut(2, &sprite_);
    Base_FrameSetSpeed(30);
    layer_ = Layers_RoomLayersAddForTests(&room_, 1, "L", 0);
  }
  void TearDown() override {
    RoomLayers_DestroyAll(&room_);
    Sprite_TableClear();
  }
  // Elements appended in order (at the end of the list).
  template <typename T>
  T* Append(T* e) {
    e->id = Layers_RoomLayersNextElementId();
    RoomLayers_AttachElement(&room_, layer_, e, true);
    return e;
  }
  SpriteElement* AddSprite(int32_t sprite, float index, float speed) {
    SpriteElement* e = ElementPool_TakeSprite();
    e->sprite = sprite;
    e->imageIndex = index;
    e->imageSpeed = speed;
    return Append(e);
  }
  BackgroundData* AddBackground(int32_t sprite, float index, float speed, int32_t speedType) {
    BackgroundElement* e = ElementPool_TakeBackground();
    e->data = new BackgroundData();
    e->data->sprite = sprite;
    e->data->imageIndex = index;
    e->data->imageSpeed = speed;
    e->data->speedType = speedType;
    return Append(e)->data;
  }
  TilemapElement* AddTilemap(int32_t tileset, float frame) {
    TilemapElement* e = ElementPool_TakeTilemap();
    e->tileset = tileset;
    e->frame = frame;
    return Append(e);
  }
  CSprite sprite_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
};

TEST_F(LayerUpdate, LayersScrollAndElementsAdvanceWrappingOnce) {
  layer_->hspeed = 2;
  layer_->vspeed = -1;
  SpriteElement* sprite = AddSprite(2, 3.9f, 0.5f);
  SpriteElement* backwards = AddSprite(2, 0.2f, -0.5f);
  BackgroundData* perFrame = AddBackground(2, 3.5f, 1.0f, 1);
  BackgroundData* perSecond = AddBackground(2, 0.0f, 3.0f, 0);
  BackgroundData* missing = AddBackground(9, 5.0f, 1.0f, 1);
  Room_UpdateLayers(&room_);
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
  Base_InstanceIdMapAdd(resting.id, &resting);
  BackgroundData* before = AddBackground(2, 0, 1, 1);
  InstanceElement* held = ElementPool_TakeInstance();
  held->instanceId = resting.id;
  held->instance = &resting;
  Append(held);
  BackgroundData* after = AddBackground(2, 0, 1, 1);
  Room_UpdateLayers(&room_);
  held->instance = nullptr;
  Base_InstanceIdMapRemove(resting.id);
  EXPECT_EQ(before->imageIndex, 1.0f);
  EXPECT_EQ(after->imageIndex, 0.0f);
}

// A tileset of 4 frames, each 50 ms long, at 30 frames per second: 20 tileset frames a second
// advance the animation by 2/3 a step, wrapped into the 4 frames. A damaged tileset with no
// frame length leaves the time as it is.
TEST_F(LayerUpdate, TilemapsAdvanceTheirTilesetsAnimation) {
  auto& tilesets = tiles::g_tilesets;
  tilesets.clear();
  tilesets.push_back(std::make_unique<TilesetAsset>());
  tilesets[0]->framesPerTile = 4;
  tilesets[0]->frameLengthMicros = 50000;
  tilesets.push_back(std::make_unique<TilesetAsset>());
  tilesets[1]->framesPerTile = 4;
  TilemapElement* animated = AddTilemap(0, 3.5f);
  TilemapElement* damaged = AddTilemap(1, 1.0f);
  Room_UpdateLayers(&room_);
  EXPECT_NEAR(animated->frame, 3.5f + 20.0f / 30.0f - 4.0f, 1e-5f);
  EXPECT_EQ(damaged->frame, 1.0f);
  tilesets.clear();
}

}  // namespace bw::room_layer_update_test
