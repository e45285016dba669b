// The render controller on a real device: what its Create event makes, the fade and mosaic
// timings its Step event runs, the heat shimmer's rule, and the mosaic trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/graphics/display_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw::game::o_render_test {

constexpr int oCamera = 43;
constexpr int oDepthDrawObjs = 61;
constexpr int oHUD = 150;
constexpr int oTavin = 218;
constexpr int oRender = 267;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Heat);
BW_VAR(CurrentRoomIndex);
BW_VAR(TransitionRoomIndex);
BW_VAR(FadeIn);
BW_VAR(FadeOut);
BW_VAR(FadeRadius);
BW_VAR(FadeInRadiusStart);
BW_VAR(RoomFadeBlackOut);
BW_VAR(MosaicDo);
BW_VAR(Paused);
BW_VAR(Mosaic_SizeIndex);
BW_VAR(Mosaic_SizeDir);
BW_VAR(Mosaic_Size);
BW_VAR(Mosaic_Speed);
BW_VAR(Mosaic_Warp);
BW_VAR(Mosaic_Type);
BW_VAR(CheckPendentSecret);
BW_VAR(HeatIndex);
BW_VAR(HeatDo);
BW_VAR(InWaterImgIndex);
BW_VAR(CRT_Sizes);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(ArcadeVP_Show);
BW_VAR(ShakeAmount);
BW_VAR(ArcadeCam_W);
BW_VAR(ArcadeCam_H);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeVP_Sizes);

class RenderController : public test::ControllerWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}, true));
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oDepthDrawObjs, "oDepthDrawObjs"}, {oHUD, "oHUD"},
                               {oTavin, "oTavin"}, {oRender, "oRender"}})
      AddObject(index, name);
    system_ = AddLayer("System", 0);
    int depth = 100;
    for (const char* name : {"ObjsHighest", "ObjsHigher_Upper", "Objs_Upper", "ObjsHigher_Lower", "Objs_Lower"})
      objectLayers_.push_back(AddLayer(name, depth += 100));
    Value room = Struct();
    Field(room, Heat) = false;
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
    Glob(TransitionRoomIndex) = -1;
    hud_ = Spawn(oHUD, 0, 0, system_);
    render_ = Spawn(oRender, 0, 0, system_);
    ASSERT_EQ(RunEvent("bws_Object_oRender_Create_0", render_), "");
  }
  void Step() { ASSERT_EQ(RunEvent("bws_Object_oRender_Step_0", render_), ""); }
  Value Get(VariableName& v) { return Var(render_, v); }

  RoomLayer* system_ = nullptr;
  std::vector<RoomLayer*> objectLayers_;
  CInstance* hud_ = nullptr;
  CInstance* render_ = nullptr;
};

TEST_F(RenderController, CreateMakesOneDepthDrawerPerObjectLayerAndStartsWithTheIrisOpen) {
  std::vector<int32_t> layers;
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == oDepthDrawObjs) layers.push_back(i->layer);
  ASSERT_EQ(layers.size(), 5u);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(layers[k], objectLayers_[k]->id) << k;
  EXPECT_FALSE(Value(Glob(FadeIn)).Truthy());
  EXPECT_FALSE(Value(Glob(FadeOut)).Truthy());
  EXPECT_EQ(Value(Glob(FadeRadius)).Real(), 450);
  EXPECT_EQ(Value(Glob(FadeInRadiusStart)).Real(), 5);
  EXPECT_EQ(Get(Mosaic_Size).Real(), 255);
  EXPECT_EQ(Get(CRT_Sizes)[3].Real(), 675);
  EXPECT_EQ(Var(render_, FadeIn).Get().Kind(), KIND_OBJECT) << "the FadeIn method";
}

TEST_F(RenderController, AFadeOutEndsBlackAfterFiftyStepsAndAFadeInOpensAfterFortyFour) {
  CallScript("oRender_FadeOut");
  for (int s = 1; s < 50; ++s) Step();
  EXPECT_TRUE(Value(Glob(FadeOut)).Truthy()) << "still closing after 49 steps";
  Step();
  EXPECT_FALSE(Value(Glob(FadeOut)).Truthy());
  EXPECT_TRUE(Value(Glob(RoomFadeBlackOut)).Truthy());
  EXPECT_NEAR(Value(Glob(FadeRadius)).Real(), -7, 1e-9);
  Step();
  EXPECT_TRUE(Value(Glob(RoomFadeBlackOut)).Truthy()) << "black until the next fade-in";

  CallScript("oRender_FadeIn");
  EXPECT_FALSE(Value(Glob(RoomFadeBlackOut)).Truthy());
  for (int s = 1; s < 44; ++s) Step();
  EXPECT_TRUE(Value(Glob(FadeIn)).Truthy());
  Step();
  EXPECT_FALSE(Value(Glob(FadeIn)).Truthy());
  EXPECT_NEAR(Value(Glob(FadeRadius)).Real(), 461.5, 1e-9);
}

// A mosaic from `Mosaic`: the step in which it turns back and the step in which it ends.
TEST_F(RenderController, WarpAndShockMosaicsTurnAndEndOnTheirSteps) {
  struct Case {
    int type;
    int turnStep, endStep;
    double speed;
    bool warp;
  };
  for (const Case& c : {Case{0, 72, 136, 0.125, true}, Case{1, 14, 27, 0.65, false}}) {
    Var(hud_, CheckPendentSecret) = false;
    CallScript("Mosaic", {c.type});
    EXPECT_TRUE(Value(Glob(MosaicDo)).Truthy());
    EXPECT_TRUE(Value(Glob(Paused)).Truthy());
    EXPECT_EQ(Get(Mosaic_Type).Real(), c.type);
    EXPECT_EQ(Get(Mosaic_Speed).Real(), c.speed);
    EXPECT_EQ(Get(Mosaic_Warp).Truthy(), c.warp);
    for (int s = 1; s < c.turnStep; ++s) Step();
    EXPECT_EQ(Get(Mosaic_SizeDir).Real(), 1) << c.type;
    Step();
    EXPECT_EQ(Get(Mosaic_SizeDir).Real(), -1) << c.type;
    EXPECT_EQ(Get(Mosaic_SizeIndex).Real(), 8);
    EXPECT_DOUBLE_EQ(Get(Mosaic_Size).Real(), 38.8);
    for (int s = c.turnStep + 1; s < c.endStep; ++s) Step();
    EXPECT_TRUE(Value(Glob(MosaicDo)).Truthy()) << c.type;
    Step();
    EXPECT_FALSE(Value(Glob(MosaicDo)).Truthy()) << c.type;
    EXPECT_FALSE(Value(Glob(Paused)).Truthy());
    EXPECT_FALSE(Get(Mosaic_Warp).Truthy());
    EXPECT_EQ(Get(Mosaic_Size).Real(), 255);
    EXPECT_TRUE(Var(hud_, CheckPendentSecret).Truthy());
  }
}

TEST_F(RenderController, AMosaicOfAnotherTypeKeepsTheSpeedAndNoRenderObjectMeansNoError) {
  CallScript("Mosaic", {1});
  CallScript("Mosaic", {2});
  EXPECT_EQ(Get(Mosaic_Type).Real(), 2);
  EXPECT_EQ(Get(Mosaic_Speed).Real(), 0.65);
  EXPECT_EQ(Get(Mosaic_SizeIndex).Real(), 0);
  Instance_RoomRemoveAllActiveInstances(room_.get());
  EXPECT_EQ(CallReporting("Mosaic", {0}), "");
  EXPECT_TRUE(Value(Glob(MosaicDo)).Truthy());
}

TEST_F(RenderController, TheHeatShimmerMovesOnlyInAHotRoomWithNoScrollRunning) {
  Field(Value(Field(Glob(Level), Rooms))[0], Heat) = true;
  Glob(TransitionRoomIndex) = 0;
  Step();
  EXPECT_FALSE(Get(HeatDo).Truthy());
  EXPECT_EQ(Get(HeatIndex).Real(), 1720);
  Glob(TransitionRoomIndex) = -1;
  for (int s = 0; s < 10; ++s) Step();
  EXPECT_TRUE(Get(HeatDo).Truthy());
  EXPECT_NEAR(Get(HeatIndex).Real(), 1720.8, 1e-9);
}

TEST_F(RenderController, TheInWaterFrameChangesEveryEightSteps) {
  std::vector<int> frames;
  for (int s = 0; s < 24; ++s) {
    Step();
    frames.push_back(Value(Glob(InWaterImgIndex)).Int());
  }
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[6], 0);
  EXPECT_EQ(frames[7], 1);
  EXPECT_EQ(frames[15], 2);
  EXPECT_EQ(frames[23], 0);
}

// Translucent draws leave the application surface less than opaque (the intro's night tint at
// 0.65 leaves 0.77): the presented frame shows the surface's colours as they are, not darkened
// by that alpha over the window's black.
TEST_F(RenderController, TheFramePresentsTheApplicationSurfaceWhateverAlphaItsDrawsLeft) {
  constexpr int kSize = 64;
  const int32_t surface = Surface_Create(kSize, kSize, -1, 6);
  ASSERT_GE(surface, 0);
  Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = surface;
  ASSERT_TRUE(Surface_PushTarget(0, surface, -1));
  Graphics::Clear(0xC0649678u, 1.0f, 0, 7);  // red 120, green 150, blue 100 at alpha 0.75
  Graphics::FlushBatch();
  ASSERT_TRUE(Surface_PopTarget());
  Value user = Struct();
  Field(user, Prefs) = Array({true, true, true, false, true});
  Glob(Users) = Array({user});
  Glob(UserIndex) = 0;
  Glob(ArcadeVP_Show) = false;
  Var(Spawn(oCamera, 0, 0, system_), ShakeAmount) = 0;
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  EXPECT_EQ(RunEvent("bws_Object_oRender_Draw_64", render_), "");
  EXPECT_EQ(device_test_support::BackBufferPixel(10, 10) & 0xFFFFFFu, 0x649678u);
  Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = kNoApplicationSurface;
  Surface_Free(surface, false);
}

// The rectangles the arcade pass draws, in GUI pixels: the backdrop and the cabinet's screen.
struct Rect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Rect g_backdrop, g_screen;
void RecordRectangle(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_backdrop = {args[0].real, args[1].real, args[2].real, args[3].real};
}
void RecordStretched(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_screen = {args[1].real, args[2].real, args[1].real + args[3].real, args[2].real + args[4].real};
}
// The fade's mask as drawn onto the application surface (x, y, x scale, y scale), and every
// rectangle of a pass in turn.
double g_mask[4];
std::vector<Rect> g_rectangles;
void RecordSurfaceExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  for (int k = 0; k < 4; ++k) g_mask[k] = RValue_ToReal(&args[1 + k]);
}
void RecordRectangles(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_rectangles.push_back({RValue_ToReal(&args[0]), RValue_ToReal(&args[1]), RValue_ToReal(&args[2]), RValue_ToReal(&args[3])});
}
// The screen's effect is no part of where it goes: its shader is left out.
void NoShader(RValue&, CInstance*, CInstance*, int, RValue*) {}

// Built-ins stood in for by recording routines for one test, and given back their own routines
// when it ends, however it ends.
class StoodIn {
 public:
  template <size_t N>
  explicit StoodIn(const std::pair<const char*, BuiltinRoutine> (&records)[N]) {
    for (const auto& [name, routine] : records) {
      int id = -1;
      if (!Function_Find(name, &id)) {
        ADD_FAILURE() << "no built-in " << name;
        continue;
      }
      saved_.push_back({name, g_builtinFunctions.entries[id].routine});
      Function_Replace(name, routine);
    }
  }
  ~StoodIn() {
    for (const auto& [name, routine] : saved_) Function_Replace(name, routine);
  }
  StoodIn(const StoodIn&) = delete;
  StoodIn& operator=(const StoodIn&) = delete;

 private:
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

// The application surface, and so the GUI, takes the window's size and holds the frame's
// 1600 x 900 ports scaled to it: a cabinet's screen is drawn inside the window and inside the
// game area (view 1's port, 288 to 1312 by 0 to 896 of the frame) at every size, and the backdrop
// dims the game area alone.
TEST_F(RenderController, TheArcadeScreenLiesInsideTheWindowAndTheGameAreaAtEveryWindowSize) {
  room_->views[0].visible = room_->views[1].visible = true;
  room_->views[0].xport = room_->views[0].yport = 0;
  room_->views[0].wport = 1600, room_->views[0].hport = 900;
  room_->views[1].xport = 288, room_->views[1].yport = 0;
  room_->views[1].wport = 1024, room_->views[1].hport = 896;
  ASSERT_EQ(RunEvent("bws_Object_oRender_Create_0", render_), "");  // reads view 1's port
  Value user = Struct();
  Field(user, Prefs) = Array({true, true, true, false, true});
  Glob(Users) = Array({user});
  Glob(UserIndex) = 0;
  Var(Spawn(oCamera, 0, 0, system_), ShakeAmount) = 0;
  const std::pair<const char*, BuiltinRoutine> records[] = {
      {"draw_rectangle", RecordRectangle}, {"draw_surface_stretched", RecordStretched}, {"shader_set", NoShader},
      {"shader_set_uniform_f", NoShader},  {"shader_reset", NoShader}};
  const StoodIn stoodIn(records);
  DisplayState& display = Graphics_DisplayGetState();
  const DisplayState before = display;
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1600, 900}, Size{800, 450}, Size{1280, 720}, Size{800, 500}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const int32_t surface = Surface_Create(size.w, size.h, -1, 6);
    ASSERT_GE(surface, 0);
    Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = surface;
    display.appSurfaceEnabled = true;
    display.appSurfaceWidth = size.w, display.appSurfaceHeight = size.h;
    // The platformer's 200 x 150 screen, shown four times enlarged.
    Glob(ArcadeCam_W) = 200;
    Glob(ArcadeCam_H) = 150;
    Glob(ArcadeVP_Sizes) = Zeros(4);
    Glob(ArcadeVP_Surface) = -1;
    CallScriptAs(render_, "Arcade_SetVP");
    Glob(ArcadeVP_Show) = true;
    g_backdrop = g_screen = Rect{-1, -1, -1, -1};
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
    EXPECT_EQ(RunEvent("bws_Object_oRender_Draw_64", render_), "");
    const double sx = size.w / 1600.0, sy = size.h / 900.0;
    const Rect area{288 * sx, 0, 1312 * sx, 896 * sy};
    EXPECT_GE(g_screen.x1, area.x1);
    EXPECT_GE(g_screen.y1, area.y1);
    EXPECT_LE(g_screen.x2, area.x2);
    EXPECT_LE(g_screen.y2, area.y2);
    EXPECT_LE(g_screen.x2, size.w);
    EXPECT_LE(g_screen.y2, size.h);
    // Centred across the game area, and as large as the window allows the frame to be.
    EXPECT_NEAR((g_screen.x1 + g_screen.x2) / 2, (area.x1 + area.x2) / 2, 1);
    EXPECT_NEAR(g_screen.x2 - g_screen.x1, 800 * sx, 1);
    EXPECT_NEAR(g_backdrop.x1, area.x1, 1);
    EXPECT_NEAR(g_backdrop.x2, area.x2, 1);
    EXPECT_NEAR(g_backdrop.y2, area.y2, 1);
    Glob(ArcadeVP_Show) = false;
    CallScriptAs(render_, "surface_free", {Glob(ArcadeVP_Surface).Get()});
    Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = kNoApplicationSurface;
    Surface_Free(surface, false);
  }
  display = before;
}

// The room fade's iris and the shaking picture's black frame are drawn onto the application
// surface, which holds the frame's ports scaled to the window's size: both cover the game area
// (288 to 1312 by 0 to 896 of the frame) at every size, not the frame's pixels of a 1600 x 900
// window.
TEST_F(RenderController, TheFadeAndTheShakeFrameCoverTheGameAreaAtEveryWindowSize) {
  room_->views[0].visible = true;
  room_->views[0].xport = room_->views[0].yport = 0;
  room_->views[0].wport = 1600, room_->views[0].hport = 900;
  Value user = Struct();
  Field(user, Prefs) = Array({true, true, true, false, true});
  Glob(Users) = Array({user});
  Glob(UserIndex) = 0;
  Glob(ArcadeVP_Show) = false;
  CInstance* camera = Spawn(oCamera, 0, 0, system_);
  const std::pair<const char*, BuiltinRoutine> records[] = {{"draw_surface_ext", RecordSurfaceExt},
                                                            {"draw_rectangle", RecordRectangles}};
  const StoodIn stoodIn(records);
  const int32_t trackedW = Graphics_SurfaceApplication().trackedWidth, trackedH = Graphics_SurfaceApplication().trackedHeight;
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1600, 900}, Size{800, 450}, Size{1280, 720}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const int32_t surface = Surface_Create(size.w, size.h, -1, 6);
    ASSERT_GE(surface, 0);
    Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = surface;
    Graphics_SurfaceApplication().trackedWidth = size.w, Graphics_SurfaceApplication().trackedHeight = size.h;
    const double sx = size.w / 1600.0, sy = size.h / 900.0;
    // A fade at its black-out: the whole mask, four times its 256 x 224 over the game area.
    Glob(RoomFadeBlackOut) = true;
    Var(camera, ShakeAmount) = 0;
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
    EXPECT_EQ(RunEvent("bws_Object_oRender_Draw_64", render_), "");
    EXPECT_NEAR(g_mask[0], 288 * sx, 1e-6);
    EXPECT_NEAR(g_mask[1], 0, 1e-6);
    EXPECT_NEAR(g_mask[0] + 256 * g_mask[2], 1312 * sx, 1e-6);
    EXPECT_NEAR(256 * g_mask[2], 1024 * sx, 1e-6);
    EXPECT_NEAR(224 * g_mask[3], 896 * sy, 1e-6);
    // A shake: the outermost rectangle of the frame is the game area's edge.
    Glob(RoomFadeBlackOut) = false;
    Var(camera, ShakeAmount) = 2;
    g_rectangles.clear();
    EXPECT_EQ(RunEvent("bws_Object_oRender_Draw_64", render_), "");
    ASSERT_FALSE(g_rectangles.empty());
    EXPECT_NEAR(g_rectangles[0].x1, std::floor(288 * sx), 1e-6);
    EXPECT_NEAR(g_rectangles[0].y1, 0, 1e-6);
    EXPECT_NEAR(g_rectangles[0].x2, std::floor(1312 * sx) - 1, 1e-6);
    EXPECT_NEAR(g_rectangles[0].y2, std::floor(896 * sy) - 1, 1e-6);
    for (const Rect& r : g_rectangles) EXPECT_LE(r.x2, size.w - 1);
    Graphics_SurfaceApplication().id = g_gameVars.applicationSurface = kNoApplicationSurface;
    Surface_Free(surface, false);
  }
  Graphics_SurfaceApplication().trackedWidth = trackedW, Graphics_SurfaceApplication().trackedHeight = trackedH;
}

}  // namespace bw::game::o_render_test
