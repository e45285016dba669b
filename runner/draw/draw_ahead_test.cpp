// Drawing ahead on a real context: every set of states is drawn once, the game's shaders compiled
// for it as a first use would, and the frame the steps run in is left as it was.

#include "runner/draw/draw_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "platform/sdl_window.h"
#include "runner/base/frame_timing.h"
#include "runner/base/room.h"
#include "runner/base/room_change.h"
#include "runner/base/room_draw_state.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shader_draw_program.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"
#include "tests/fixtures/runner/draw/shader_test_support.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw::draw_ahead_test {

constexpr int32_t kSize = 32;

const char kPixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "uniform sampler2D u_second;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() { o = v_Colour * texture(bw_BaseTexture, vec2(0.5)) * texture(u_second, vec2(0.5)); }\n";

const char kOneTexturePixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() { o = v_Colour * texture(bw_BaseTexture, vec2(0.5)); }\n";

// A shader with a switch: its program for each value draws only that value's colour.
const char kSwitchedPixel[] =
    "#version 330 core\n"
    "#pragma bw_switches Mode\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "uniform int Mode;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() {\n"
    "  vec4 c = texture(bw_BaseTexture, vec2(0.5)) * v_Colour;\n"
    "  if (Mode == 1) c.rgb *= vec3(1.0, 0.0, 0.0);\n"
    "  if (Mode == 2) c.rgb *= vec3(0.0, 0.0, 1.0);\n"
    "  o = c;\n"
    "}\n";

// A shader with a switch that samples a second stage (a palette), which the game sets up for some
// draws only: the others sample the default texture there.
const char kSwitchedTwoStagePixel[] =
    "#version 330 core\n"
    "#pragma bw_switches Mode\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "uniform sampler2D u_palette;\n"
    "uniform int Mode;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() {\n"
    "  vec4 c = texture(bw_BaseTexture, vec2(0.5)) * texture(u_palette, vec2(0.5)) * v_Colour;\n"
    "  if (Mode == 1) c.rgb *= vec3(1.0, 0.0, 0.0);\n"
    "  o = c;\n"
    "}\n";

// Ends the frame, forgets every program and the draw-ahead's list, and begins a black frame: each
// shader is compiled again at its first use, as in a game just started.
void StartAgainWithNoProgram() {
  GR_EndFrame(false);
  Graphics_ShadersClear();
  for (auto& asset : Draw_ShaderAssets()) {
    asset->compiledIndex = -1;
    asset->compileOnFirstUse = true;
    asset->errorText.clear();
  }
  Draw_AheadReset();
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
}

// Adds a shader to the game data's list as its shaders come: compiled at their first use.
ShaderAsset* AddShader(int32_t index, const char* name, const char* pixelText) {
  auto asset = std::make_unique<ShaderAsset>();
  asset->index = index;
  asset->name = name;
  asset->vertexText = shader_test_support::kColourVertex;
  asset->pixelText = pixelText;
  asset->compileOnFirstUse = true;
  ShaderAsset* added = asset.get();
  Draw_ShaderAssets().push_back(std::move(asset));
  return added;
}

// A frame's draw of a switched shader over the whole target, blended, its "Mode" switch at MODE,
// from BASE with OTHER on the second stage (null: none set up, the default texture); the centre's
// pixel.
uint32_t DrawWithMode(ShaderAsset* shader, int32_t mode, GPUTexture* base, GPUTexture* other) {
  Shader_SetPending(shader);
  Shader_Commit();
  const double value = mode;
  Graphics::Shader_SetUniformI(Graphics::Shader_GetUniformIndex(shader, "Mode"), 1, &value);
  Graphics::SetTexture(1, other);
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
  GR_SetBlendMode(0);
  auto* v = static_cast<Graphics::TexturedVertex*>(Graphics::AllocVerts(4, base, Graphics::kFormatTextured, 6));
  const float corners[6][2] = {{0, 0}, {kSize, 0}, {0, kSize}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
  for (int32_t i = 0; i < 6; ++i) v[i] = {corners[i][0] / kSize, corners[i][1] / kSize, 0xffffffffu, corners[i][0], corners[i][1], 0};
  Graphics::FlushBatch();
  Graphics::SetTexture(1, nullptr);
  Shader_SetPending(nullptr);
  Shader_Commit();
  return device_test_support::BackBufferPixel(kSize / 2, kSize / 2);
}

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

class DrawAhead : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() {
    Draw_AheadReset();
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    Draw_ShaderAssets().clear();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    Draw_AheadReset();
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    Draw_ShaderAssets().clear();
    AddShader(0, "shTwoTextures", kPixel);
    AddShader(1, "shBroken", "#version 330 core\nvoid main() { no such thing; }\n");
    AddShader(2, "shOneTexture", kOneTexturePixel);
    Base_DrawFrameCounter() = 30;  // past start-up's first screens
    // The tests count the sets a step: none follows another in its step unless a test says so
    // (the shader cache makes most of them quick here).
    Draw_AheadCheapSetMicros() = 0;
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
  void TearDown() override {
    GR_EndFrame(false);
    Draw_AheadCheapSetMicros() = cheapSet_;
  }
  const int64_t cheapSet_ = Draw_AheadCheapSetMicros();

  // Steps, a frame each, until nothing is left to draw, bounded well past the list's length;
  // `onWindow` also takes the back buffer's step after each.
  static int32_t StepAll(bool onWindow = false) {
    int32_t steps = 0;
    for (int32_t frame = 0; frame < 1000; ++frame, ++Base_DrawFrameCounter()) {
      const bool waited = Draw_AheadStepWaiting();  // before the frame's views
      const bool drawn = Draw_AheadStep();
      const bool drawnOnWindow = onWindow && Draw_AheadStepOnWindow();
      if (!waited && !drawn && !drawnOnWindow) break;
      steps += int32_t{waited} + int32_t{drawn} + int32_t{drawnOnWindow};
    }
    return steps;
  }
  // The built-in programs' sets on TARGET with each blending, textured from each kind of size.
  static void BuiltInSets(const std::string& target, std::vector<std::string>* sets) {
    for (const char* blend : {" normal", " add", " subtract", " opaque"}) {
      sets->push_back("untextured" + std::string(blend) + target);
      sets->push_back("textured" + std::string(blend) + target + " default");
      for (const char* size : {"2x2", "2x3", "3x2", "3x3"}) sets->push_back("textured" + std::string(blend) + target + " " + size);
    }
  }
  static void Rect(float x0, float y0, float x1, float y1, uint32_t colour) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
    v[3] = {x1, y0, 0, colour}, v[4] = {x1, y1, 0, colour}, v[5] = {x0, y1, 0, colour};
  }
};

TEST_F(DrawAhead, EverySetIsDrawnOnceOneAStepWithTheShadersCompiledAsAtTheirFirstUse) {
  const int32_t steps = StepAll();
  EXPECT_EQ(steps, static_cast<int32_t>(Draw_AheadDrawn().size())) << "one set a step";
  const char* sizes[] = {"2x2", "2x3", "3x2", "3x3"};
  std::vector<std::string> expected;
  for (const char* target : {" depth", " plain"}) {
    BuiltInSets(target, &expected);
    // The textured program laying a surface over the frame.
    for (const char* blend : {" normal", " opaque"})
      for (const char* size : sizes) expected.push_back("textured" + std::string(blend) + target + " surface " + size);
  }
  expected.push_back("partial clear colour+depth+stencil depth");
  expected.push_back("partial clear colour+depth depth");
  for (const char* blend : {" normal", " opaque"}) {
    expected.push_back("untextured" + std::string(blend) + " ordered");
    expected.push_back("textured" + std::string(blend) + " ordered default");
    for (const char* size : sizes) expected.push_back("textured" + std::string(blend) + " ordered " + size);
  }
  // Each shader from a texture of each kind and from a surface's of each kind.
  for (const char* base : {"", "surface "})
    for (const char* size : sizes)
      for (const char* target : {" plain ", " depth "}) {
        for (const char* other : sizes)
          expected.push_back(std::string("shTwoTextures normal") + target + base + size + "+" + other);
        expected.push_back(std::string("shOneTexture normal") + target + base + size);
      }
  std::vector<std::string> drawn = Draw_AheadDrawn();
  std::sort(drawn.begin(), drawn.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(drawn, expected);
  // The back buffer's sets wait for a frame drawn there.
  EXPECT_EQ(Draw_AheadLeft(), 30);
  EXPECT_FALSE(Draw_AheadStep()) << "nothing is drawn twice";

  for (const int32_t i : {0, 2}) {
    const ShaderAsset* good = Draw_ShaderAssets()[i].get();
    EXPECT_FALSE(good->compileOnFirstUse) << good->name;
    EXPECT_GE(good->compiledIndex, 0) << good->name << " is compiled ahead of the game's first use";
  }
  // The shader that does not compile is left out; its first use still has its error to report.
  const ShaderAsset* broken = Draw_ShaderAssets()[1].get();
  EXPECT_FALSE(broken->errorText.empty());
  EXPECT_LT(broken->compiledIndex, 0);
}

// A set whose code the device had made already (for another set, or for play) takes a fraction
// of a millisecond: the step draws the next one too, so that the frames before a continued game
// go to the sets that make code. The list drawn again after a fresh start is all such sets.
TEST_F(DrawAhead, SetsTheDeviceHadMadeAreFollowedByTheNextInTheSameStep) {
  const int32_t first = StepAll();
  const std::vector<std::string> sets = Draw_AheadDrawn();
  ASSERT_EQ(first, static_cast<int32_t>(sets.size()));
  Draw_AheadReset();
  Draw_AheadCheapSetMicros() = cheapSet_;
  const int32_t again = StepAll();
  EXPECT_EQ(Draw_AheadDrawn(), sets) << "the same sets, in the same order";
  EXPECT_LT(again, first / 2) << "several sets a step";
}

TEST_F(DrawAhead, TheFrameItRunsInKeepsItsTargetStatesViewportAndPixels) {
  // A frame part drawn, with its own blend, viewport and stage texture.
  Rect(0, 0, kSize, kSize, 0xff204060u);
  Graphics::FlushBatch();
  RenderStateManager& states = Graphics_RenderStates();
  GR_SetBlendMode(1);
  states.SetRenderState(kRsBlendEnable, 1);
  Graphics_DeviceSetViewport(2, 3, 20, 24, 0, 1);
  Graphics_DeviceSetScissorRect(2, 3, 22, 27);
  GPUTexture* stage = Graphics::CreateTexture(2, 2, 0, 0x2, 6);
  Graphics::SetTexture(1, stage);
  const int32_t level = Graphics_RenderTargetLevel();
  const GPUTexture* target = Graphics_RenderTargetColour(level, 0);
  const int32_t srcBlend = states.GetRenderState(kRsSrcBlend), dstBlend = states.GetRenderState(kRsDestBlend);

  ASSERT_GT(StepAll(), 0);

  EXPECT_EQ(Graphics_RenderTargetLevel(), level);
  EXPECT_EQ(Graphics_RenderTargetColour(level, 0), target);
  EXPECT_EQ(states.GetRenderState(kRsSrcBlend), srcBlend);
  EXPECT_EQ(states.GetRenderState(kRsDestBlend), dstBlend);
  EXPECT_EQ(states.GetRenderState(kRsBlendEnable), 1);
  EXPECT_EQ(Graphics_StageTexture(1), stage);
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
  EXPECT_EQ(Draw_ShaderPending(), nullptr);
  const DeviceViewportRecord viewport = Graphics_DeviceViewport(), scissor = Graphics_DeviceScissor();
  EXPECT_EQ(std::vector<int32_t>({viewport.x, viewport.y, viewport.w, viewport.h}), std::vector<int32_t>({2, 3, 20, 24}));
  EXPECT_EQ(std::vector<int32_t>({scissor.x, scissor.y, scissor.w, scissor.h}), std::vector<int32_t>({2, 3, 20, 24}));
  // Nothing reached the frame's pixels, and it draws on as before.
  EXPECT_EQ(device_test_support::BackBufferPixel(1, 1), 0xff204060u);
  EXPECT_EQ(device_test_support::BackBufferPixel(10, 10), 0xff204060u);
  states.SetRenderState(kRsBlendEnable, 0);
  Rect(0, 0, kSize, kSize, 0xff0000ffu);
  EXPECT_EQ(device_test_support::BackBufferPixel(10, 10), 0xff0000ffu);
  EXPECT_EQ(device_test_support::BackBufferPixel(1, 1), 0xff204060u) << "outside the viewport kept";
  Graphics::SetTexture(1, nullptr);
  Graphics::FreeTexture(stage);
}

TEST_F(DrawAhead, WaitsForStartUpsFirstScreensARoomsFirstFrameABusyFrameAndWhileTheGameHasAShaderSelected) {
  Base_DrawFrameCounter() = 29;
  EXPECT_FALSE(Draw_AheadStep());
  Base_DrawFrameCounter() = 30;
  ShaderAsset* good = Shader_Get(0);
  ASSERT_NE(good, nullptr);
  Shader_SetPending(good);
  EXPECT_FALSE(Draw_AheadStep());
  Shader_Commit();
  EXPECT_FALSE(Draw_AheadStep());
  EXPECT_TRUE(Draw_AheadDrawn().empty());
  Shader_SetPending(nullptr);
  Shader_Commit();
  EXPECT_TRUE(Draw_AheadStep());
  EXPECT_EQ(Draw_AheadDrawn().size(), 1u);
  // Nor does a frame whose update ran long already (a level built before its views).
  const int64_t waitFrom = Base_FrameTiming().waitFrom;
  Base_FrameTiming().waitFrom = Platform_TimeMicroseconds() - 20000;
  ++Base_DrawFrameCounter();
  EXPECT_FALSE(Draw_AheadStep());
  // The views' own time is not the update's: views that waited for the rasteriser leave the
  // frame its set.
  Base_FrameTiming().waitFrom = Platform_TimeMicroseconds() - 20000;
  EXPECT_TRUE(Draw_AheadStep(Base_FrameTiming().waitFrom + 2000)) << "a frame whose views took its time";
  ++Base_DrawFrameCounter();
  Base_FrameTiming().waitFrom = Platform_TimeMicroseconds();
  EXPECT_TRUE(Draw_AheadStep()) << "a frame that has its time";
  EXPECT_EQ(Draw_AheadDrawn().size(), 3u);
  Base_FrameTiming().waitFrom = waitFrom;
  // The first frame drawn in another room makes that room's own first draws: it draws none.
  const int32_t room = g_currentRoomIndex;
  g_currentRoomIndex = room + 1;
  ++Base_DrawFrameCounter();
  EXPECT_FALSE(Draw_AheadStep());
  ++Base_DrawFrameCounter();
  EXPECT_TRUE(Draw_AheadStep()) << "the room's next frame draws";
  g_currentRoomIndex = room;
  EXPECT_EQ(Draw_AheadDrawn().size(), 4u);
  // Nor does a frame whose drawing asked for another room: the change builds it in that frame.
  for (const int32_t change : {room + 1, int32_t{kRoomChangeLoadGame}, int32_t{kRoomChangeRestartGame}}) {
    ++Base_DrawFrameCounter();
    g_pendingRoomChange = change;
    EXPECT_FALSE(Draw_AheadStep()) << change;
    EXPECT_FALSE(Draw_AheadStepOnWindow()) << change;
    g_pendingRoomChange = kRoomChangeNone;
  }
  // (Where the back buffer's sets come first, now that a frame on it was seen, it draws one.)
  EXPECT_TRUE(Draw_AheadStep() || Draw_AheadStepOnWindow()) << "the same frame with no change pending";
  EXPECT_EQ(Draw_AheadDrawn().size(), 5u);
}

// The window's back buffer is a target of its own kind: the sets for it are drawn on it, where a
// frame goes on there (moved there by a cover, or drawn there from the start), as quads of no area
// that leave every pixel and state of the frame as it was; while frames go on there, what the
// window shows over the frame comes first, and a frame draws one set wherever it draws it. A frame
// kept in a texture of its own draws none of them.
TEST_F(DrawAhead, TheBackBuffersSetsAreDrawnOnItWhereTheFrameGoesOnThereTouchingNoPixel) {
  enum class Place { kOnWindow, kMovedWhenCovered, kOwnTexture };
  struct Case {
    const char* name;
    Place place;
  };
  const Case cases[] = {{"frame drawn on the back buffer", Place::kOnWindow},
                        {"frame moved onto the back buffer by a cover", Place::kMovedWhenCovered},
                        {"frame in a texture of its own", Place::kOwnTexture}};
  std::vector<std::string> windowSets;
  BuiltInSets(" window", &windowSets);
  windowSets.push_back("untextured opaque ordered window");
  windowSets.push_back("textured opaque ordered window default");
  for (const char* size : {"2x2", "2x3", "3x2", "3x3"}) windowSets.push_back(std::string("textured opaque ordered window ") + size);
  std::sort(windowSets.begin(), windowSets.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GR_EndFrame(false);
    Graphics_FrameOnWindowAllowed() = c.place == Place::kOnWindow;
    Graphics_FrameMoveAllowed() = c.place == Place::kMovedWhenCovered;
    Graphics::RecreateFrameTarget();
    Draw_AheadReset();
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    Graphics_RenderStates().SetRenderState(kRsBlendEnable, 0);
    if (c.place == Place::kMovedWhenCovered) bw::Graphics_MoveFrameBeforeCover(0, 0, kSize, kSize, 0);
    Rect(0, 0, kSize, kSize, 0xff204060u);
    Rect(4, 4, 12, 12, 0xff00ff00u);
    Graphics::FlushBatch();
    ASSERT_EQ(Graphics_FrameMoveActive() || Graphics_FrameOnWindow(), c.place != Place::kOwnTexture);
    Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
    GR_SetBlendMode(1);
    const std::vector<uint32_t> before = device_test_support::BackBufferSquare(kSize);

    // The first frame tells the steps where frames go on; from the next, what the window shows
    // over the frame comes before the other sets.
    EXPECT_TRUE(Draw_AheadStep());
    EXPECT_FALSE(Draw_AheadStepOnWindow()) << "one set a frame";
    ++Base_DrawFrameCounter();
    int32_t windowFirst = 0;  // the frames in a row that drew a set on the window
    for (; windowFirst < 100; ++windowFirst, ++Base_DrawFrameCounter()) {
      const bool drawn = Draw_AheadStep();
      if (!Draw_AheadStepOnWindow()) {
        EXPECT_TRUE(drawn) << "the other sets go on";
        break;
      }
      EXPECT_FALSE(drawn) << "one set a frame";
    }
    ++Base_DrawFrameCounter();  // the frame that ended the loop drew its set
    std::vector<std::string> first(Draw_AheadDrawn().begin() + 1, Draw_AheadDrawn().begin() + 1 + windowFirst);
    std::sort(first.begin(), first.end());
    if (c.place == Place::kOwnTexture) {
      EXPECT_EQ(windowFirst, 0);
      EXPECT_GT(StepAll(), 0) << "the other sets go on";
      EXPECT_EQ(Draw_AheadLeft(), 30) << "the window's sets are left";
    } else {
      // The application surface laid opaque over the window, and the interface blended over it.
      std::vector<std::string> coverAndInterface;
      for (const std::string& name : windowSets)
        if (name.find(" opaque window") != std::string::npos || name.find(" normal window") != std::string::npos)
          coverAndInterface.push_back(name);
      EXPECT_EQ(first, coverAndInterface);
      EXPECT_GT(StepAll(true), 0) << "the other sets follow";
      EXPECT_EQ(Draw_AheadLeft(), 0);
    }
    std::vector<std::string> drawn;
    for (const std::string& name : Draw_AheadDrawn())
      if (name.find(" window") != std::string::npos) drawn.push_back(name);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, c.place == Place::kOwnTexture ? std::vector<std::string>{} : windowSets);
    EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsBlendEnable), 1);
    EXPECT_EQ(Graphics_FrameMoveActive() || Graphics_FrameOnWindow(), c.place != Place::kOwnTexture) << "the frame stays where it was";
    EXPECT_EQ(device_test_support::BackBufferSquare(kSize), before) << "no pixel of the frame changed";
  }
  GR_EndFrame(false);
  Graphics_FrameOnWindowAllowed() = true;
  Graphics_FrameMoveAllowed() = true;
  Graphics::RecreateFrameTarget();
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
}

// A program made for a shader's switch values is drawn by the draw-ahead, in the kind of draw
// play needs it in, before any frame of play draws with it: the frame that first needs it draws
// with the shader's own program (the draw-ahead drew that one in the kinds of the game's
// pictures), which lays the same pixels; the next frame draws with the program made for the
// values. Where the own program has not been drawn in the kind either (from a surface's texture
// of sides not powers of two, or a picture of a kind made later), the program for the values is
// made and drawn at once.
TEST_F(DrawAhead, AProgramForSwitchValuesIsDrawnAheadBeforeAFrameOfPlayDrawsWithIt) {
  ShaderAsset* shader = AddShader(3, "shSwitched", kSwitchedPixel);
  const std::vector<uint32_t> white(9, 0xffffffffu);
  GPUTexture* picture = Graphics::CreateTextureFromPixels(white.data(), 2 * 2 * 4, 2, 2, nullptr, 6);
  // Surfaces' textures (no room for mips): one of sides not powers of two, and a small one of
  // sides powers of two, as a sprite cut from a surface comes in.
  GPUTexture* surface = Graphics::CreateTexture(3, 3, 0, 0x2, 6);
  GPUTexture* square = Graphics::CreateTexture(2, 2, 0, 0x2, 6);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(square, nullptr);
  for (GPUTexture* white : {surface, square}) {  // the surfaces are white too
    ASSERT_TRUE(Graphics::PushRenderTarget());
    Graphics::SetRenderTarget(0, white, nullptr);
    Graphics::Clear(0xffffffffu, 1.0f, 0, 1);
    Graphics::PopRenderTarget();
  }
  // A frame's draw of the shader over the whole frame with MODE, from TEXTURE; the centre's pixel.
  const auto draw = [&](int32_t mode, GPUTexture* texture) { return DrawWithMode(shader, mode, texture, nullptr); };
  enum class From { kPicture, kSurface, kSquareSurface };
  struct Case {
    const char* name;
    bool drawnAhead;  // the draw-ahead's list drawn before the frames
    int32_t mode;
    From from;
    uint32_t colour;
    // A picture of a kind no texture of the game's came in while the list was drawn (made after).
    bool lateKind = false;
    // No own program drawn in its kind: the values' program is made and drawn at once.
    bool atOnce = false;
  };
  const Case cases[] = {
      {"a value's program, from a picture's texture", true, 1, From::kPicture, 0xff0000ffu},
      {"another value's program, from a surface's texture of sides not powers of two: made and drawn at once", true,
       2, From::kSurface, 0xffff0000u, false, true},
      {"another value's program, from a surface's texture of sides powers of two", true, 2, From::kSquareSurface,
       0xffff0000u},
      {"the value the switch starts at", true, 0, From::kPicture, 0xffffffffu},
      {"a kind the own program was not drawn in: made and drawn at once", false, 1, From::kPicture, 0xff0000ffu},
      {"a kind no texture came in while the list was drawn: made and drawn at once", true, 1, From::kPicture,
       0xff0000ffu, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartAgainWithNoProgram());
    if (c.drawnAhead) {
      ASSERT_GT(StepAll(), 0);
      // The own program only in the kinds the pictures there are come in, into targets with and
      // without a depth buffer: none from a picture of sides not powers of two, say; and from a
      // surface's texture only with sides powers of two (not as the frame's target comes).
      std::set<std::string> own;
      for (const std::string& name : Draw_AheadDrawn())
        if (name.rfind("shSwitched", 0) == 0) own.insert(name);
      EXPECT_EQ(own, (std::set<std::string>{"shSwitched normal depth 2x2", "shSwitched normal plain 2x2",
                                            "shSwitched normal depth surface 2x2", "shSwitched normal plain surface 2x2"}));
      // The shader with switches comes first of the table's, though last in it: play falls back
      // on its own program.
      const auto firstShader = std::find_if(Draw_AheadDrawn().begin(), Draw_AheadDrawn().end(),
                                            [](const std::string& name) { return name.rfind("sh", 0) == 0; });
      ASSERT_NE(firstShader, Draw_AheadDrawn().end());
      EXPECT_EQ(firstShader->rfind("shSwitched", 0), 0u) << *firstShader;
    } else {
      ASSERT_TRUE(Graphics::Shader_Compile(shader));
    }
    const size_t drawnBefore = Draw_AheadDrawn().size();
    Graphics_ShaderFirstDrawsInPlay() = 0;
    GPUTexture* late = c.lateKind ? Graphics::CreateTextureFromPixels(white.data(), 3 * 2 * 4, 3, 2, nullptr, 6) : nullptr;
    GPUTexture* texture = late != nullptr                   ? late
                          : c.from == From::kSurface       ? surface
                          : c.from == From::kSquareSurface ? square
                                                           : picture;

    EXPECT_EQ(draw(c.mode, texture), c.colour) << "the first frame that needs the value";
    if (late != nullptr) Graphics::FreeTexture(late);
    if (!c.drawnAhead || c.atOnce) {
      EXPECT_TRUE(Graphics_ShaderDrawAheadWaiting().empty());
      EXPECT_EQ(Graphics_ShaderFirstDrawsInPlay(), 1) << "drawn at once, one first draw";
      continue;
    }
    ASSERT_EQ(Graphics_ShaderDrawAheadWaiting().size(), 1u) << "the program waits for the draw-ahead";
    EXPECT_FALSE(Draw_AheadStep()) << "not after the views that met it, which made their first draws";
    ASSERT_EQ(Graphics_ShaderDrawAheadWaiting().size(), 1u);
    // The next frame draws it ahead before its views, and they draw with it.
    ++Base_DrawFrameCounter();
    ASSERT_TRUE(Draw_AheadStepWaiting());
    ASSERT_EQ(Draw_AheadDrawn().size(), drawnBefore + 1);
    const std::string expected = std::string("shSwitched normal depth ") +
                                 (c.from == From::kSquareSurface ? "surface " : "") + "2x2 switches " +
                                 std::to_string(c.mode) + ",0,0,0";
    EXPECT_EQ(Draw_AheadDrawn().back(), expected);
    EXPECT_TRUE(Graphics_ShaderDrawAheadWaiting().empty());
    EXPECT_EQ(draw(c.mode, texture), c.colour) << "the frame that draws with the value's program";
    EXPECT_TRUE(Graphics_ShaderDrawAheadWaiting().empty()) << "nothing more waits";
    EXPECT_EQ(Graphics_ShaderFirstDrawsInPlay(), 0) << "no frame of play drew a program for the values first";
    const CompiledShader* compiled = Graphics_ShaderCompiled(shader->compiledIndex);
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(compiled->specialised.size(), 1u) << "one program made, for the value drawn";
  }
  // A game continued before the list is through: once play has drawn with the shader, the rest
  // of its own program's sets are left out (play makes the programs it needs), the others go on.
  {
    SCOPED_TRACE("play draws with the shader before its sets");
    ASSERT_NO_FATAL_FAILURE(StartAgainWithNoProgram());
    ASSERT_TRUE(Graphics::Shader_Compile(shader));
    shader->compileOnFirstUse = false;
    EXPECT_EQ(draw(1, picture), 0xff0000ffu);
    ASSERT_GT(StepAll(), 0);
    int32_t switchedSets = 0, otherShaderSets = 0;
    for (const std::string& name : Draw_AheadDrawn()) {
      if (name.rfind("shSwitched", 0) == 0 && name.find(" switches ") == std::string::npos) ++switchedSets;
      if (name.rfind("shTwoTextures", 0) == 0) ++otherShaderSets;
    }
    EXPECT_EQ(switchedSets, 0);
    EXPECT_EQ(otherShaderSets, 64);
  }
  // A value play met, first drawn in a kind, guesses its switch turned off in that kind (a lit
  // room left for an unlit one): drawn after the list, so that play's first draw with it there
  // makes no program; a guess drawn guesses nothing more.
  {
    SCOPED_TRACE("the value with its switch off is guessed");
    ASSERT_NO_FATAL_FAILURE(StartAgainWithNoProgram());
    ASSERT_TRUE(Graphics::Shader_Compile(shader));
    shader->compileOnFirstUse = false;
    EXPECT_EQ(draw(2, surface), 0xffff0000u);
    ASSERT_EQ(Graphics_ShaderDrawAheadGuesses().size(), 1u);
    ASSERT_GT(StepAll(), 0);
    EXPECT_EQ(Draw_AheadDrawn().back(), "shSwitched normal depth surface 3x3 guessed switches 0,0,0,0");
    EXPECT_TRUE(Graphics_ShaderDrawAheadGuesses().empty());
    Graphics_ShaderFirstDrawsInPlay() = 0;
    EXPECT_EQ(draw(0, surface), 0xffffffffu);
    EXPECT_EQ(Graphics_ShaderFirstDrawsInPlay(), 0) << "play's first draw of the guessed value made no program";
    EXPECT_TRUE(Graphics_ShaderDrawAheadGuesses().empty());
  }
  Graphics::FreeTexture(picture);
  Graphics::FreeTexture(surface);
  Graphics::FreeTexture(square);
}

// A shader with switches that samples another stage is drawn ahead there with the kinds of the
// textures the game made for that stage (a palette) and with the default texture's, which that
// stage samples in each draw the game sets none up for (a room with its palette off): play's
// first draw in either kind then draws with the own program while the values' program waits, and
// makes no program inside its frame.
TEST_F(DrawAhead, AShadersOtherStageIsDrawnAheadWithTheDefaultTextureAsWellAsTheGamesTextures) {
  ShaderAsset* shader = AddShader(3, "shPaletted", kSwitchedTwoStagePixel);
  // The game's pictures: a room's of sides not powers of two and a palette of 2x3's kind, none
  // of the default texture's kind (powers of two both ways).
  const std::vector<uint32_t> white(9, 0xffffffffu);
  GPUTexture* room = Graphics::CreateTextureFromPixels(white.data(), 3 * 3 * 4, 3, 3, nullptr, 6);
  GPUTexture* palette = Graphics::CreateTextureFromPixels(white.data(), 2 * 3 * 4, 2, 3, nullptr, 6);
  ASSERT_NE(room, nullptr);
  ASSERT_NE(palette, nullptr);
  // A frame's draw from the room's picture.
  const auto draw = [&](int32_t mode, GPUTexture* other) { return DrawWithMode(shader, mode, room, other); };
  ASSERT_NO_FATAL_FAILURE(StartAgainWithNoProgram());
  EXPECT_EQ(draw(0, palette), 0xffffffffu) << "the palette made on the device, as the game's are";
  ASSERT_NO_FATAL_FAILURE(StartAgainWithNoProgram());
  ASSERT_GT(StepAll(), 0);
  std::set<std::string> own;
  for (const std::string& name : Draw_AheadDrawn())
    if (name.rfind("shPaletted", 0) == 0) own.insert(name);
  // From the pictures' kinds on the base stage (those of textures other tests of the program
  // left may come too); on the other, the kinds made on the device, the pictures', and 2x2, the
  // default texture's kind (16x16), which none of them comes in.
  std::set<std::string> expected;
  for (const char* target : {" depth ", " plain "})
    for (const char* base : {"2x3", "3x3"})
      for (const char* other : {"2x2", "2x3", "3x3"})
        expected.insert(std::string("shPaletted normal") + target + base + "+" + other);
  EXPECT_TRUE(std::includes(own.begin(), own.end(), expected.begin(), expected.end()))
      << ::testing::PrintToString(own);
  struct Case {
    const char* name;
    GPUTexture* other;
  };
  const Case cases[] = {
      {"nothing set up on the other stage: the default texture there", nullptr},
      {"the palette there", palette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Graphics_ShaderFirstDrawsInPlay() = 0;
    ++Base_DrawFrameCounter();
    EXPECT_EQ(draw(1, c.other), 0xff0000ffu) << "the first frame that needs the value";
    EXPECT_EQ(Graphics_ShaderFirstDrawsInPlay(), 0) << "no program made and first drawn inside a frame of play";
    ASSERT_EQ(Graphics_ShaderDrawAheadWaiting().size(), 1u) << "the values' program waits for the draw-ahead";
    ++Base_DrawFrameCounter();
    ASSERT_TRUE(Draw_AheadStepWaiting());
    EXPECT_TRUE(Graphics_ShaderDrawAheadWaiting().empty());
    EXPECT_EQ(draw(1, c.other), 0xff0000ffu) << "the frame that draws with the values' program";
    EXPECT_EQ(Graphics_ShaderFirstDrawsInPlay(), 0);
  }
  Graphics::FreeTexture(room);
  Graphics::FreeTexture(palette);
}

}  // namespace bw::draw_ahead_test
