// The camera controller: its window arithmetic and clamping, scroll start-up towards a neighbour
// or nowhere, the hero's even start in a doorway, and a whole door scroll from one room to the one
// below.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/hero/hero_test_values.h"
#include "runner/main/asset_ids.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"

namespace bw::game::o_camera_test {

constexpr int oCamera = 43;
constexpr int oEnemy_Poe = 110;
constexpr int oHUD = 150;
constexpr int oTavin = 218;
constexpr int oTavin_HitBox = 217;
constexpr int oMusic = 233;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Map_RoomIndex);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(RoomSongIndex);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(width);
BW_VAR(height);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(DungeonGridX);
BW_VAR(DungeonGridY);
BW_VAR(MoveSpeed);
BW_VAR(OpenTransition);
BW_VAR(RoomTransition);
BW_VAR(RoomTransitionInit);
BW_VAR(TransitionEndY);
BW_VAR(SetCurrentRoom);
BW_VAR(InView);
BW_VAR(Cam_SetPos);
BW_VAR(Cam_UpdatePos);
BW_VAR(Cam_InitTransitionRoom);
BW_VAR(CurrentRoomIndex);
BW_VAR(CurrentRoomY);
BW_VAR(TransitionRoomIndex);
BW_VAR(Paused);
BW_VAR(SongPlaying_Index);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(WalkSpeed);
BW_VAR(GoingThruClosedDoor);
BW_VAR(FloorLevel);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFacing);
BW_VAR(RoomCount);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(MapSurface);
BW_VAR(MapSpr_Visited);
BW_VAR(MapSpr_Doors);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(BlockTavin);
BW_VAR(ItemHolding);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

class CameraController : public test::ControllerWorld {
 protected:
  // Entering a room redraws the explored map on a surface.
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  void TearDown() override {
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  void SetUp() override {
    test::TestReplacements() = test::HeroCreateQuietCalls();
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oEnemy_Poe, "oEnemy_Poe"}, {oHUD, "oHUD"},
                               {oTavin, "oTavin"}, {oMusic, "oMusic"}, {oTavin_HitBox, "oTavin_HitBox"}})
      AddObject(index, name);
    AddLayer("System");
    AddLayer("ObjsHigher_Upper");
    // Two rooms, one above the other; nothing to their right.
    Value level = Struct();
    Field(level, Index) = 0;
    Value templateRecord = Struct();
    Field(templateRecord, Rooms) = Array({LayoutRoom(0, 0), LayoutRoom(0, 256)});
    Field(level, DungeonTemplate) = templateRecord;
    Field(level, Rooms) = Array({LevelRoom(0, 0), LevelRoom(0, 256)});
    Field(level, Map_RoomIndex) = Array({Array({0, -1}), Array({1, -1})});
    // The explored map's records, with no pictures yet.
    Field(level, RoomCount) = 2;
    Field(level, Map_Sprite_Explored) = -1;
    Field(level, Map_Sprite_Doors_Explored) = -1;
    Glob(MapSurface) = -1;
    Glob(Level) = level;
    test::SetHeroSpriteGlobals();
    test::GiveWhatHeroCreateReads();
    hero_ = Spawn(oTavin, 128, 180);
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Create_0", hero_), "");
    Var(hero_, AutoMoveSpeed) = 1;
    Var(hero_, WalkSpeed) = 1;
    Var(hero_, GoingThruClosedDoor) = false;
    Var(hero_, FloorLevel) = 1;
    Var(Spawn(oMusic), SongPlaying_Index) = 0;
    Spawn(oHUD);
    camera_ = Spawn(oCamera);
    ASSERT_EQ(RunEvent("bws_Object_oCamera_Create_0", camera_), "");
    CallMethodOf(camera_, SetCurrentRoom, {0});
  }
  static Value LayoutRoom(int x0, int y0) {
    Value r = Struct();
    VariableRef::OfTarget(r, x) = x0;
    VariableRef::OfTarget(r, y) = y0;
    Field(r, width) = 256;
    Field(r, height) = 256;
    return r;
  }
  static Value LevelRoom(int x0, int y0) {
    Value r = LayoutRoom(x0, y0);
    Field(r, Secret) = 0;
    Field(r, Visited) = false;
    Field(r, RoomSongIndex) = 0;
    Field(r, TemplateClass) = 0;
    Field(r, TemplateSubClass) = 0;
    Field(r, MapSpr_Visited) = -1;
    Field(r, MapSpr_Doors) = -1;
    Field(r, MapX) = 0;
    Field(r, MapY) = 0;
    return r;
  }
  double Cam(VariableName& v) { return Var(camera_, v).Real(); }

  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
};

TEST_F(CameraController, TheWindowCountsItsLastRowAndColumnAsVisible) {
  CallMethodOf(camera_, Cam_SetPos, {10, 20});
  EXPECT_EQ(Cam(X2), 265);
  EXPECT_EQ(Cam(Y2), 243);
  struct Case {
    int px, py;
    bool visible;
  };
  for (const Case& c : {Case{10, 20, true}, Case{265, 243, true}, Case{266, 243, false}, Case{9, 20, false},
                        Case{100, 244, false}})
    EXPECT_EQ(CallMethodOf(camera_, InView, {c.px, c.py}).Truthy(), c.visible) << c.px << "," << c.py;
}

// The hero's place and the window the camera keeps inside room 0 (0, 0, 256 x 256).
TEST_F(CameraController, FollowingTheHeroKeepsTheWindowInTheRoomAboveItsHiddenRows) {
  struct Case {
    float heroX, heroY;
    double x, y;
  };
  for (const Case& c : {Case{128, 180, 0, 16}, Case{10, 0, 0, 0}, Case{128, 140, 0, 140 - 112 - 22}}) {
    hero_->x = c.heroX;
    hero_->y = c.heroY;
    std::string error;
    CallMethodOf(camera_, Cam_UpdatePos, {}, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Cam(X), c.x) << c.heroX << "," << c.heroY;
    EXPECT_EQ(Cam(Y), c.y) << c.heroX << "," << c.heroY;
    EXPECT_EQ(Cam(DungeonGridX), 0);
    EXPECT_EQ(Cam(DungeonGridY), 0);
  }
}

TEST_F(CameraController, AScrollTowardsNoRoomStartsNothingButKeepsItsPreparations) {
  CallMethodOf(camera_, Cam_InitTransitionRoom, {4, true});
  EXPECT_EQ(Cam(RoomTransition), 0);
  EXPECT_EQ(Cam(DungeonGridX), 1) << "the grid cell moved";
  EXPECT_TRUE(Var(camera_, OpenTransition).Truthy());
  EXPECT_EQ(Cam(MoveSpeed), 8);
  EXPECT_EQ(Var(hero_, AutoMoveDirX).Real(), 1);
  EXPECT_EQ(Value(Glob(TransitionRoomIndex)).Real(), -1);
}

// Past the level's grid there is no room either: a scroll over its edge (out of a room on its top,
// left or bottom row) starts nothing and reads nothing outside the grid.
TEST_F(CameraController, AScrollOffTheLevelsGridStartsNothing) {
  const struct {
    int room, direction, gridX, gridY;
  } cases[] = {{0, 1, 0, -1}, {0, 3, -1, 0}, {1, 2, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + " direction " + std::to_string(c.direction));
    CallMethodOf(camera_, SetCurrentRoom, {c.room});
    std::string error;
    CallMethodOf(camera_, Cam_InitTransitionRoom, {c.direction, true}, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Cam(RoomTransition), 0);
    EXPECT_EQ(Cam(DungeonGridX), c.gridX);
    EXPECT_EQ(Cam(DungeonGridY), c.gridY);
    EXPECT_EQ(Value(Glob(TransitionRoomIndex)).Real(), -1);
  }
}

TEST_F(CameraController, ADoorScrollStartsTheHeroOnTheEvenPixelNearestHimThatKeepsHimOutOfTheDoorwaysWalls) {
  // A doorway in a room's right wall as a level has them: its gap the rows 888 to 903 between a
  // wall above and one below. The hero's box is 12 pixels square, from 6 left of his origin and 11
  // above it; at these coordinates boxes that overlap by half a pixel do not meet, so his feet go
  // from 898.5 to 903 in the gap.
  std::vector<std::unique_ptr<CSprite>> sprites;
  constexpr int32_t kHeroMask = 900, kWallMask = 901;
  Sprite_PutTestBox(sprites, kHeroMask, 12, 12, 6, 11);
  Sprite_PutTestBox(sprites, kWallMask, 8, 8);
  AddObject(asset::oWall, "oWall");
  Var(hero_, mask_index) = Value::Asset(ASSET_SPRITE, kHeroMask);
  Var(hero_, ItemHolding) = -4;
  Field(Glob(Level), Map_RoomIndex) = Array({Array({0, 1}), Array({1, -1})});
  CInstance* walls[2] = {Spawn(asset::oWall, 728, 808), Spawn(asset::oWall, 728, 904)};
  for (CInstance* w : walls) {
    Var(w, mask_index) = Value::Asset(ASSET_SPRITE, kWallMask);
    Var(w, image_xscale) = 5;
    Var(w, image_yscale) = 10;
    Var(w, BlockTavin) = true;
  }
  const struct {
    double hx, hy;
    int wallFloor;  // the walls' floor level; the hero is on the upper floor
    double ex, ey;
  } cases[] = {
      {753.5, 898.5, 1, 754, 900},  // against the gap's top: 898 would put his head into the wall above
      {753.5, 903, 1, 754, 902},    // against its bottom: 904 would put his feet into the wall below
      {753.5, 898.5, 2, 754, 900},  // a wall of both floors stops him as well
      {753.5, 900.5, 1, 754, 900},  // the nearer even pixel is free
      {753.5, 898.5, 0, 754, 898},  // a wall of the lower floor is no wall to him
      {753.5, 897.5, 1, 754, 898},  // already in the wall above: the nearer even pixel, as ever
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hx) + ", " + std::to_string(c.hy) + " walls on floor " + std::to_string(c.wallFloor));
    for (CInstance* w : walls) Var(w, FloorLevel) = c.wallFloor;
    Var(hero_, x) = c.hx;
    Var(hero_, y) = c.hy;
    std::string error;
    CallMethodOf(camera_, Cam_InitTransitionRoom, {4}, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(Cam(RoomTransition), 4);
    EXPECT_EQ(Var(hero_, x).Real(), c.ex);
    EXPECT_EQ(Var(hero_, y).Real(), c.ey);
    Var(camera_, RoomTransition) = 0;
  }
  for (CInstance* w : walls) CallScript("instance_destroy", {w->id});
  Sprite_TableClear();
}

TEST_F(CameraController, ADoorScrollDownMovesTheWindow240PixelsAndWalksTheHeroIn) {
  hero_->x = 127;
  hero_->y = 181;
  std::string error;
  CallMethodOf(camera_, Cam_InitTransitionRoom, {2}, &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(hero_->x, 128) << "rounded to even";
  EXPECT_EQ(hero_->y, 180);
  EXPECT_EQ(Cam(MoveSpeed), 4);
  EXPECT_EQ(Cam(RoomTransition), 2);
  EXPECT_EQ(Value(Glob(TransitionRoomIndex)).Real(), 1);
  const double startY = Cam(Y);
  EXPECT_EQ(Cam(TransitionEndY), startY + 240);

  ASSERT_EQ(RunEvent("bws_Object_oCamera_Step_2", camera_), "");
  EXPECT_TRUE(Var(camera_, RoomTransitionInit).Truthy());
  EXPECT_TRUE(Value(Glob(Paused)).Truthy());
  EXPECT_TRUE(Field(Value(Field(Glob(Level), Rooms))[1], Visited).Truthy());
  int steps = 0;
  while (Cam(RoomTransition) != 0 && steps < 100) {
    ASSERT_EQ(RunEvent("bws_Object_oCamera_Step_2", camera_), "");
    ++steps;
  }
  EXPECT_EQ(steps, 60) << "240 pixels at 4 a step";
  EXPECT_EQ(Cam(Y), startY + 240);
  EXPECT_EQ(Value(Glob(CurrentRoomIndex)).Real(), 1);
  EXPECT_EQ(Value(Glob(CurrentRoomY)).Real(), 256);
  EXPECT_EQ(Value(Glob(TransitionRoomIndex)).Real(), -1);
  EXPECT_EQ(Var(hero_, AutoMoveDirY).Real(), 1);
  EXPECT_EQ(Var(hero_, AutoMoveFrames).Real(), 12);
  EXPECT_EQ(Var(hero_, FallSpawnY).Real(), 180 + 12);
  EXPECT_EQ(Var(hero_, FallSpawnFacing).Real(), 2);
}

}  // namespace bw::game::o_camera_test
