#include "runner/room/cameras_standin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/room/room.h"

namespace bw::cameras_standin_test {

class Cameras : public ::testing::Test {
 protected:
  void SetUp() override { CameraRegistry_Clear(); }
  void TearDown() override { CameraRegistry_Clear(); }
};

// Room clones die at room end unless they survive; only the slots at the end come back.
TEST_F(Cameras, IdsAreSlotsAndDroppedClonesAtTheEndGiveTheirSlotsBack) {
  CameraRegistry_ResetForLoad();
  EXPECT_EQ(Camera_DefaultId(), 0);
  RoomView view;
  view.xview = 10, view.yview = 20, view.wview = 300, view.hview = 200, view.angle = 30;
  const int32_t asset = Camera_CreateFromView(view);
  EXPECT_EQ(asset, 1);
  EXPECT_EQ(Camera_Get(asset)->angle, 0.0f);  // a view record's camera starts unturned
  EXPECT_FALSE(Camera_Get(asset)->dirty);
  const int32_t kept = Camera_CloneForRoom(asset);
  const int32_t dropped = Camera_CloneForRoom(asset);
  EXPECT_EQ(Camera_CloneForRoom(99), -1);
  EXPECT_EQ(Camera_CloneForRoom(-1), -1);
  EXPECT_EQ(Camera_Get(dropped)->viewW, 300.0f);
  EXPECT_TRUE(Camera_CloneMark(dropped));
  EXPECT_FALSE(Camera_CloneMark(asset));
  Camera_SetSurvive(kept, true);
  CameraRegistry_DropRoomCameras();
  EXPECT_EQ(Camera_Get(dropped), nullptr);
  EXPECT_NE(Camera_Get(kept), nullptr);
  EXPECT_NE(Camera_Get(asset), nullptr);
  EXPECT_EQ(Camera_Create(0, 0, 1, 1, 0), dropped);  // the freed last slot is reused
  Camera_SetSurvive(kept, false);
  CameraRegistry_DropRoomCameras();
  EXPECT_EQ(Camera_Get(kept), nullptr);  // a hole below a live camera stays a hole
  EXPECT_EQ(Camera_Create(0, 0, 1, 1, 0), dropped + 1);
}

// The two matrices are inverses for a turned view, and the clip square covers the rectangle.
TEST_F(Cameras, MatricesMapTheViewRectangleToTheClipSquareAndBack) {
  ViewCamera* c = Camera_Get(Camera_Create(100, 50, 400, 300, 30));
  ASSERT_TRUE(c->dirty);
  Camera_Update(c);
  EXPECT_FALSE(c->dirty);
  const float* m = c->viewProjection;
  const float* inv = c->inverseViewProjection;
  struct Case {
    float u, v;
  };
  for (Case k : {Case{-1, -1}, Case{1, -1}, Case{0, 0}, Case{0.5f, 0.25f}}) {
    const float x = k.u * inv[0] + k.v * inv[4] + inv[12];
    const float y = k.u * inv[1] + k.v * inv[5] + inv[13];
    EXPECT_NEAR(x * m[0] + y * m[4] + m[12], k.u, 1e-5) << k.u << "," << k.v;
    EXPECT_NEAR(x * m[1] + y * m[5] + m[13], k.v, 1e-5) << k.u << "," << k.v;
  }
  // Unturned, clip (-1, -1) is the rectangle's top-left corner.
  c->angle = 0;
  Camera_Update(c);
  EXPECT_FLOAT_EQ(-inv[0] - inv[4] + inv[12], 100);
  EXPECT_FLOAT_EQ(-inv[1] - inv[5] + inv[13], 50);
  // A zero-size view gives a finite forward matrix.
  c->viewW = 0;
  Camera_Update(c);
  EXPECT_EQ(m[0], 0.0f);
}

// A saved block comes back with its ids and holes; a damaged one leaves the registry alone.
TEST_F(Cameras, SavedBlockKeepsIdsAndADamagedOneChangesNothing) {
  Camera_Create(1, 2, 3, 4, 5);
  const int32_t hole = Camera_CloneForRoom(0);
  const int32_t last = Camera_CloneForRoom(0);
  Camera_SetSurvive(last, true);
  CameraRegistry_DropRoomCameras();
  IBuffer saved;
  CameraRegistry_SaveState(&saved);
  const std::vector<uint8_t> bytes(saved.m_pData, saved.m_pData + saved.m_UsedSize);

  CameraRegistry_Clear();
  Camera_Create(9, 9, 9, 9, 0);
  saved.Seek(buffer_seek_start, 0);
  ASSERT_TRUE(CameraRegistry_LoadState(&saved));
  EXPECT_EQ(Camera_Get(hole), nullptr);
  ASSERT_NE(Camera_Get(last), nullptr);
  EXPECT_TRUE(Camera_Get(last)->surviveRoomEnd);
  EXPECT_TRUE(Camera_CloneMark(last));
  EXPECT_EQ(Camera_Get(0)->viewH, 4.0f);
  EXPECT_EQ(Camera_Get(0)->angle, 5.0f);

  // Cut short, or with an id that is not its slot.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
  std::vector<uint8_t> wrongId = bytes;
  const int32_t badId = 7;
  std::memcpy(wrongId.data() + 8, &badId, 4);  // the first camera's id, after count and flag
  for (std::vector<uint8_t>* damaged : {&cut, &wrongId}) {
    CameraRegistry_Clear();
    const int32_t mine = Camera_Create(9, 9, 9, 9, 0);
    IBuffer in(damaged->data(), static_cast<int32_t>(damaged->size()), buffer_fixed, 1, false);
    EXPECT_FALSE(CameraRegistry_LoadState(&in));
    ASSERT_NE(Camera_Get(mine), nullptr);
    EXPECT_EQ(Camera_Get(mine)->viewX, 9.0f);
    EXPECT_EQ(Camera_Get(1), nullptr);
  }
}

// A room view's camera is made on first use, as it would have been at once: the same matrices,
// one update, the same saved block; a view camera at the end of the table is no free slot for a
// room end to take back, whether or not anything has used it yet.
TEST_F(Cameras, ViewCamerasMadeOnFirstUseMatchCamerasMadeAtOnce) {
  RoomView view;
  view.xview = 16, view.yview = 32, view.wview = 320, view.hview = 240;
  const int32_t eager = Camera_Create(16, 32, 320, 240, 0);
  Camera_Update(Camera_Get(eager));
  const int32_t lazy = Camera_CreateFromView(view);
  const int32_t unused = Camera_CreateFromView(view);
  ASSERT_EQ(lazy, eager + 1);
  CameraRegistry_DropRoomCameras();
  ASSERT_TRUE(Camera_Exists(unused));
  const ViewCamera* a = Camera_Get(eager);
  const ViewCamera* b = Camera_Get(lazy);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->id, lazy);
  EXPECT_EQ(b->updates, 1);
  EXPECT_FALSE(b->dirty);
  EXPECT_EQ(std::memcmp(a->viewProjection, b->viewProjection, sizeof a->viewProjection), 0);
  EXPECT_EQ(std::memcmp(a->inverseViewProjection, b->inverseViewProjection,
                        sizeof a->inverseViewProjection),
            0);
  EXPECT_EQ(Camera_Get(lazy), b);  // made once

  // A saved block reads the same whether the camera was used before it was written.
  CameraRegistry_Clear();
  const int32_t fresh = Camera_CreateFromView(view);
  IBuffer untouched;
  CameraRegistry_SaveState(&untouched);
  CameraRegistry_Clear();
  Camera_Get(Camera_CreateFromView(view));
  IBuffer used;
  CameraRegistry_SaveState(&used);
  EXPECT_EQ(fresh, 0);
  ASSERT_EQ(untouched.m_UsedSize, used.m_UsedSize);
  EXPECT_EQ(std::memcmp(untouched.m_pData, used.m_pData, static_cast<size_t>(used.m_UsedSize)), 0);
}

// Many cameras made and dropped keep their ids and addresses: pooled records never move.
TEST_F(Cameras, ManyCamerasKeepTheirAddressesWhileTheTableGrows) {
  std::vector<ViewCamera*> made;
  for (int i = 0; i < 5000; ++i)
    made.push_back(Camera_Get(Camera_Create(static_cast<float>(i), 0, 1, 1, 0)));
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(Camera_Get(i), made[static_cast<size_t>(i)]);
    ASSERT_EQ(Camera_Get(i)->viewX, static_cast<float>(i));
  }
  const int32_t clone = Camera_CloneForRoom(10);
  CameraRegistry_DropRoomCameras();
  EXPECT_EQ(Camera_Get(clone), nullptr);
  EXPECT_EQ(Camera_Get(4999), made.back());
}

}  // namespace bw::cameras_standin_test
