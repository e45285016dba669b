// The per-step layer update: scrolling, background and sprite animation wrapped into the
// sprite's frames, and the walk that stops at the first deactivated instance's element.

#include <gtest/gtest.h>

#include "runner/instance/instance.h"
#include "runner/instance/instance_id_map.h"
#include "runner/main/main_loop.h"
#include "runner/room/layers_standin.h"
#include "runner/room/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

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

}  // namespace bw::room_layer_update_test
