// The room lights of the world objects: torches catching fire when the hero's lamp lights them and
// the last of a switch group performing the room's switch action, wall lights, coal, mine fires,
// and the explosion's flash; and every one of them giving its light back when it goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::lights_test {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(Map_RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Paused);
BW_VAR(RoomIndex);
BW_VAR(Lit);
BW_VAR(Lighting);
BW_VAR(IsSwitch);
BW_VAR(GroupIndex);
BW_VAR(Action);
BW_VAR(HiddenObjInst);
BW_VAR(LightIndex);
BW_VAR(LightStrength);
BW_VAR(LightFlickerDist);
BW_VAR(LightFlickerLenTarget);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(TorchesSprX);
BW_VAR(TorchesSprY);
BW_VAR(TorchesImgIndex);
BW_VAR(W);
BW_VAR(H);
BW_VAR(S);
BW_VAR(Open);
BW_VAR(Entrance);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(alarm);

constexpr int32_t kCoal = 51, kCoalLight = 52, kExplosionLight = 133, kFireEffect = 137, kLampFlame = 214,
                  kMineFire = 229, kFireSprite = 531;

// Builds a level of one room with empty light tables. The tests drive events by hand and read the
// lights straight out of those tables, so each object's effect on its light can be checked as
// numbers.
class Lights : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  std::vector<TestObject> ExtraObjects() const override {
    // Torches inherit from the switch, and both effects inherit from oEffects, whose {12, 0} is
    // the clean-up event that also runs when an instance is destroyed.
    return {{asset::oSwitch, "oSwitch", -1, -1, {{0, 0}}},
            {asset::oTorch, "oTorch", 773, asset::oSwitch, {{0, 0}, {1, 0}, {3, 0}}},
            {kLampFlame, "oLampFlame", -1, -1, {}},
            {kWallLight, "oWallLight", -1, -1, {{0, 0}, {1, 0}, {2, 0}}},
            {kCoal, "oCoal", -1, -1, {{0, 0}}},
            {kCoalLight, "oCoalLight", -1, -1, {{0, 0}, {1, 0}, {3, 0}}},
            {kMineFire, "oMineFire", kFireSprite, -1, {{0, 0}, {1, 0}, {3, 0}}},
            {asset::oEffects, "oEffects", -1, -1, {{0, 0}, {12, 0}}},
            {kExplosionLight, "oExplosionLight", -1, asset::oEffects, {{0, 0}, {2, 0}, {3, 2}}},
            {kFireEffect, "oFireEffect", -1, asset::oEffects, {{0, 0}, {2, 0}, {3, 0}}}};
  }
  std::vector<TestSprite> ExtraSprites() const override {
    // The fields are id, width, height and frame count. The fire sprite needs 8 frames because a
    // test sets its image_index as high as 7.
    return {{772, 16, 16, 4}, {773, 16, 16, 1}, {kFireSprite, 16, 16, 8}};
  }
  void SetUp() override {
    DungeonRoomWorld::SetUp();
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower"}) layers_.push_back(AddLayer(name));
    const Value room = Struct();
    Field(room, Lights_Pos) = Zeros(144);
    Field(room, Lights_RGB) = Zeros(144);
    Field(room, Lights_RGBOld) = Zeros(144);
    Field(room, Lights_UnusedIndexes) = Array({});
    // -1 means that no light is in use, so the first light gets index 0 and a full return of the
    // lights shows as -1 again.
    Field(room, Lights_LastIndex) = -1;
    const Value level = Struct();
    Field(level, Rooms) = Array({room});
    Field(level, Map_RoomIndex) = Array({Array({0})});
    Field(level, Index) = 2;
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
    Glob(Paused) = false;
  }
  void TearDown() override {
    // The fire effect test leaves the game paused, and the flag is global, so it is cleared before
    // the world goes away.
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
  }
  static Value Room() { return Field(Glob(Level).Get(), Rooms)[0].Get(); }
  static double LastIndex() { return Field(Room(), Lights_LastIndex).Get().Real(); }
  // Each light takes three entries in a row: x, y and radius here, red, green and blue in the
  // colour table. Light 2's radius is entry 8.
  static double Pos(int light, int k) { return Field(Room(), Lights_Pos).Get()[3 * light + k].Real(); }
  static double Rgb(int light, int k) { return Field(Room(), Lights_RGB).Get()[3 * light + k].Real(); }
  static Value Id(CInstance* i) { return Value(double(i->id)); }
  static std::string Step(CInstance* i, int kind = 0) { return CallAsReporting(i, "event_perform", {3, kind}); }
  static std::string Alarm(CInstance* i) { return CallAsReporting(i, "event_perform", {2, 0}); }
  static CInstance* Made(double px, double py, int32_t object, const Value& values, const char* layer = "Objs_Upper") {
    return Inst(CallScript("instance_create_layer", {px, py, layer, object, values}));
  }
  static CInstance* Torch(double px, bool lit, int group = -1) {
    // Lit goes in at creation because the Create event already chooses the sprite by it. The
    // switch fields are written afterwards.
    const Value values = Struct();
    Field(values, RoomIndex) = 0;
    Field(values, Lit) = lit;
    CInstance* t = Made(px, 64, asset::oTorch, values);
    if (group >= 0) {  // as the room's spawner makes a switch torch
      Var(t, GroupIndex) = group;
      Var(t, Action) = 1;
      Var(t, HiddenObjInst) = -4;
      Var(t, IsSwitch) = true;
    }
    return t;
  }
  static int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  // A closed door in the same room makes the switch action visible: when a group's action 1 is
  // performed, Open turns true.
  static CInstance* ClosedDoor() {
    CInstance* d = Inst(CallScript("instance_create_depth", {0, 0, 0, asset::oDoor}));
    Var(d, RoomIndex) = 0;
    Var(d, Status) = 1;
    Var(d, Entrance) = false;
    Var(d, Open) = false;
    return d;
  }
};

// Three torches share group 1. A dark torch in group 2 and one that burns from the start must
// neither hold the group back nor be changed by it.
TEST_F(Lights, TorchesLitByTheLampCountTowardTheirSwitchGroup) {
  CInstance* door = ClosedDoor();
  std::vector<CInstance*> group = {Torch(32, false, 1), Torch(64, false, 1), Torch(96, false, 1)};
  CInstance* other = Torch(128, false, 2);
  CInstance* burning = Torch(160, true);
  EXPECT_EQ(Var(burning, sprite_index).Get().Int(), 772);
  EXPECT_EQ(Var(group[0], sprite_index).Get().Int(), 773);
  const int light = Var(group[0], LightIndex).Get().Int();
  EXPECT_EQ(Rgb(light, 0), 0) << "a dark torch's light waits hidden";
  // The hero's lamp sets `Lighting`; each torch burns after ten steps, with one flame each.
  for (size_t t = 0; t < group.size(); ++t) {
    // Set once and left on; the torch counts its own ten steps and turns Lit on the tenth.
    Var(group[t], Lighting) = true;
    for (int s = 1; s <= 10; ++s) {
      ASSERT_EQ(Step(group[t]), "");
      const bool last = t + 1 == group.size();
      // The door may open only on the tenth step of the third torch, so an action fired too early
      // fails here with the torch and step named.
      EXPECT_EQ(Var(door, Open).Get().Truthy(), last && s == 10) << "torch " << t << " step " << s;
      EXPECT_EQ(Var(group[t], Lit).Get().Truthy(), s == 10) << "torch " << t << " step " << s;
    }
    EXPECT_EQ(Count(kLampFlame), int(t) + 1);
    EXPECT_DOUBLE_EQ(Var(group[t], LightStrength).Get().Real(), 1.85);
  }
  // Read from the light table rather than the torch, to show that the strength reached the light
  // itself. Before burning, the same light had colour 0.
  EXPECT_DOUBLE_EQ(Pos(light, 2), 1.85);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(Rgb(light, k), 0.5);
  EXPECT_FALSE(Var(other, Lit).Get().Truthy()) << "another group's torch is left dark";
  // A burning torch told to light changes nothing; its radius flickers above 1.8.
  Var(burning, Lighting) = true;
  // The flicker is random, so the range from 1.8 to below 1.95 is checked over a hundred steps.
  for (int s = 0; s < 100; ++s) {
    ASSERT_EQ(Step(burning), "");
    const double r = Pos(Var(burning, LightIndex).Get().Int(), 2);
    EXPECT_GE(r, 1.8 - 1e-9);
    EXPECT_LT(r, 1.8 + 0.15);
  }
  // One flame for each of the three torches that were lit; the one already burning must not add a
  // fourth.
  EXPECT_EQ(Count(kLampFlame), 3);
}

TEST_F(Lights, ATorchWithoutAFreeLightStillBurnsAndFiresItsGroup) {
  // 48 lights of three values fill the 144 entries, so the torch gets -1 instead of an index.
  // Burning and the switch action must not depend on having a light.
  for (int i = 0; i < 48; ++i) CallScript("Lighting_CreateLight", {0, 0, 0, 1, Array({1, 1, 1})});
  CInstance* door = ClosedDoor();
  CInstance* t = Torch(32, false, 3);
  EXPECT_EQ(Var(t, LightIndex).Get().Real(), -1);
  Var(t, Lighting) = true;
  for (int s = 0; s < 10; ++s) ASSERT_EQ(Step(t), "");
  EXPECT_TRUE(Var(t, Lit).Get().Truthy());
  EXPECT_TRUE(Var(door, Open).Get().Truthy());
}

// All offsets are taken from the lamp at (100, 200). Location 1 puts its light at +16, -8 and
// location 4 at +24, +16, while the flame is at +8, 0 for locations 1 and 2 and at 0, +8 for 3 and
// 4.
TEST_F(Lights, WallLightsSitTheirLightAndFlameByTheirWall) {
  struct Case {
    int location;
    bool burning;
    int sprite;
    double lightX, lightY, flameX, flameY;
  } cases[] = {{1, true, 857, 116, 192, 108, 200}, {2, true, 848, 116, 224, 108, 200},
               {3, true, 851, 92, 216, 100, 208},  {4, true, 854, 124, 216, 100, 208},
               {3, false, 852, 0, 0, 100, 208}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "location " << c.location << " burning " << c.burning);
    const double before = LastIndex();
    const Value values = Struct();
    Field(values, RoomIndex) = 0;
    Field(values, Location) = c.location;
    Field(values, Status) = c.burning;
    CInstance* w = Made(100, 200, kWallLight, values, "ObjsDoors_Upper");
    EXPECT_EQ(Var(w, sprite_index).Get().Int(), c.sprite);
    EXPECT_EQ(Var(w, TorchesSprX).Get().Real(), c.flameX);
    EXPECT_EQ(Var(w, TorchesSprY).Get().Real(), c.flameY);
    const int light = Var(w, LightIndex).Get().Int();
    if (c.burning) {
      EXPECT_EQ(Pos(light, 0), c.lightX);
      EXPECT_EQ(Pos(light, 1), c.lightY);
      EXPECT_EQ(Pos(light, 2), 2.25);
      EXPECT_EQ(Var(w, alarm)[0].Get().Real(), 8);
      std::vector<int> frames;
      for (int i = 0; i < 5; ++i) {
        // The alarm is fired by hand instead of waiting its 8 steps. The flame has four frames, so
        // the fourth call wraps back to 0.
        ASSERT_EQ(Alarm(w), "");
        frames.push_back(Var(w, TorchesImgIndex).Get().Int());
      }
      EXPECT_EQ(frames, std::vector<int>({1, 2, 3, 0, 1}));
    } else {
      EXPECT_EQ(light, -1);
      EXPECT_EQ(LastIndex(), before);
      // An alarm that was never set stays negative, so it cannot fire.
      EXPECT_LT(Var(w, alarm)[0].Get().Real(), 0) << "a dark lamp has no flame to animate";
    }
    CallScript("instance_destroy", {Id(w)});
    EXPECT_EQ(LastIndex(), before) << "its light is given back";
  }
}

// The strength is the longer side divided by 20: 40 by 16 gives 2, and 16 by 60 gives 3.
TEST_F(Lights, CoalLightsByItsLongerSideAndFlickersWithinItsRange) {
  struct Case {
    double w, h, strength;
  } cases[] = {{40, 16, 2}, {16, 60, 3}, {20, 20, 1}};
  for (const Case& c : cases) {
    const Value values = Struct();
    Field(values, RoomIndex) = 0;
    Field(values, W) = c.w;
    Field(values, H) = c.h;
    Made(10, 10, kCoal, values);
    // The coal creates a separate light object, and the test follows and destroys that one. With
    // the previous case's light gone, index 0 is the new one.
    CInstance* light = Inst(CallScript("instance_find", {kCoalLight, 0}));
    ASSERT_NE(light, nullptr);
    EXPECT_DOUBLE_EQ(Var(light, LightStrength).Get().Real(), c.strength) << c.w << "x" << c.h;
    const int index = Var(light, LightIndex).Get().Int();
    EXPECT_EQ(Pos(index, 0), 10 + c.w / 2);
    EXPECT_EQ(Pos(index, 1), 10 + c.h / 2);
    bool reachedTop = false;
    for (int s = 0; s < 300; ++s) {
      // Read before the step, because a step that reaches the target may choose a new one.
      const double target = Var(light, LightFlickerLenTarget).Get().Real();
      ASSERT_EQ(Step(light), "");
      const double d = Var(light, LightFlickerDist).Get().Real();
      EXPECT_GE(d, 0);
      EXPECT_LE(d, 0.25);
      // An exact comparison works only if a rise is clamped to its target instead of passing it.
      if (d == target) reachedTop = true;
      EXPECT_DOUBLE_EQ(Pos(index, 2), c.strength + d);
    }
    EXPECT_TRUE(reachedTop) << "a rise ends exactly at its target";
    CallScript("instance_destroy", {Id(light)});
    EXPECT_EQ(LastIndex(), -1);
  }
}

// The light is made in the first step, not in Create, so a fire destroyed before that must cope
// with having no light to free.
TEST_F(Lights, AMineFiresLightFollowsItsFrameFromItsFirstStep) {
  const Value values = Struct();
  Field(values, RoomIndex) = 0;
  CInstance* early = Made(0, 0, kMineFire, values);
  CallScript("instance_destroy", {Id(early)});
  EXPECT_EQ(LastIndex(), -1) << "gone before its first step, it had no light to give back";
  CInstance* fire = Made(40, 48, kMineFire, values);
  EXPECT_EQ(LastIndex(), -1);
  // The radius climbs by 0.125 a frame from 2 to 2.25 at frame 2, then falls by the same amount:
  // frame 5 gives 2.25 - 3 * 0.125 = 1.875. Half frames count too, so 0.5 gives 2.0625.
  const std::pair<double, double> radii[] = {{0, 2.0}, {0.5, 2.0625}, {1, 2.125}, {2, 2.25},
                                             {3, 2.125}, {5, 1.875}, {7, 1.625}};
  for (auto [frame, radius] : radii) {
    Var(fire, image_index) = frame;
    ASSERT_EQ(Step(fire), "");
    EXPECT_DOUBLE_EQ(Pos(0, 2), radius) << frame;
  }
  // The light is centred on the 16-pixel sprite, 8 right and 8 down from (40, 48).
  EXPECT_EQ(Pos(0, 0), 48);
  EXPECT_EQ(Pos(0, 1), 56);
  CallScript("instance_destroy", {Id(fire)});
  EXPECT_EQ(LastIndex(), -1);
}

TEST_F(Lights, AnExplosionFlashPlaysItsEightFramesAndGivesItsLightBack) {
  // No room is passed in, so the effect has to find its own before it makes the light.
  CInstance* flash = Made(30, 30, kExplosionLight, Struct());
  const int light = Var(flash, LightIndex).Get().Int();
  ASSERT_EQ(light, 0);
  const double s[] = {0.7, 0.9, 1.1, 1.3, 1.1, 0.9, 0.7, 0.5};
  const double r[] = {1.5, 1.75, 2, 1.25, 1, 0.8, 0.6, 0.4};
  // Kept as a value because the last alarm destroys the instance, after which its pointer must not
  // be read.
  const Value id = Id(flash);
  for (int frame = 0; frame < 8; ++frame) {
    // One end step applies the frame and the alarm, fired directly, moves on to the next. The
    // radius tolerance of 0.1 covers the jitter, while the colour has none and is compared
    // exactly.
    ASSERT_EQ(Step(flash, 2), "");
    EXPECT_NEAR(Pos(light, 2), s[frame], 0.1 + 1e-9) << frame;
    EXPECT_DOUBLE_EQ(Rgb(light, 0), r[frame]) << frame;
    EXPECT_EQ(Var(flash, alarm)[0].Get().Real(), 4);
    ASSERT_EQ(Alarm(flash), "");
  }
  EXPECT_FALSE(CallScript("instance_exists", {id}).Truthy());
  EXPECT_EQ(LastIndex(), -1);
}

TEST_F(Lights, AFireEffectHoldsItsFlickerWhilePaused) {
  CInstance* fire = Made(30, 30, kFireEffect, Struct(), "ObjsHigher_Upper");
  const int light = Var(fire, LightIndex).Get().Int();
  EXPECT_EQ(Pos(light, 1), 24);
  EXPECT_DOUBLE_EQ(Pos(light, 2), 0.55);
  Glob(Paused) = true;
  // No runner counts alarms down in this test, so the count given back by the pause shows as one
  // more than before.
  const double held = Var(fire, alarm)[0].Get().Real();
  ASSERT_EQ(Step(fire), "");
  EXPECT_EQ(Var(fire, alarm)[0].Get().Real(), held + 1) << "the runner's count-down is given back";
  // Fired by hand, the alarm still changes the radius during a pause. It is the held count-down,
  // not a test inside the alarm, that stops the flicker.
  ASSERT_EQ(Alarm(fire), "");
  EXPECT_GE(Pos(light, 2), 0.55);
  EXPECT_LT(Pos(light, 2), 0.63);
  CallScript("instance_destroy", {Id(fire)});
  EXPECT_EQ(LastIndex(), -1);
}

}  // namespace bw::game::lights_test
