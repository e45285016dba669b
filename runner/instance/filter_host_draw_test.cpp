// Filters drawn around a layer on a real device: the layer's begin and end calls as room drawing
// makes them, into an application surface whose pixels are read back; and the pool of temporary
// surfaces the filters draw through.

#include "runner/draw/filter_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/draw_ahead.h"
#include "runner/draw/effects.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/draw/surface_drawing.h"
#include "platform/gl_no_raster.h"
#include "runner/graphics/frame_no_raster.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_area.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"

namespace bw::filter_host_draw_test {

constexpr int32_t kSize = 64;

const char kVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "in vec2 in_TextureCoord;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = in_TextureCoord;\n"
    "  gl_Position = vec4(in_Position, 1.0) * bw_Matrices[4];\n"
    "}\n";
// Tints what it reads; an inverting switch turns the tinted colour over (within its alpha).
const char kTintPixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "uniform vec4 g_TintCol;\n"
    "uniform int g_Invert;\n"
    "in vec2 v_uv;\n"
    "out vec4 o;\n"
    "void main() {\n"
    "  vec4 c = texture(bw_BaseTexture, v_uv);\n"
    "  c.rgb *= g_TintCol.rgb;\n"
    "  if (g_Invert != 0) c.rgb = vec3(c.a) - c.rgb;\n"
    "  o = c;\n"
    "}\n";

const char kTintInfo[] = R"({
  "name": "_filter_tint", "type": "filter",
  "parameters": [
    {"name": "g_TintCol", "type": "float", "elements": 4, "default": [1, 0.5, 0.25, 1]},
    {"name": "g_Invert", "type": "bool", "elements": 1, "default": false}
  ]})";

class FilterDraw : public code_test::CodeTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() {
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    Surface_FreeAll();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    CodeTest::SetUp();
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
    auto shader = std::make_unique<ShaderAsset>();
    shader->name = "_filter_tint_shader";
    shader->vertexText = kVertex;
    shader->pixelText = kTintPixel;
    ASSERT_TRUE(Shader_InitBuiltinUniforms(shader.get()));
    Draw_ShaderAssets().push_back(std::move(shader));
    EffectDescription d;
    EffectDescription_ParseInfo(&d, kTintInfo, "_filter_tint");
    EffectsManager::AddDescription("_filter_tint", std::move(d));
    savedRoom_ = g_currentRoom;
    fx_ = EffectsManager::CreateInstance("_filter_tint");
    ASSERT_NE(fx_, nullptr);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    application_ = Surface_Create(kSize, kSize, -1, 6);
    ASSERT_GE(application_, 0);
    ASSERT_TRUE(Surface_PushTarget(0, application_, -1));
    Graphics::Clear(0xFFFF0000u, 1.0f, 0, 7);  // opaque blue
  }
  void TearDown() override {
    g_currentRoom = savedRoom_;
    RoomLayers_DestroyAll(&room_);
    while (Graphics_SurfaceStackDepth() > 0) Surface_PopTarget();
    GR_EndFrame(false);
    Surface_FreeAll();
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
    CodeTest::TearDown();
  }

  void SetSingleLayer(bool on) {
    const uint8_t flag = on ? 1 : 0;
    fx_->SetParameterFromData("bwAffectsSingleLayerOnly", EffectParameterInfo::kBool, 1, &flag);
  }
  // The layer's begin or end as room drawing calls it in the Draw event.
  void Call(const char* method) {
    if (layer_ == nullptr) {
      layer_ = Layers_RoomLayersAddForTests(&room_, 7, "Tinted", 0);
      RValue effect = Object(fx_);
      layer_->SetEffect(effect);
    }
    if (std::string(method) == "layer_begin") {
      Draw_EffectsDrawLayerBegin(layer_, drawEvent_);
    } else {
      Draw_EffectsDrawLayerEnd(layer_, drawEvent_);
    }
  }
  // An opaque white square over room pixels [x0, x1) x [y0, y1).
  static void WhiteSquare(float x0, float y0, float x1, float y1) {
    struct V {
      float x, y, z;
      uint32_t colour;
    };
    auto* v = static_cast<V*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    const float xs[6] = {x0, x1, x1, x0, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
    for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0, 0xFFFFFFFFu};
    Graphics::FlushBatch();
  }
  // The application surface's pixel (0xAABBGGRR) from its top-left.
  uint32_t Pixel(int32_t x, int32_t y) {
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    if (!Graphics_SurfaceReadPixels(application_, false, pixels.data(), static_cast<int32_t>(pixels.size())))
      return 0xdeadbeefu;
    const uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  static bool Near(uint32_t got, uint32_t want) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
      if (a - b > 2 || b - a > 2) return false;
    }
    return true;
  }

  EffectInstance* fx_ = nullptr;
  int32_t application_ = -1;
  CRoom room_;
  CRoom* savedRoom_ = nullptr;
  RoomLayer* layer_ = nullptr;
  int32_t drawEvent_ = 0;
};

constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kTintedWhite = 0xFF4080FFu;  // (255, 128, 64)

TEST_F(FilterDraw, ASingleLayerFilterTintsOnlyWhatTheLayerDrew) {
  SetSingleLayer(true);
  Call("layer_begin");
  ASSERT_NE(static_cast<FilterHost*>(fx_->host)->tempSurface, -1);
  EXPECT_EQ(Surface_GetTarget(), static_cast<FilterHost*>(fx_->host)->tempSurface);
  WhiteSquare(0, 0, 32, 32);  // the layer's drawing: the top-left quarter
  Call("layer_end");
  EXPECT_EQ(Surface_GetTarget(), application_);
  EXPECT_EQ(static_cast<FilterHost*>(fx_->host)->tempSurface, -1);
  EXPECT_PRED2(Near, Pixel(8, 8), kTintedWhite);
  EXPECT_PRED2(Near, Pixel(40, 8), kBlue);
  EXPECT_PRED2(Near, Pixel(8, 40), kBlue);
  EXPECT_PRED2(Near, Pixel(56, 56), kBlue);
}

// The layer drawn through the filter's own surface keeps the culling rectangle of the view it
// is drawn in, as it keeps the view's matrices: its tiles and tiled backgrounds are culled where
// the view looks, not over the surface's own rectangle.
TEST_F(FilterDraw, ASingleLayerFilterKeepsTheViewsCullingRectangle) {
  GR_SetViewArea(500, 300, 32, 32, 0);
  const ViewCullRectangle view = Graphics_GetViewCullRect();
  SetSingleLayer(true);
  Call("layer_begin");
  ASSERT_EQ(Surface_GetTarget(), static_cast<FilterHost*>(fx_->host)->tempSurface);
  EXPECT_EQ(Graphics_GetViewCullRect().left, view.left);
  EXPECT_EQ(Graphics_GetViewCullRect().bottom, view.bottom);
  Call("layer_end");
  EXPECT_EQ(Graphics_GetViewCullRect().left, view.left);
  EXPECT_EQ(Graphics_GetViewCullRect().bottom, view.bottom);
}

TEST_F(FilterDraw, AWholeTargetFilterRunsOverEverythingDrawnSoFar) {
  WhiteSquare(0, 0, 64, 32);  // drawn before the layer: the top half
  SetSingleLayer(false);
  Call("layer_begin");
  EXPECT_EQ(Surface_GetTarget(), application_) << "begin does nothing for a whole-target filter";
  WhiteSquare(0, 32, 32, 64);  // the layer: the bottom-left quarter
  RValue on;
  on.flags = 0;
  Value_InitInt32(&on, 1);
  ASSERT_TRUE(FX_SetParameter(fx_, "g_Invert", &on));
  Call("layer_end");
  EXPECT_EQ(Surface_GetTarget(), application_);
  // Tinted then turned over: white becomes (0, 128, 191), blue becomes (255, 255, 191).
  EXPECT_PRED2(Near, Pixel(8, 8), 0xFFBF8000u);
  EXPECT_PRED2(Near, Pixel(8, 56), 0xFFBF8000u);
  EXPECT_PRED2(Near, Pixel(56, 56), 0xFFBFFFFFu);
}

TEST_F(FilterDraw, OutsideTheDrawEventTheLayerCallsDoNothing) {
  SetSingleLayer(true);
  const int32_t surfaces = Graphics_SurfaceCount();
  // The GUI draw event, and the host's methods called from a step.
  drawEvent_ = 64;
  Call("layer_begin");
  WhiteSquare(0, 0, 16, 16);
  Call("layer_end");
  RValue id;
  id.flags = 0;
  Value_InitInt32(&id, 7);
  {
    EventContextScope step;
    Base_EventContextSet({3, 0, -1});
    FX_CallHostMethod(fx_->host, "layer_begin", 1, &id);
    FX_CallHostMethod(fx_->host, "layer_end", 1, &id);
  }
  EXPECT_EQ(Graphics_SurfaceCount(), surfaces);
  EXPECT_PRED2(Near, Pixel(8, 8), 0xFFFFFFFFu);
  // A layer whose effect is disabled is drawn as it is.
  drawEvent_ = 0;
  layer_->effectEnabled = false;
  Call("layer_begin");
  WhiteSquare(48, 48, 64, 64);
  Call("layer_end");
  EXPECT_PRED2(Near, Pixel(56, 56), 0xFFFFFFFFu);
  EXPECT_EQ(Graphics_SurfaceCount(), surfaces);
  layer_->effectEnabled = true;
  // Drawing straight to the frame (no surface target): the end call leaves it alone.
  Surface_PopTarget();
  SetSingleLayer(false);
  Call("layer_end");
  EXPECT_EQ(Graphics_SurfaceCount(), surfaces);
}

TEST_F(FilterDraw, LayersOfOneFrameShareAPooledSurfaceThatExpiresWhenIdle) {
  g_currentRoom = &room_;
  SetSingleLayer(true);
  auto* host = static_cast<FilterHost*>(fx_->host);
  Call("layer_begin");
  const int32_t first = host->tempSurface;
  Call("layer_end");
  Call("layer_begin");
  EXPECT_EQ(host->tempSurface, first) << "the second layer takes the surface the first gave back";
  Call("layer_end");
  EffectsManager::Step(nullptr);
  Call("layer_begin");
  EXPECT_EQ(host->tempSurface, first) << "and so does the next frame";
  Call("layer_end");

  // Taken twice at once, or at another size: surfaces of their own.
  const int32_t a = EffectsManager::AcquireTempSurface(kSize, kSize);
  const int32_t b = EffectsManager::AcquireTempSurface(kSize, kSize);
  const int32_t c = EffectsManager::AcquireTempSurface(16, 8);
  EXPECT_EQ(a, first);
  EXPECT_NE(b, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(Surface_GetWidth(c), 16);
  for (int32_t id : {a, b, c}) EffectsManager::ReleaseTempSurface(id);
  EffectsManager::Step(nullptr);
  EffectsManager::Step(nullptr);
  EXPECT_TRUE(Surface_Exists(a) && Surface_Exists(b) && Surface_Exists(c));
  EffectsManager::Step(nullptr);  // the third step after the release
  EXPECT_FALSE(Surface_Exists(a) || Surface_Exists(b) || Surface_Exists(c));
  EXPECT_NE(EffectsManager::AcquireTempSurface(kSize, kSize), a);
  // Without a room the frame does not count.
  g_currentRoom = nullptr;
  const int32_t frame = EffectsManager::FrameCounter();
  EffectsManager::Step(nullptr);
  EXPECT_EQ(EffectsManager::FrameCounter(), frame);
}

TEST_F(FilterDraw, RoomEndFreesTheHostsSurfaceAndCleanupOnlyForgetsIt) {
  auto* host = static_cast<FilterHost*>(fx_->host);
  host->tempSurface = Surface_Create(8, 8, -1, 6);
  const int32_t kept = host->tempSurface;
  FX_CallHostMethod(host, "cleanup", 0, nullptr);
  EXPECT_EQ(host->tempSurface, -1);
  EXPECT_TRUE(Surface_Exists(kept));
  host->tempSurface = kept;
  FX_CallHostMethod(host, "room_end", 0, nullptr);
  EXPECT_EQ(host->tempSurface, -1);
  EXPECT_FALSE(Surface_Exists(kept));
}

TEST_F(FilterDraw, StepsStartTheFiltersClock) {
  auto* host = static_cast<FilterHost*>(fx_->host);
  EXPECT_EQ(host->startTime, -1);
  FX_CallHostMethod(host, "step", 0, nullptr);
  EXPECT_NE(host->startTime, -1);
  EXPECT_EQ(host->elapsed, 0);
  host->startTime -= 3000000;
  FX_CallHostMethod(host, "step", 0, nullptr);
  EXPECT_GE(host->ElapsedSeconds(), 3.0);
  EXPECT_LT(host->ElapsedSeconds(), 60.0);
}

namespace bw::filter_host_draw_test {

// Reads its sampler parameter's sprite at the centre (its size uniforms must be the sprite's)
// and the target's alpha.
const char kSamplerPixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "uniform sampler2D g_Pattern;\n"
    "uniform vec2 g_PatternDimensions;\n"
    "uniform vec2 g_PatternTexelSize;\n"
    "uniform float g_Scale;\n"
    "in vec2 v_uv;\n"
    "out vec4 o;\n"
    "void main() {\n"
    "  vec4 c = texture(g_Pattern, vec2(0.5));\n"
    "  bool sized = g_PatternDimensions == vec2(4.0, 2.0) && g_PatternTexelSize == vec2(0.25, 0.5);\n"
    "  o = vec4(c.rgb * g_Scale * (sized ? 1.0 : 0.5), texture(bw_BaseTexture, v_uv).a);\n"
    "}\n";

TEST_F(FilterDraw, SamplerParametersBindTheirSpritesFirstFrame) {
  auto shader = std::make_unique<ShaderAsset>();
  shader->name = "_filter_pattern_shader";
  shader->vertexText = kVertex;
  shader->pixelText = kSamplerPixel;
  ASSERT_TRUE(Shader_InitBuiltinUniforms(shader.get()));
  Draw_ShaderAssets().push_back(std::move(shader));
  EffectDescription d;
  EffectDescription_ParseInfo(&d, R"({"type": "filter", "parameters": [
      {"name": "g_Pattern", "type": "sampler", "elements": 1},
      {"name": "g_Scale", "type": "float", "elements": 1, "default": 1}]})", "_filter_pattern");
  EffectsManager::AddDescription("_filter_pattern", std::move(d));
  fx_ = EffectsManager::CreateInstance("_filter_pattern");
  ASSERT_NE(fx_, nullptr);

  const int32_t sprite = Sprite_AddNew();
  const std::vector<uint32_t> green(8, 0xFF00FF00u);
  ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(green.data(), 4, 2, 1, false, false, false, 0, 0, false));
  RValue index;
  index.flags = 0;
  Value_InitInt32(&index, sprite);
  ASSERT_TRUE(FX_SetParameter(fx_, "g_Pattern", &index));
  ASSERT_EQ(Surface_GetTarget(), application_);
  SetSingleLayer(false);
  Call("layer_begin");
  Call("layer_end");
  EXPECT_PRED2(Near, Pixel(20, 20), 0xFF00FF00u);

  // A value naming no sprite binds nothing; the filter still runs and the target stays.
  Value_InitInt32(&index, 9999);
  FX_SetParameter(fx_, "g_Pattern", &index);
  Call("layer_begin");
  Call("layer_end");
  EXPECT_EQ(Surface_GetTarget(), application_);
  Sprite_Delete(sprite);
}

}  // namespace bw::filter_host_draw_test

namespace bw::filter_host_draw_test {

TEST_F(FilterDraw, InARoomWithViewsAFilterStaysInsideTheCurrentViewPort) {
  g_currentRoom = &room_;
  room_.viewsEnabled = true;
  room_.views[0].xport = 0;
  room_.views[0].yport = 0;
  room_.views[0].wport = 32;
  room_.views[0].hport = kSize;
  g_gameVars.viewCurrent = 0;
  WhiteSquare(0, 0, kSize, kSize);
  SetSingleLayer(false);
  Call("layer_begin");
  Call("layer_end");
  EXPECT_PRED2(Near, Pixel(8, 8), kTintedWhite);
  EXPECT_PRED2(Near, Pixel(56, 8), 0xFFFFFFFFu);
}

}  // namespace bw::filter_host_draw_test

// In a run that drops the frame's drawing, a filter over the frame draws through its temporary
// surface on the way back to the frame only: that drawing is dropped with the frame's, and the
// surface is refused to a reader while it stands in. Over a surface of the game's own, the
// filter draws as in any run.
TEST_F(FilterDraw, InARunThatDropsTheFrameAFilterOverTheFrameDropsItsOwnSurfaceToo) {
  struct Case {
    const char* what;
    bool single, overTheFrame;
  } const cases[] = {{"a single-layer filter over the frame", true, true},
                     {"a whole-target filter over the frame", false, true},
                     {"a single-layer filter over a surface of the game's", true, false},
                     {"a whole-target filter over a surface of the game's", false, false}};
  auto* host = static_cast<FilterHost*>(fx_->host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface_PopTarget();
    // The target stands for the frame as the application surface does.
    Graphics_FrameNoRasterSetStandIn(application_, c.overTheFrame);
    GlNoRaster_SetEnabled(true);
    ASSERT_TRUE(Surface_PushTarget(0, application_, -1));
    Graphics::Clear(0xFFFF0000u, 1.0f, 0, 7);
    const GlNoRasterCounts before = GlNoRaster_Counts();
    SetSingleLayer(c.single);
    Call("layer_begin");
    if (c.single) {
      // The layer's own surface is what is drawn into now.
      ASSERT_NE(host->tempSurface, -1);
      EXPECT_EQ(GlNoRaster_Dropping(), c.overTheFrame);
      std::vector<uint8_t> pixels(kSize * kSize * 4);
      EXPECT_EQ(Graphics_SurfaceReadPixels(host->tempSurface, false, pixels.data(), static_cast<int32_t>(pixels.size())),
                !c.overTheFrame);
    }
    WhiteSquare(0, 0, 32, 32);
    const int32_t used = host->tempSurface;
    Call("layer_end");
    const GlNoRasterCounts after = GlNoRaster_Counts();
    // Over the frame every draw is dropped: the layer's square (into the filter's surface, or
    // onto the frame under a whole-target filter), and the filter's pass (onto the frame, or
    // into the copy of the frame a whole-target filter makes, which becomes the frame's);
    // over the game's surface, none.
    EXPECT_EQ(after.draws - before.draws, c.overTheFrame ? 2 : 0);
    // Given back, the surface is the game's to draw again.
    if (used != -1) {
      EXPECT_FALSE(Graphics_FrameNoRasterIsFrame(Graphics_SurfaceDeviceTexture(used)));
    }
    GlNoRaster_SetEnabled(false);
    Graphics_FrameNoRasterSetStandIn(application_, false);
    if (!c.overTheFrame) {
      EXPECT_PRED2(Near, Pixel(8, 8), kTintedWhite);
    }
  }
}

}  // namespace bw::filter_host_draw_test

namespace bw::filter_host_draw_test {

// A whole-target filter whose pass drew every pixel of the target leaves the target the copy's
// storage, where drawing the copy back would be a second pass over it for the same pixels; the
// target's old storage goes to the copy, free for the next filter. What draws the target next
// (the frame's present, another layer) samples the filtered pixels. A view port over part of the
// target keeps the copy drawn back, outside the port the target's own pixels. Tinted white is
// (255, 128, 64), tinted blue (0, 0, 64).
TEST_F(FilterDraw, AWholeTargetFilterOverTheWholeTargetHandsItTheCopysStorage) {
  struct Case {
    const char* what;
    bool views;
    int32_t portWidth;
    bool traded;
  } const cases[] = {{"a room without views", false, 0, true},
                     {"a view port over the whole target", true, kSize, true},
                     {"a view port over the left half", true, kSize / 2, false}};
  const int32_t reader = Surface_Create(kSize, kSize, -1, 6);
  ASSERT_GE(reader, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_currentRoom = &room_;
    room_.viewsEnabled = c.views;
    room_.views[0].xport = 0;
    room_.views[0].yport = 0;
    room_.views[0].wport = c.portWidth;
    room_.views[0].hport = kSize;
    g_gameVars.viewCurrent = 0;
    Graphics::Clear(kBlue, 1.0f, 0, 7);
    WhiteSquare(0, 0, kSize, kSize / 2);  // the top half
    const uint32_t before = Graphics_SurfaceDeviceTexture(application_)->resources->texture;
    SetSingleLayer(false);
    Call("layer_begin");
    Call("layer_end");
    ASSERT_EQ(Surface_GetTarget(), application_);
    // The copy the filter drew into, given back to the pool.
    const int32_t copy = EffectsManager::AcquireTempSurface(kSize, kSize);
    EffectsManager::ReleaseTempSurface(copy);
    const uint32_t after = Graphics_SurfaceDeviceTexture(application_)->resources->texture;
    EXPECT_EQ(after != before, c.traded);
    EXPECT_EQ(Graphics_SurfaceDeviceTexture(copy)->resources->texture == before, c.traded);
    constexpr uint32_t kTintedBlue = 0xFF400000u;
    const bool wholeFiltered = c.traded;
    EXPECT_PRED2(Near, Pixel(8, 8), kTintedWhite);
    EXPECT_PRED2(Near, Pixel(8, 56), kTintedBlue);
    EXPECT_PRED2(Near, Pixel(56, 8), wholeFiltered ? kTintedWhite : 0xFFFFFFFFu);
    EXPECT_PRED2(Near, Pixel(56, 56), wholeFiltered ? kTintedBlue : kBlue);
    // Drawn onto another surface, the target shows the filtered pixels.
    ASSERT_TRUE(Surface_PushTarget(0, reader, -1));
    Graphics::Clear(0, 1.0f, 0, 7);
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    for (const int32_t m : {kMatrixWorld, kMatrixView, kMatrixProjection}) Graphics::SetMatrix(m, &identity);
    Surface_Draw(application_, -1, 1, 2.0f / kSize, -2.0f / kSize, 0, 0xFFFFFF, 1);
    Graphics::FlushBatch();
    Surface_PopTarget();
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    ASSERT_TRUE(Graphics_SurfaceReadPixels(reader, false, pixels.data(), static_cast<int32_t>(pixels.size())));
    const uint8_t* p = &pixels[(8 * kSize + 8) * 4];
    EXPECT_PRED2(Near, p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24, kTintedWhite);
  }
}

// A frame's wait draws each described filter's pass ahead (draw_ahead.h), so that the frame that
// first shows the filter makes none of its code: drawn in the kind the filter's own pass over the
// application surface then draws in (no device program of another kind made for the pass), once,
// only in a wait with time enough and with no shader selected, and leaving the frame's target and
// pixels as they were.
TEST_F(FilterDraw, AWaitDrawsTheFiltersPassAheadInTheKindItsOwnPassDrawsIn) {
  // Sides that are not powers of two, where the back buffer's are: the pass is drawn in the
  // application surface's kind.
  const ApplicationSurfaceState savedApplication = Graphics_SurfaceApplication();
  const int32_t application = Surface_Create(48, 32, -1, 6);
  ASSERT_GE(application, 0);
  Graphics_SurfaceApplication().id = application;
  Graphics_SurfaceApplication().trackedWidth = 48, Graphics_SurfaceApplication().trackedHeight = 32;
  ASSERT_TRUE(Surface_PushTarget(0, application, -1));
  Graphics::Clear(kBlue, 1.0f, 0, 7);
  EffectDescription broken;
  broken.kind = EffectDescription::kFilter;
  broken.targetName = "_filter_broken_shader";
  auto shader = std::make_unique<ShaderAsset>();
  shader->name = broken.targetName;
  shader->vertexText = kVertex;
  shader->pixelText = "#version 330 core\nvoid main() { no such thing; }\n";
  Draw_ShaderAssets().push_back(std::move(shader));
  EffectsManager::AddDescription("_filter_broken", broken);
  Draw_AheadReset();

  EXPECT_EQ(Draw_AheadInWait(5000), 5000) << "a wait too short for the code";
  Shader_SetPending(Shader_Get(Shader_FindByName("_filter_tint_shader")));
  EXPECT_EQ(Draw_AheadInWait(100000), 100000) << "a shader of the game's selected";
  Shader_SetPending(nullptr);
  EXPECT_TRUE(Draw_AheadDrawn().empty());
  const int64_t left = Draw_AheadInWait(100000);
  EXPECT_LT(left, 100000);
  EXPECT_GE(left, 0);
  EXPECT_EQ(Draw_AheadDrawn(), std::vector<std::string>{"_filter_tint_shader pass surface 3x2"});
  EXPECT_EQ(Draw_AheadInWait(100000), 100000) << "drawn once; the shader that does not compile is left out";
  EXPECT_EQ(Surface_GetTarget(), application);
  EXPECT_EQ(Draw_ShaderPending(), nullptr);

  const ShaderAsset* tint = Shader_Get(Shader_FindByName("_filter_tint_shader"));
  CompiledShader* compiled = Graphics_ShaderCompiled(tint->compiledIndex);
  ASSERT_NE(compiled, nullptr);
  const std::bitset<256> ahead = compiled->drawnKinds;
  EXPECT_EQ(ahead.count(), 1u);
  SetSingleLayer(false);
  Call("layer_end");
  EXPECT_EQ(compiled->drawnKinds, ahead) << "the filter's pass drew in the kind drawn ahead";
  EXPECT_TRUE(compiled->kindPrograms.empty()) << "and needed no device program of another kind";
  // The blue the frame had, tinted by the pass: the draw ahead left it as it was.
  std::vector<uint8_t> pixels(48 * 32 * 4);
  ASSERT_TRUE(Graphics_SurfaceReadPixels(application, false, pixels.data(), static_cast<int32_t>(pixels.size())));
  const uint8_t* p = &pixels[(16 * 48 + 24) * 4];
  EXPECT_PRED2(Near, p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24, 0xFF400000u);

  Surface_PopTarget();
  Surface_Free(application, true);
  Graphics_SurfaceApplication() = savedApplication;
  Draw_AheadReset();
  auto& assets = Draw_ShaderAssets();
  assets.erase(std::remove_if(assets.begin(), assets.end(), [](const auto& a) { return a->name == "_filter_broken_shader"; }),
               assets.end());
}

}  // namespace bw::filter_host_draw_test
