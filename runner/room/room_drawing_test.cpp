// The room drawn for a frame, read back from the window: views, ports, target surfaces, layer
// order, draw events and their order, the application surface and the surface-stack check.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl_work_handoff.h"
#include "runner/base/profiler.h"
#include "runner/base/draw_state.h"
#include "runner/draw/clears.h"
#include "runner/draw/shapes.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/bitmap32.h"
#include "platform/gl_device.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/graphics/window_to_gui.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/camera_view_area.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/room_draw_state.h"
#include "runner/room/room_drawing.h"
#include "runner/graphics/view_camera.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/layers/layer_records.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::room_drawing_test {

constexpr int32_t kWindow = 64;
// Drawing colours (0xBBGGRR) and the pixels they read back as (0xAABBGGRR).
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr uint32_t kRedPixel = 0xFF0000FFu, kGreenPixel = 0xFF00FF00u, kBluePixel = 0xFFFF0000u;
constexpr uint32_t kBlackPixel = 0xFF000000u, kGreyPixel = 0xFF404040u;

// What an object's draw event draws: a filled rectangle in room coordinates.
struct Box {
  float x1, y1, x2, y2;
  uint32_t colour;
};

class RoomDrawing : public layer_test::LayerWorld {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kWindow, kWindow));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }

  void SetUp() override {
    LayerWorld::SetUp();
    CameraRegistry::Clear();
    Room_CameraAreaCacheClear();
    Camera_CreateDefault();
    Graphics_GuiResetSettings();
    Graphics_WindowState().requestedWidth = kWindow;
    Graphics_WindowState().requestedHeight = kWindow;
    Window_SetColour(0x404040);
    Graphics_DisplayGetState().appSurfaceEnabled = true;
    Graphics_DisplayGetState().keepAspectRatio = false;
    Base_RoomDrawState() = RoomDrawState{};
    g_gameVars.cursorSprite = -1;
    room_->width = kWindow;
    room_->height = kWindow;
    room_->colour = 0;  // black
    room_->showColour = true;
    boxes_.clear();
    order_.clear();
    event_test::OnEvent() = [this](CInstance* self, CInstance*) { OnDrawEvent(self); };
    ASSERT_TRUE(GR_BeginFrame());
  }
  void TearDown() override {
    GR_EndFrame(false);
    ApplicationSurfaceState& app = Graphics_SurfaceApplication();
    if (Surface_Exists(app.id)) Surface_Free(app.id, true);
    app.id = kNoApplicationSurface;
    for (int32_t id : Graphics_SurfaceIds()) Surface_Free(id, true);
    CameraRegistry::Clear();
    Sprite_TableClear();
    LayerWorld::TearDown();
  }

  void OnDrawEvent(CInstance* self) {
    const EventContext c = Base_EventContextGet();
    if (c.type != 8) return;
    order_.push_back(std::string(self->object->name) + std::to_string(c.number));
    if (c.number != 0) return;
    targetSeen_ = Surface_GetTarget();
    Graphics::GetMatrix(kMatrixProjection, &projectionSeen_);
    auto it = boxes_.find(self->objectIndex);
    if (it == boxes_.end()) return;
    const Box& b = it->second;
    Draw_SetColour(b.colour);
    Direct_draw_rectangle(b.x1, b.y1, b.x2, b.y2, false);
  }

  // An object whose draw events (the subtypes given) are recorded; the draw event draws `box`.
  ObjectAsset* DrawingObject(int32_t index, const char* name, std::vector<int32_t> subtypes,
                             const Box* box = nullptr) {
    ObjectAsset* o = AddObject(index);
    o->name = name;
    for (int32_t s : subtypes) AddEvent(o, 8, s);
    if (box != nullptr) boxes_[index] = *box;
    return o;
  }
  RoomLayer* Layer(int32_t id, int32_t depth, int32_t passBits = 1) {
    RoomLayer* layer = Layers_RoomLayersAddForTests(Room(), id, nullptr, depth);
    layer->drawPassBits = passBits;
    return layer;
  }
  CInstance* Place(ObjectAsset* object, RoomLayer* layer, float x = 0, float y = 0) {
    return Instance_RoomCreateInstanceOnLayer(Room(), x, y, layer, object->index);
  }
  // A camera over a room rectangle.
  static int32_t Camera(float x, float y, float w, float h) {
    ViewCamera* c = CameraRegistry::CreateCamera();
    c->viewX = x, c->viewY = y, c->viewW = w, c->viewH = h;
    c->dirty = true;
    return c->id;
  }
  void View(int32_t i, int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t camera) {
    RoomView& v = Room()->views[i];
    v.visible = true;
    v.xport = px, v.yport = py, v.wport = pw, v.hport = ph;
    v.cameraId = camera;
  }
  void Draw() {
    BuildLists();
    Room_DrawViews();
  }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y); }

  int32_t targetSeen_ = -2;
  Matrix4 projectionSeen_{};
  std::map<int32_t, Box> boxes_;
  std::vector<std::string> order_;
};

// Without views the whole room is drawn once through the default camera, into the application
// surface and from there into the window, or straight into the window when the surface is off.
TEST_F(RoomDrawing, RoomWithoutViewsFillsTheWindowThroughTheDefaultCamera) {
  for (bool appSurface : {true, false}) {
    SCOPED_TRACE(appSurface);
    Graphics_DisplayGetState().appSurfaceEnabled = appSurface;
    room_->width = 2 * kWindow;
    room_->height = 2 * kWindow;
    const Box box{64, 0, 128, 64, kRed};  // the room's top-right quarter
    ObjectAsset* o = DrawingObject(1, "o", {0}, &box);
    Place(o, Layer(1, 0));
    Draw();
    EXPECT_EQ(Pixel(48, 16), kRedPixel);
    EXPECT_EQ(Pixel(16, 16), kBlackPixel);  // the room's colour
    EXPECT_EQ(Pixel(48, 48), kBlackPixel);
    EXPECT_EQ(Surface_Exists(Graphics_SurfaceApplication().id), appSurface);
    TearDown();
    SetUp();
  }
}

// Views side by side each show their camera's part of the room in their port. A view that is
// not visible is not drawn, and the ports of the visible ones are scaled to fill the
// application surface: alone, the first view's port covers the whole window.
TEST_F(RoomDrawing, ViewsDrawTheirCamerasIntoTheirPorts) {
  struct Case {
    bool secondVisible;
    uint32_t right;
  };
  for (const Case& c : {Case{true, kGreenPixel}, Case{false, kRedPixel}}) {
    SCOPED_TRACE(c.secondVisible);
    room_->width = 128;
    room_->viewsEnabled = true;
    room_->clearViewportBackground = true;
    const Box red{0, 0, 32, 64, kRed}, green{64, 0, 96, 64, kGreen};
    RoomLayer* layer = Layer(1, 0);
    Place(DrawingObject(1, "r", {0}, &red), layer);
    Place(DrawingObject(2, "g", {0}, &green), layer);
    View(0, 0, 0, 32, 64, Camera(0, 0, 32, 64));
    View(1, 32, 0, 32, 64, Camera(64, 0, 32, 64));
    Room()->views[1].visible = c.secondVisible;
    Draw();
    EXPECT_EQ(Pixel(16, 32), kRedPixel);
    EXPECT_EQ(Pixel(48, 32), c.right);
    TearDown();
    SetUp();
  }
}

// A view with a target surface draws into the surface, which its camera fills, and not into the
// application surface.
TEST_F(RoomDrawing, ViewWithTargetSurfaceDrawsIntoTheSurface) {
  room_->viewsEnabled = true;
  room_->clearViewportBackground = true;
  const Box box{16, 16, 32, 32, kBlue};
  Place(DrawingObject(1, "o", {0}, &box), Layer(1, 0));
  const int32_t surface = Surface_Create(32, 32, -1, 6);
  ASSERT_GE(surface, 0);
  View(0, 0, 0, 64, 64, Camera(0, 0, 32, 32));
  Room()->views[0].surfaceId = surface;
  Draw();
  std::vector<uint32_t> pixels(32 * 32);
  ASSERT_TRUE(Graphics_SurfaceReadPixels(surface, false, reinterpret_cast<uint8_t*>(pixels.data()),
                                 static_cast<int32_t>(pixels.size() * 4)));
  EXPECT_EQ(pixels[24 * 32 + 24], kBluePixel);
  EXPECT_EQ(pixels[8 * 32 + 8], kBlackPixel);
  EXPECT_EQ(Pixel(24, 24), kGreyPixel);  // the window shows the application surface, untouched
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// A view whose port is a whole multiple of its camera's rectangle is drawn at its own pixel size
// and scaled into its port once. What lies on whole room pixels reads back as it does drawn at the
// port's size, wherever the camera stands between room pixels, and the drawing sees the same
// target and projection; what lies between room pixels is drawn on whole ones, so the port shows
// blocks of one room pixel each, on the grid the camera's place puts them.
TEST_F(RoomDrawing, ViewAtAWholeMultipleOfItsCameraIsDrawnAtItsOwnPixelSize) {
  struct Case {
    float cameraX, cameraY;
  };
  const Case cases[] = {{0, 0}, {0.25f, 0.5f}, {3.75f, 2}};
  const Box whole[] = {{2, 2, 5, 4, kRed}, {8, 1, 8, 9, kGreen}, {10, 10, 13, 13, kBlue}};
  const Box between{3.5f, 7.5f, 6.25f, 8.5f, kRed};
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  for (int32_t i = 0; i < 3; ++i) Place(DrawingObject(1 + i, "o", {0}, &whole[i]), layer);
  ObjectAsset* half = DrawingObject(4, "h", {0});
  Place(half, layer);
  const auto frame = [&](const Case& c, bool fullSize) {
    Room_FullSizeViews() = fullSize;
    View(0, 0, 0, kWindow, kWindow, Camera(c.cameraX, c.cameraY, 16, 16));
    Draw();
    Room_FullSizeViews() = false;
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kWindow; ++y)
      for (int32_t x = 0; x < kWindow; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera at " << c.cameraX << ", " << c.cameraY);
    boxes_.erase(4);
    const std::vector<uint32_t> full = frame(c, true);
    const int32_t fullTarget = targetSeen_;
    const Matrix4 fullProjection = projectionSeen_;
    EXPECT_EQ(frame(c, false), full);
    EXPECT_EQ(targetSeen_, fullTarget);
    EXPECT_EQ(targetSeen_, Graphics_SurfaceApplication().id);
    for (int32_t k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(projectionSeen_.m[k], fullProjection.m[k]) << k;
    EXPECT_GT(std::count(full.begin(), full.end(), kBluePixel), 0);  // the boxes are there at all

    boxes_[4] = between;
    const std::vector<uint32_t> small = frame(c, false);
    const int32_t ox = int32_t(std::lround((c.cameraX - std::floor(c.cameraX)) * 4));
    const int32_t oy = int32_t(std::lround((c.cameraY - std::floor(c.cameraY)) * 4));
    int32_t mixed = 0;
    for (int32_t y = 0; y < kWindow; ++y)
      for (int32_t x = 0; x < kWindow; ++x) {
        // The first pixel of this pixel's block of one room pixel.
        const int32_t bx = x - ((x + ox) % 4), by = y - ((y + oy) % 4);
        if (bx >= 0 && by >= 0 && small[size_t(y * kWindow + x)] != small[size_t(by * kWindow + bx)]) ++mixed;
      }
    EXPECT_EQ(mixed, 0);
    EXPECT_NE(small, frame(c, true));  // drawn at the port's size the half pixels show
  }
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// A port that is no whole multiple of its camera's rectangle, nor the same multiple on both axes
// (the dungeon's 256 x 224 room in a 1280 x 800 window, its frame 1280 x 720: a port of 819 x 716
// pixels, 3.2 a room pixel), is drawn at its own pixel size too: what lies on whole room pixels
// reads back as at the port's size, each port pixel showing the room pixel under its centre,
// wherever the camera stands; what lies between room pixels is drawn on whole ones. (The cameras
// keep port pixel centres off room pixel edges: on one, a rectangle drawn at the port's size takes
// in the pixel at both its ends.)
TEST_F(RoomDrawing, APortThatIsNoWholeMultipleOfItsCameraIsDrawnAtItsOwnPixelSize) {
  struct Case {
    const char* name;
    float cameraX, cameraY, cameraW, cameraH;
    bool secondView;  // view 1 at (16, 8, 41, 45) through an 8 x 10 camera at (0.5, 0.25) over view 0
  };
  const Case cases[] = {
      {"3.2 x 3.56", 0, 0, 20, 18, false},
      {"3.2 x 3.56, the camera between room pixels", 0.25f, 0.5f, 20, 18, false},
      {"2 x 2.29", 1.5f, 0, 32, 28, false},
      {"a view of 5.125 x 4.5 over one of 4", -16, 0, 16, 16, true},
  };
  const Box whole[] = {{2, 2, 5, 4, kRed}, {8, 1, 8, 9, kGreen}, {10, 10, 13, 13, kBlue}};
  const Box between{3.5f, 7.5f, 6.25f, 8.5f, kRed};
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  for (int32_t i = 0; i < 3; ++i) Place(DrawingObject(1 + i, "o", {0}, &whole[i]), layer);
  Place(DrawingObject(4, "h", {0}), layer);
  const auto frame = [&](const Case& c, bool fullSize) {
    Room_FullSizeViews() = fullSize;
    View(0, 0, 0, kWindow, kWindow, Camera(c.cameraX, c.cameraY, c.cameraW, c.cameraH));
    if (c.secondView) View(1, 16, 8, 41, 45, Camera(0.5f, 0.25f, 8, 10));
    Draw();
    Room_FullSizeViews() = false;
    Room()->views[1].visible = false;
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kWindow; ++y)
      for (int32_t x = 0; x < kWindow; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.erase(4);
    const std::vector<uint32_t> full = frame(c, true);
    EXPECT_EQ(frame(c, false), full);
    EXPECT_GT(std::count(full.begin(), full.end(), kGreenPixel), 0);  // the boxes are there at all
    boxes_[4] = between;
    EXPECT_NE(frame(c, false), frame(c, true));  // drawn at the port's size the half pixels show
  }
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// A veil over exactly the camera's rectangle (a red screen, a fade), with the camera between whole
// room pixels: every pixel of the port shows it, at its own pixel size as at the port's. The
// room pixels the view shows in part at its edges are drawn from inside the view, never from the
// room past its edge, which would leave a line of the room along the port's edge.
TEST_F(RoomDrawing, AVeilOverTheWholeViewCoversEveryPortPixelWhereverTheCameraLies) {
  struct Case {
    float cameraX, cameraY;
  };
  // Past the middle of a room pixel and before it, on each axis, and near both its ends.
  const Case cases[] = {{3.75f, 2.25f}, {3.25f, 2.75f}, {3.5f, 2.5f}, {3.9f, 2.1f}, {3.1f, 2.9f}, {0, 2.75f}};
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  Place(DrawingObject(2, "veil", {0}), layer);
  for (const Case& c : cases)
    for (const bool fullSize : {true, false}) {
      SCOPED_TRACE(testing::Message() << "camera at " << c.cameraX << ", " << c.cameraY << (fullSize ? ", port size" : ", own size"));
      // As a script draws it: from the camera's corner to its last pixel, inclusive.
      boxes_[2] = {c.cameraX, c.cameraY, c.cameraX + 15, c.cameraY + 15, kRed};
      Room_FullSizeViews() = fullSize;
      View(0, 0, 0, kWindow, kWindow, Camera(c.cameraX, c.cameraY, 16, 16));
      Draw();
      Room_FullSizeViews() = false;
      std::vector<std::string> uncovered;
      for (int32_t y = 0; y < kWindow; ++y)
        for (int32_t x = 0; x < kWindow; ++x)
          if (Pixel(x, y) != kRedPixel && uncovered.size() < 8)
            uncovered.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
      EXPECT_TRUE(uncovered.empty()) << "not veiled: " << testing::PrintToString(uncovered);
    }
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// Views that overlap, as the dungeon's side panels and its room: each at its own pixel size, the
// later one drawn over the earlier, read back as both drawn at their ports' size.
TEST_F(RoomDrawing, OverlappingViewsAtTheirOwnPixelSizeShowWhatTheyShowAtTheirPortsSize) {
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  const Box boxes[] = {{-14, 1, -3, 12, kGreen}, {2, 2, 5, 4, kRed}, {6, 6, 9, 7, kBlue}};
  for (int32_t i = 0; i < 3; ++i) Place(DrawingObject(1 + i, "o", {0}, &boxes[i]), layer);
  std::vector<uint32_t> pictures[2];
  for (int32_t way = 0; way < 2; ++way) {
    Room_FullSizeViews() = way == 0;
    View(0, 0, 0, kWindow, kWindow, Camera(-16, 0, 16, 16));
    View(1, 16, 8, 32, 40, Camera(0.5f, 0, 8, 10));
    Draw();
    for (int32_t y = 0; y < kWindow; ++y)
      for (int32_t x = 0; x < kWindow; ++x) pictures[way].push_back(Pixel(x, y));
  }
  Room_FullSizeViews() = false;
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[1][size_t(8 * kWindow + 10)], kGreenPixel);  // the first view's box, beside the second
  EXPECT_EQ(pictures[1][size_t(20 * kWindow + 26)], kRedPixel);  // the second view's own
}

// Frame after frame, views at their own pixel size laid over the window from one texture that
// holds all their pictures side by side show what they show drawn at their ports' size: as many
// views as a frame has, a view growing past the room the pictures took before and shrinking
// back, a camera between room pixels, and one view alone again.
TEST_F(RoomDrawing, ViewsLaidOverTheWindowTogetherShowWhatTheyShowAtTheirPortsSizeFrameAfterFrame) {
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  const Box boxes[] = {{-14, 1, -3, 12, kGreen}, {2, 2, 5, 4, kRed}, {6, 6, 9, 7, kBlue}, {20, 3, 27, 9, kGreen | kRed}};
  for (int32_t i = 0; i < 4; ++i) Place(DrawingObject(1 + i, "o", {0}, &boxes[i]), layer);
  struct Frame {
    const char* name;
    std::vector<std::array<float, 8>> views;  // port x, y, w, h; camera x, y, w, h
  };
  const Frame frames[] = {
      {"two views", {{0, 0, 64, 64, -16, 0, 16, 16}, {16, 8, 32, 40, 0.5f, 0, 8, 10}}},
      {"the second grown past what both took", {{0, 0, 64, 64, -16, 0, 16, 16}, {8, 4, 56, 56, 0, 0, 28, 28}}},
      {"the second small again", {{0, 0, 64, 64, -16, 0, 16, 16}, {16, 8, 32, 40, 0.25f, 0.75f, 8, 10}}},
      {"three views", {{0, 0, 64, 64, -16, 0, 16, 16}, {0, 0, 32, 32, 0, 0, 16, 16}, {32, 32, 32, 32, 16.5f, 0, 16, 16}}},
      {"one view", {{0, 0, 64, 64, 0, 0, 32, 32}}},
  };
  const int64_t share = GlWorkHandoff_Share();
  GlWorkHandoff_Share() = 0;  // the device told to start only where a view ends
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    std::vector<uint32_t> pictures[2];
    for (int32_t way = 0; way < 2; ++way) {
      Room_FullSizeViews() = way == 0;
      for (RoomView& v : Room()->views) v.visible = false;
      for (size_t i = 0; i < f.views.size(); ++i) {
        const std::array<float, 8>& v = f.views[i];
        View(int32_t(i), int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3]), Camera(v[4], v[5], v[6], v[7]));
      }
      const int64_t starts = GlWorkHandoff_Starts();
      Draw();
      // Each view drawn at its own pixel size goes to the device's workers as it ends, before the
      // window's draw of the pictures waits for them.
      EXPECT_EQ(GlWorkHandoff_Starts() - starts, way == 0 ? 0 : int64_t(f.views.size())) << (way == 0 ? "port size" : "own pixel size");
      for (int32_t y = 0; y < kWindow; ++y)
        for (int32_t x = 0; x < kWindow; ++x) pictures[way].push_back(Pixel(x, y));
    }
    Room_FullSizeViews() = false;
    EXPECT_EQ(pictures[1], pictures[0]);
  }
  GlWorkHandoff_Share() = share;
}

// The views at their own pixel size wait in the application surface until its texels are
// needed: laid one to one over the window they are drawn there instead, and whatever else the
// frame does with the surface (draws part of it, draws on it, clears part of it, reads it, lays it
// out at another size) finds the texels it finds with each view put into its port at once.
TEST_F(RoomDrawing, ViewsAtTheirOwnPixelSizeWaitInTheApplicationSurfaceUntilItsTexelsAreNeeded) {
  room_->viewsEnabled = true;
  RoomLayer* layer = Layer(1, 0);
  const Box boxes[] = {{-14, 1, -3, 12, kGreen}, {2, 2, 5, 4, kRed}, {6, 6, 9, 7, kBlue}};
  for (int32_t i = 0; i < 3; ++i) Place(DrawingObject(1 + i, "o", {0}, &boxes[i]), layer);
  ObjectAsset* gui = DrawingObject(4, "g", {64});
  Place(gui, layer);
  const int32_t other = Surface_Create(kWindow, kWindow, -1, 6);
  struct Case {
    const char* touch;
    std::function<void()> run;
  };
  std::vector<uint8_t> read;
  const auto app = [] { return Graphics_SurfaceApplication().id; };
  const Case cases[] = {
      {"nothing", [] {}},
      {"a part drawn", [&] { Surface_DrawPart(app(), 12, 4, 24, 30, 2, 3, 1, 1, 0xFFFFFF, 1); }},
      {"copied to a surface",
       [&] {
         Surface_PushTarget(0, other, -1);
         Surface_DrawSimple(app(), 0, 0, 1);
         Surface_PopTarget();
         Surface_DrawSimple(other, 0, 0, 0.5f);
       }},
      {"drawn on",
       [&] {
         Surface_PushTarget(0, app(), -1);
         Draw_SetColour(kBlue | kRed);
         Direct_draw_rectangle(20, 10, 40, 30, false);
         Surface_PopTarget();
       }},
      {"cleared in part",
       [&] {
         Surface_PushTarget(0, app(), -1);
         GR_SetViewport(18, 6, 10, 20);
         Draw_Clear(kGreen | kRed);
         Surface_PopTarget();
       }},
      {"read", [&] { read = Graphics::ReadTextureRegion(Graphics_SurfaceDeviceTexture(app()), 14, 6, 20, 30); }},
      {"laid at half its size", [&] { Surface_DrawStretched(app(), 0, 0, 32, 32, 0xFFFFFF, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touch);
    event_test::OnEvent() = [&](CInstance* self, CInstance* o) {
      if (self->objectIndex == 4 && Base_EventContextGet().number == 64) c.run();
      else OnDrawEvent(self);
      (void)o;
    };
    std::vector<uint32_t> window[2], surface[2];
    std::vector<uint8_t> reads[2];
    for (int32_t way = 0; way < 2; ++way) {
      Graphics_PortPicturesWait() = way == 1;
      read.clear();
      // Texels left from the frame before would look right: the surface starts magenta.
      if (Surface_Exists(app())) {
        Surface_PushTarget(0, app(), -1);
        Draw_Clear(kRed | kBlue);
        Surface_PopTarget();
      }
      View(0, 0, 0, kWindow, kWindow, Camera(-16, 0, 16, 16));
      View(1, 16, 8, 32, 40, Camera(0.5f, 0, 8, 10));
      Draw();
      // Untouched, the surface's texels are still waiting after the frame.
      if (way == 1 && std::string(c.touch) == "nothing") {
        EXPECT_EQ(Graphics_GpuTextureWaitingTarget(), Graphics_SurfaceDeviceTexture(app()));
      }
      for (int32_t y = 0; y < kWindow; ++y)
        for (int32_t x = 0; x < kWindow; ++x) window[way].push_back(Pixel(x, y));
      const std::vector<uint8_t> texels = Graphics::ReadTextureRegion(Graphics_SurfaceDeviceTexture(app()), 0, 0, kWindow, kWindow);
      for (size_t i = 0; i + 3 < texels.size(); i += 4)
        surface[way].push_back(uint32_t(texels[i]) | uint32_t(texels[i + 1]) << 8 | uint32_t(texels[i + 2]) << 16 |
                               uint32_t(texels[i + 3]) << 24);
      EXPECT_EQ(Graphics_GpuTextureWaitingTarget(), nullptr);
      reads[way] = read;
    }
    Graphics_PortPicturesWait() = true;
    EXPECT_EQ(window[1], window[0]);
    EXPECT_EQ(surface[1], surface[0]);
    EXPECT_EQ(reads[1], reads[0]);
    if (std::string(c.touch) == "nothing") {
      EXPECT_EQ(window[1][size_t(8 * kWindow + 10)], kGreenPixel);  // the first view's box, beside the second
      EXPECT_EQ(window[1][size_t(20 * kWindow + 26)], kRedPixel);   // the second view's own
    }
  }
  Surface_Free(other, true);
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// Layers are drawn from the highest depth to the lowest, and of equal depths the one made later
// first; a layer that is not visible is passed over.
TEST_F(RoomDrawing, LayersDrawFromHighestDepthAndSkipInvisibleOnes) {
  struct Case {
    const char* name;
    bool aVisible, bVisible, cVisible;
    uint32_t expected;
  };
  for (const Case& c : {Case{"all", true, true, true, kBluePixel},
                        Case{"no c", true, true, false, kRedPixel},
                        Case{"only b", false, true, false, kGreenPixel},
                        Case{"none", false, false, false, kBlackPixel}}) {
    SCOPED_TRACE(c.name);
    const Box red{0, 0, 64, 64, kRed}, green{0, 0, 64, 64, kGreen}, blue{0, 0, 64, 64, kBlue};
    RoomLayer* a = Layer(1, 100);
    RoomLayer* b = Layer(2, 100);  // made after a at the same depth: drawn before it
    RoomLayer* cl = Layer(3, 50);
    Place(DrawingObject(1, "a", {0}, &red), a);
    Place(DrawingObject(2, "b", {0}, &green), b);
    Place(DrawingObject(3, "c", {0}, &blue), cl);
    a->visible = c.aVisible, b->visible = c.bVisible, cl->visible = c.cVisible;
    Draw();
    EXPECT_EQ(Pixel(32, 32), c.expected);
    TearDown();
    SetUp();
  }
}

// An instance with a draw event draws what its event draws and not its sprite; one without draws
// its sprite; a deactivated instance stops its layer's element walk.
TEST_F(RoomDrawing, DrawEventReplacesTheDefaultSpriteDrawing) {
  std::vector<uint32_t> greenish(16 * 16, 0xFF00FF00u);
  const int32_t sprite = Sprite_AddNew();
  ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(greenish.data(), 16, 16, 1, false, false, false,
                                                  0, 0, true));
  const Box box{40, 40, 56, 56, kBlue};
  RoomLayer* layer = Layer(1, 0);
  CInstance* withEvent = Place(DrawingObject(1, "e", {0}, &box), layer, 0, 0);
  CInstance* plain = Place(DrawingObject(2, "p", {}), layer, 20, 0);
  Instance_SetSpriteIndex(withEvent, sprite);
  Instance_SetSpriteIndex(plain, sprite);
  Draw();
  EXPECT_EQ(Pixel(48, 48), kBluePixel);   // the event's drawing
  EXPECT_EQ(Pixel(8, 8), kBlackPixel);    // not its sprite
  EXPECT_EQ(Pixel(28, 8), kGreenPixel);   // the sprite of the instance without an event
}

// The draw-type events of a frame in order: pre-draw on every layer, the view's begin, draw and
// end on ordinary layers, post-draw, then the GUI pass (instances on GUI layers run draw begin,
// draw and draw end there; those on ordinary layers the three GUI events).
TEST_F(RoomDrawing, DrawEventsRunInFrameOrder) {
  const std::vector<int32_t> all = {76, 72, 0, 73, 77, 74, 64, 75};
  Place(DrawingObject(1, "o", all), Layer(1, 0));
  Place(DrawingObject(2, "g", all), Layer(2, -100, 4));
  Draw();
  EXPECT_EQ(order_, (std::vector<std::string>{"o76", "g76", "o72", "o0", "o73", "o77", "g72",
                                              "o74", "g0", "o64", "g73", "o75"}));
}

// With the room's clear-display flag the window is cleared to the window colour once: just
// before the first pre-draw event runs (what it draws stays), or before the views without one.
TEST_F(RoomDrawing, ClearDisplayClearsOnceBeforeThePreDrawEvent) {
  for (bool preDraw : {true, false}) {
    SCOPED_TRACE(preDraw);
    Graphics_DisplayGetState().appSurfaceEnabled = false;
    room_->clearDisplayBuffer = true;
    room_->showColour = false;
    ObjectAsset* o = DrawingObject(1, "o", {preDraw ? 76 : 0});
    Place(o, Layer(1, 0));
    event_test::OnEvent() = [this](CInstance* self, CInstance*) {
      OnDrawEvent(self);
      Draw_SetColour(kRed);
      Direct_draw_rectangle(0, 0, 32, 64, false);
    };
    Draw();
    EXPECT_EQ(Pixel(16, 32), kRedPixel);
    EXPECT_EQ(Pixel(48, 32), kGreyPixel);
    TearDown();
    SetUp();
  }
}

// The window shows the same frames wherever the frame is drawn: on the back buffer that keeps its
// picture, in a target of its own copied at the present, or in such a target until the room's
// clear or the application surface's automatic draw covers the window, and on the back buffer
// from there. The application surface (64 x 48, kept in shape) leaves bars above and below it;
// the pre-draw event draws under it, the post-draw event over the upper bar (and, when the
// automatic draw is off, draws the surface itself), the GUI over the lower bar; a room that does
// not clear leaves each frame's bars for the next. Between frames the back buffer of a window
// whose frame is not drawn there forgets its picture, as a swap may.
TEST_F(RoomDrawing, TheWindowShowsTheSameFramesWhereverTheFrameIsDrawn) {
  enum class FrameAt { kOnWindow, kMovedWhenCovered, kOwnTexture };
  int32_t frame = 0;
  const auto events = [&](CInstance* self, CInstance*) {
    const int32_t number = Base_EventContextGet().number;
    const float shift = static_cast<float>(frame * 6);
    Draw_SetAlpha(0.5f);
    if (number == 76) {
      Draw_SetColour(kBlue);
      Direct_draw_rectangle(0, 0, 63, 63, false);
    } else if (number == 0) {
      Draw_SetAlpha(1);
      Draw_SetColour(kRed);
      Direct_draw_rectangle(4 + shift, 10, 30 + shift, 40, false);
    } else if (number == 77) {
      if (!Graphics_GuiSettings().drawAppSurfaceAutomatically)
        Surface_DrawStretched(Graphics_SurfaceApplication().id, 0, 8, 64, 48, 0xFFFFFF, 1);
      Draw_SetColour(kGreen);
      Direct_draw_rectangle(0, 4, 63, 12, false);
    } else if (number == 64) {
      Draw_SetColour(kBlue | kGreen);
      Direct_draw_rectangle(0, 50, 63, 60, false);
    }
    Draw_SetAlpha(1);
    (void)self;
  };
  // "" when the pictures match, else how many pixels differ and the first of them.
  const auto Differences = [](const std::vector<uint32_t>& want, const std::vector<uint32_t>& got) {
    size_t count = 0, first = 0;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
      if (want[i] != got[i] && count++ == 0) first = i;
    if (count == 0) return std::string();
    const size_t pixel = first % (size_t(kWindow) * kWindow);
    char text[128];
    std::snprintf(text, sizeof text, "%zu pixels differ; first in frame %zu at (%zu, %zu): 0x%06x in place of 0x%06x",
                  count, first / (size_t(kWindow) * kWindow), pixel % kWindow, kWindow - 1 - pixel / kWindow,
                  got[first], want[first]);
    return std::string(text);
  };
  // The window after each of three frames (rows bottom-up, as the window keeps them).
  const auto frames = [&](FrameAt place, bool clear, bool automatic) {
    GR_EndFrame(false);
    // Each run makes its application surface afresh.
    ApplicationSurfaceState& app = Graphics_SurfaceApplication();
    if (Surface_Exists(app.id)) Surface_Free(app.id, true);
    app.id = kNoApplicationSurface;
    Base_RoomDrawState() = RoomDrawState{};
    Graphics_FrameOnWindowAllowed() = place == FrameAt::kOnWindow;
    Graphics_FrameMoveAllowed() = place != FrameAt::kOwnTexture;
    Graphics::RecreateFrameTarget();
    EXPECT_TRUE(GR_BeginFrame());
    Graphics::Clear(kBlackPixel, 1.0f, 0, 7);
    room_->clearDisplayBuffer = clear;
    room_->showColour = false;
    Graphics_GuiSettings().drawAppSurfaceAutomatically = automatic;
    std::vector<uint32_t> shown;
    for (frame = 0; frame < 3; ++frame) {
      Draw();
      EXPECT_TRUE(GR_EndFrame(true));
      std::vector<uint32_t> window(size_t(kWindow) * kWindow);
      Graphics::FlushBatch();
      GlDevice_BindFramebuffer(0);
      EXPECT_TRUE(GlDevice_ReadPixels(0, 0, kWindow, kWindow, window.data()));
      if (place != FrameAt::kOnWindow) {
        const float magenta[4] = {1, 0, 1, 1};
        GlDevice_Clear(1, magenta, 1.0f, 0);
      }
      Graphics::ApplyRenderTargets();
      for (uint32_t& p : window) p &= 0xFFFFFFu;
      shown.insert(shown.end(), window.begin(), window.end());
      EXPECT_TRUE(GR_BeginFrame());
    }
    return shown;
  };
  for (const bool clear : {true, false})
    for (const bool preDraw : {true, false})
      for (const bool automatic : {true, false}) {
        SCOPED_TRACE(std::string(clear ? "clearing" : "not clearing") + (preDraw ? ", pre-draw" : "") +
                     (automatic ? ", drawn automatically" : ", drawn by the post-draw event"));
        Graphics_WindowState().requestedHeight = 48;
        Graphics_DisplayGetState().keepAspectRatio = true;
        event_test::OnEvent() = events;
        Place(DrawingObject(1, "o", preDraw ? std::vector<int32_t>{76, 0, 77, 64} : std::vector<int32_t>{0, 77, 64}),
              Layer(1, 0));
        const int32_t movesBefore = Graphics_FrameMoveCount();
        const std::vector<uint32_t> want = frames(FrameAt::kOnWindow, clear, automatic);


        EXPECT_EQ(Differences(want, frames(FrameAt::kMovedWhenCovered, clear, automatic)), "");
        // Each frame moves onto the window at the room's clear or at the automatic draw.
        EXPECT_EQ(Graphics_FrameMoveCount() - movesBefore, clear || automatic ? 3 : 0);
        EXPECT_EQ(Differences(want, frames(FrameAt::kOwnTexture, clear, automatic)), "");
        GR_EndFrame(false);
        Graphics_FrameOnWindowAllowed() = true;
        Graphics_FrameMoveAllowed() = true;
        Graphics::RecreateFrameTarget();
        EXPECT_TRUE(GR_BeginFrame());
        Graphics::Clear(kBlackPixel, 1.0f, 0, 7);
        TearDown();
        SetUp();
      }
}

// A target set in a draw event and never reset is reported with the stack depth, the GUI pass
// does not run that frame, and the frame leaves no target set behind.
TEST_F(RoomDrawing, UnbalancedSurfaceStackIsReportedAndEndsTheFrame) {
  const int32_t surface = Surface_Create(8, 8, -1, 6);
  ObjectAsset* o = DrawingObject(1, "o", {0, 64});
  Place(o, Layer(1, 0));
  event_test::OnEvent() = [this, surface](CInstance* self, CInstance*) {
    OnDrawEvent(self);
    if (Base_EventContextGet().number == 0) Surface_PushTarget(0, surface, -1);
  };
  std::string error;
  try {
    Draw();
  } catch (const VxBWSException& e) {
    error = testing_io::ThrownMessage(e.Value());
  }
  EXPECT_NE(error.find("Unbalanced surface stack. You MUST use surface_reset_target() for each "
                       "set. {1}"),
            std::string::npos)
      << error;
  EXPECT_EQ(order_, (std::vector<std::string>{"o0"}));
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// While profiling, the frame's room drawing is one section and each view drawn one section
// inside it.
TEST_F(RoomDrawing, ProfilerTimesTheRoomDrawingAndEachViewInsideIt) {
  room_->viewsEnabled = true;
  View(0, 0, 0, 32, 64, Camera(0, 0, 32, 64));
  View(1, 32, 0, 32, 64, Camera(32, 0, 32, 64));
  Profiler::Init(nullptr, 0);
  Profiler::SetActive(true);
  Profiler::BeginFrame();
  Draw();
  Profiler::EndFrame();
  const Profiler& p = Profiler::Get();
  const auto child = [&p](int32_t parent, uint32_t id) {
    const uint32_t key = (uint32_t(kProfileEngine) << 28) | id;
    for (int32_t c = p.entries[size_t(parent)].firstChild; c != -1; c = p.entries[size_t(c)].nextSibling)
      if (p.entries[size_t(c)].key == key) return c;
    return -1;
  };
  const int32_t rooms = child(0, 12);
  ASSERT_NE(rooms, -1);
  const int32_t views = child(rooms, 13);
  ASSERT_NE(views, -1);
  EXPECT_EQ(p.entries[size_t(rooms)].calls, 1);
  EXPECT_EQ(p.entries[size_t(views)].calls, 2);
  Profiler::Shutdown();
  Draw();
  EXPECT_TRUE(Profiler::Get().entries.empty()) << "nothing recorded with the profiler off";
}

// display_set_gui_size or display_set_gui_maximise called in a GUI event applies to what the
// event draws next: before it the GUI is the 64-pixel application surface, after it 32 units over
// the same window (or 2 pixels a unit from the window's corner).
TEST_F(RoomDrawing, GuiSizeSetInTheGuiPassAppliesAtOnce) {
  struct Case {
    const char* name;
    double first, second;
  };
  for (const Case& c : {Case{"display_set_gui_size", 32, 32}, Case{"display_set_gui_maximise", 2, 2}}) {
    SCOPED_TRACE(c.name);
    int id = -1;
    if (!Function_Find(c.name, &id)) {
      Graphics_DisplayGuiBuiltinsRegister();
      ASSERT_TRUE(Function_Find(c.name, &id));
    }
    const char* name = nullptr;
    BuiltinRoutine set = nullptr;
    int argc = 0;
    Function_GetInfo(id, &name, &set, &argc);
    Place(DrawingObject(1, "o", {64}), Layer(1, 0));
    float cullRight = 0;
    event_test::OnEvent() = [&](CInstance*, CInstance*) {
      if (Base_EventContextGet().number != 64) return;
      Draw_SetColour(kGreen);
      Direct_draw_rectangle(0, 0, 7, 7, false);
      testing_io::Call(set, {testing_io::Num(c.first), testing_io::Num(c.second)});
      cullRight = Graphics_GetViewCullRect().right;
      Draw_SetColour(kRed);
      Direct_draw_rectangle(8, 8, 15, 15, false);
    };
    Draw();
    EXPECT_EQ(Pixel(4, 4), kGreenPixel);
    EXPECT_EQ(Pixel(12, 12), kBlackPixel);
    EXPECT_EQ(Pixel(20, 20), kRedPixel);
    EXPECT_EQ(Pixel(30, 30), kRedPixel);
    EXPECT_EQ(cullRight, 32.0f);
    Graphics_GuiResetSettings();
    TearDown();
    SetUp();
  }
}

// The GUI layers are culled against the GUI area they are drawn over: one a Draw GUI Begin event
// set with display_set_gui_size (a 128-unit GUI over the 64-pixel window), not the one the pass
// began with, which a tile at GUI x 80 lies outside of.
TEST_F(RoomDrawing, GuiLayerTilesAreCulledAgainstTheGuiAreaAGuiEventSet) {
  int id = -1;
  if (!Function_Find("display_set_gui_size", &id)) {
    Graphics_DisplayGuiBuiltinsRegister();
    ASSERT_TRUE(Function_Find("display_set_gui_size", &id));
  }
  const char* name = nullptr;
  BuiltinRoutine set = nullptr;
  int argc = 0;
  Function_GetInfo(id, &name, &set, &argc);
  std::vector<uint32_t> green(16 * 16, 0xFF00FF00u);
  const int32_t sprite = Sprite_AddNew();
  ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(green.data(), 16, 16, 1, false, false, false, 0, 0, true));
  TileElement* tile = ElementPool_TakeTile();
  tile->visible = true;
  tile->sprite = sprite;
  tile->x = 80;
  tile->width = tile->height = 16;
  RoomLayers_AddElement(Room(), Layer(2, 0, 4), tile, false);
  Place(DrawingObject(1, "o", {74}), Layer(1, 0));
  event_test::OnEvent() = [&](CInstance*, CInstance*) {
    if (Base_EventContextGet().number == 74) testing_io::Call(set, {testing_io::Num(128), testing_io::Num(128)});
  };
  Draw();
  EXPECT_EQ(Pixel(44, 4), kGreenPixel);
  EXPECT_EQ(Pixel(36, 4), kBlackPixel);
  Graphics_GuiResetSettings();
}

// The GUI pass leaves the window-to-GUI transform the mouse conversions use: a 32-unit GUI over
// the 64-pixel window halves window positions.
TEST_F(RoomDrawing, GuiPassKeepsTheWindowToGuiTransform) {
  Graphics_GuiSettings().width = 32;
  Graphics_GuiSettings().height = 32;
  Draw();
  float gx = 0, gy = 0;
  Graphics_GuiWindowToGui(20, 6, &gx, &gy);
  EXPECT_EQ(gx, 10.0f);
  EXPECT_EQ(gy, 3.0f);
}

}  // namespace bw::room_drawing_test
