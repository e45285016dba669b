// The game's three shader programs (game/data/shaders) on a real context: they compile, carry
// every uniform the game's scripts set, and colour what they draw as the scripts expect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"

namespace bw::game_shaders_test {

namespace fs = std::filesystem;
using testing_io::Call;
using testing_io::Num;

constexpr int32_t kSize = 64;
// kWholePixelRender: the palette-and-lighting program as one program, its texts' draw directives
// taken out, which every draw of kPixelRender must match pixel for pixel.
enum Shader { kCrt = 0, kMosaic = 1, kPixelRender = 2, kWholePixelRender = 3 };

std::string ReadShaderFile(const char* name) {
  const fs::path path = fs::path(__FILE__).parent_path().parent_path() / "data" / "shaders" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameShaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
    // The programs take slots 0-3: whatever an earlier test's game left in the table goes first.
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    const char* const files[3][2] = {{"crt.vsh", "crt.fsh"},
                                     {"mosaic.vsh", "mosaic.fsh"},
                                     {"pixel_render.vsh", "pixel_render.fsh"}};
    for (int i = 0; i < 4; ++i) {
      texts_[i][0] = ReadShaderFile(files[std::min(i, 2)][0]);
      texts_[i][1] = ReadShaderFile(files[std::min(i, 2)][1]);
      for (size_t at = 0; i == kWholePixelRender && (at = texts_[i][1].find("#pragma bw_", at)) != std::string::npos;)
        texts_[i][1].replace(at, 2, "//");
      auto a = std::make_unique<ShaderAsset>();
      a->index = i;
      a->name = files[std::min(i, 2)][0];
      a->vertexText = texts_[i][0].c_str();
      a->pixelText = texts_[i][1].c_str();
      compiled_[i] = Shader_InitBuiltinUniforms(a.get());
      errors_[i] = a->errorText;
      Draw_ShaderAssets().push_back(std::move(a));
    }
  }
  static void TearDownTestSuite() {
    Draw_ShaderSelectionReset();  // empties the table too
    Graphics_ShadersClear();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
  void TearDown() override {
    Call(F_shader_reset, {});
    GR_EndFrame(false);
  }

  static const ShaderAsset* Asset(Shader s) { return Draw_ShaderAssets()[static_cast<size_t>(s)].get(); }
  static int32_t Uniform(Shader s, const char* name) { return Graphics::Shader_GetUniformIndex(Asset(s), name); }
  static void Select(Shader s) { ASSERT_EQ(Call(F_shader_set, {Num(s)}).error, ""); }
  static void SetF(Shader s, const char* name, std::vector<double> v) {
    Graphics::Shader_SetUniformF(Uniform(s, name), static_cast<int32_t>(v.size()), v.data());
  }
  static void SetI(Shader s, const char* name, std::vector<double> v) {
    Graphics::Shader_SetUniformI(Uniform(s, name), static_cast<int32_t>(v.size()), v.data());
  }
  // A light table of 48 entries with the lights given set and the rest dark, as the scripts
  // upload it.
  static void SetLights(const char* pos, const char* rgb, std::vector<float> p, std::vector<float> c,
                        Shader s = kPixelRender) {
    p.resize(144, 0.0f);
    c.resize(144, 0.0f);
    Graphics::Shader_SetUniformFArray(Uniform(s, pos), 144, p.data());
    Graphics::Shader_SetUniformFArray(Uniform(s, rgb), 144, c.data());
  }
  static GPUTexture* Texture(std::vector<uint32_t> texels, int32_t w, int32_t h) {
    return Graphics::CreateTextureFromPixels(texels.data(), static_cast<int32_t>(texels.size() * 4), w, h, nullptr, 6);
  }
  // The whole frame covered by the texture, in room pixels under the default view.
  static void Quad(GPUTexture* t, uint32_t colour = 0xffffffffu) {
    using Graphics::TexturedVertex;
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, t, Graphics::kFormatTextured, 6));
    const float s = kSize;
    v[0] = {0, 0, colour, 0, 0, 0}, v[1] = {1, 0, colour, s, 0, 0}, v[2] = {0, 1, colour, 0, s, 0};
    v[3] = {1, 0, colour, s, 0, 0}, v[4] = {1, 1, colour, s, s, 0}, v[5] = {0, 1, colour, 0, s, 0};
  }
  // A program keeps its uniforms from one test to the next: each CRT test switches every effect
  // off before it switches on the ones it looks at.
  static void CrtEffectsOff() {
    for (const char* name : {"uni_use_radial_distortion", "uni_use_border", "uni_use_scanlines",
                             "uni_use_RGB_separation", "uni_use_noise"})
      SetF(kCrt, name, {0});
  }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y); }
  static int32_t Channel(uint32_t p, int k) { return static_cast<int32_t>((p >> (8 * k)) & 0xff); }
  // Lights fade from their centre, so a pixel next to one is a little under full strength.
  static bool Near(uint32_t p, uint32_t expected) {
    for (int k = 0; k < 4; ++k)
      if (std::abs(Channel(p, k) - Channel(expected, k)) > 40) return false;
    return true;
  }

  static std::string texts_[4][2];
  static bool compiled_[4];
  static std::string errors_[4];
};
std::string GameShaders::texts_[4][2];
bool GameShaders::compiled_[4];
std::string GameShaders::errors_[4];

TEST_F(GameShaders, EachProgramCompilesWithEveryUniformTheScriptsSet) {
  struct Case {
    Shader shader;
    std::vector<const char*> uniforms;
  };
  const Case cases[] = {
      {kCrt,
       {"uni_crt_sizes", "uni_radial_distortion_amount", "uni_use_radial_distortion", "uni_use_border",
        "uni_use_RGB_separation", "uni_use_scanlines", "uni_use_noise", "uni_border_corner_size",
        "uni_border_corner_smoothness", "uni_noise_strength", "uni_timer"}},
      {kMosaic, {"mosaic_size", "mosaic_brightness"}},
      {kPixelRender,
       {"Lighting_Status", "Lighting_RoomStatus", "Lighting_RoomBoundary0", "Lighting_RoomBoundary1",
        "Lighting_RoomRGB0", "Lighting_RoomRGB1", "Lighting_LightArray_Pos0", "Lighting_LightArray_Pos1",
        "Lighting_LightArray_RGB0", "Lighting_LightArray_RGB1", "Lighting_Tavin_Pos",
        "Lighting_Tavin_RGB", "Alpha", "PaletteStatus", "u_pixelSize", "u_Uvs", "u_paletteId", "Color_Status", "Color_Tint"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(compiled_[c.shader]) << errors_[c.shader];
    for (const char* name : c.uniforms) EXPECT_GE(Uniform(c.shader, name), 0) << name;
  }
  EXPECT_GE(Graphics::Shader_GetSamplerIndex(Asset(kPixelRender), "u_palTexture"), 0);
}

// Lighting cases on a white quad: which pixels of the frame the lights and rooms leave lit.
TEST_F(GameShaders, PixelRenderLightsLitRoomsByTheirLightsAndLeavesOthersAsTheyAre) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  GPUTexture* white = Texture({0xffffffffu}, 1, 1);
  struct Case {
    const char* what;
    std::vector<double> status, roomStatus, base;
    std::vector<float> light;  // x, y, radius, r, g, b of light 0 of room 0
    int32_t x, y;
    uint32_t expected;
    std::vector<double> hero = {0, 0, 0, 0, 0, 0};  // the hero's light: x, y, radius, r, g, b
  };
  // Radii are the strengths the scripts give their lights (a spark 0.5, the hero's candle 1.4),
  // each unit reaching 48 room pixels; the light falls off with the square of the way left.
  const Case cases[] = {
      {"lighting off", {0, 1}, {1, 0}, {0, 0, 0}, {}, 16, 16, 0xffffffffu},
      {"unlit room", {1, 1}, {0, 0}, {0, 0, 0}, {}, 16, 16, 0xffffffffu},
      {"lit room without lights", {1, 1}, {1, 0}, {0, 0, 0}, {}, 16, 16, 0xff000000u},
      {"at a red light's centre", {1, 1}, {1, 0}, {0, 0, 0}, {16, 16, 0.5, 1, 0, 0}, 16, 16, 0xff0000ffu},
      {"half a spark's reach from it", {1, 1}, {1, 0}, {0, 0, 0}, {8, 8, 0.5, 1, 1, 1}, 20, 8, 0xff404040u},
      {"beyond a spark's reach", {1, 1}, {1, 0}, {0, 0, 0}, {8, 8, 0.5, 1, 1, 1}, 40, 8, 0xff000000u},
      {"two tiles from the hero's candle", {1, 1}, {1, 0}, {0, 0, 0}, {}, 48, 16, 0xff464646u,
       {16, 16, 1.4, 1, 1, 1}},
      {"at the hero's blue lamp", {1, 1}, {1, 0}, {0, 0, 0}, {}, 16, 16, 0xffff0000u, {16, 16, 1.4, 0, 0, 1}},
      {"at the hero's lamp of radius 0", {1, 1}, {1, 0}, {0, 0, 0}, {}, 16, 16, 0xff000000u, {16, 16, 0, 1, 1, 1}},
      {"ceiling: base colour only", {1, 0}, {1, 0}, {1, 1, 1}, {16, 16, 0.5, 1, 0, 0}, 48, 48, 0xffffffffu},
  };
  for (const Case& c : cases) {
    Select(kPixelRender);
    SetI(kPixelRender, "Lighting_Status", c.status);
    SetI(kPixelRender, "Lighting_RoomStatus", c.roomStatus);
    SetF(kPixelRender, "Lighting_RoomBoundary0", {0, 0, kSize - 1, kSize - 1});
    std::vector<double> base = c.base;
    base.push_back(1);
    SetF(kPixelRender, "Lighting_RoomRGB0", base);
    std::vector<float> pos(c.light.begin(), c.light.begin() + (c.light.empty() ? 0 : 3));
    std::vector<float> rgb(c.light.begin() + (c.light.empty() ? 0 : 3), c.light.end());
    SetLights("Lighting_LightArray_Pos0", "Lighting_LightArray_RGB0", pos, rgb);
    SetF(kPixelRender, "Lighting_Tavin_Pos", {c.hero.begin(), c.hero.begin() + 3});
    SetF(kPixelRender, "Lighting_Tavin_RGB", {c.hero.begin() + 3, c.hero.end()});
    SetF(kPixelRender, "Alpha", {1});
    SetI(kPixelRender, "PaletteStatus", {0});
    SetI(kPixelRender, "Color_Status", {0});
    Quad(white);
    EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected)) << c.what << ": " << std::hex << Pixel(c.x, c.y);
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
}

// While a lit room is scrolled into, pixels in its rectangle take its lights; an unlit room
// being left shows as it is.
TEST_F(GameShaders, PixelRenderGivesEachRoomOfAScrollItsOwnLighting) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  Select(kPixelRender);
  SetI(kPixelRender, "Lighting_Status", {1, 1});
  SetI(kPixelRender, "Lighting_RoomStatus", {0, 1});
  SetF(kPixelRender, "Lighting_RoomBoundary0", {0, 0, 31, 63});
  SetF(kPixelRender, "Lighting_RoomBoundary1", {32, 0, 63, 63});
  SetF(kPixelRender, "Lighting_RoomRGB1", {0, 0, 0, 1});
  SetLights("Lighting_LightArray_Pos1", "Lighting_LightArray_RGB1", {48, 8, 0.5}, {0, 1, 0});
  SetF(kPixelRender, "Alpha", {1});
  SetI(kPixelRender, "PaletteStatus", {0});
  SetI(kPixelRender, "Color_Status", {0});
  Quad(Texture({0xffffffffu}, 1, 1));
  EXPECT_EQ(Pixel(8, 40), 0xffffffffu) << "room 0 is unlit";
  EXPECT_EQ(Pixel(48, 40), 0xff000000u) << "room 1 is dark away from its light";
  EXPECT_TRUE(Near(Pixel(48, 8), 0xff00ff00u)) << "room 1's green light";
}

// A light that is off (hidden: colour 0; or of radius 0) adds nothing: the picture is the one of
// the lights that are on alone, wherever the table holds them.
TEST_F(GameShaders, PixelRenderLightsOnlyByTheLightsThatAreOn) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  // Four lights of room 0 over the frame, overlapping, and the hero's.
  const std::vector<float> pos = {8, 8, 0.5, 40, 12, 0.4, 20, 44, 0.6, 52, 52, 0.3};
  const std::vector<float> rgb = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0.5};
  const auto frame = [&](std::vector<float> p, std::vector<float> c) {
    Select(kPixelRender);
    SetI(kPixelRender, "Lighting_Status", {1, 1});
    SetI(kPixelRender, "Lighting_RoomStatus", {1, 0});
    SetF(kPixelRender, "Lighting_RoomBoundary0", {0, 0, kSize - 1, kSize - 1});
    SetF(kPixelRender, "Lighting_RoomRGB0", {0.05, 0.05, 0.05, 1});
    SetLights("Lighting_LightArray_Pos0", "Lighting_LightArray_RGB0", p, c);
    SetF(kPixelRender, "Lighting_Tavin_Pos", {32, 32, 0.4});
    SetF(kPixelRender, "Lighting_Tavin_RGB", {0.6, 0.6, 0.6});
    SetF(kPixelRender, "Alpha", {1});
    SetI(kPixelRender, "PaletteStatus", {0});
    SetI(kPixelRender, "Color_Status", {0});
    Quad(Texture({0xffffffffu}, 1, 1));
    std::vector<uint32_t> pixels = device_test_support::BackBufferSquare(kSize);
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    EXPECT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    return pixels;
  };
  const std::vector<uint32_t> all = frame(pos, rgb);
  ASSERT_NE(all[static_cast<size_t>(8 * kSize + 8)], 0xff000000u) << "the first light shows";
  // The same four among slots that are off, hidden (colour 0) and of radius 0, each over a lit
  // part of the frame, and the last of them in the table's last slot.
  std::vector<float> pOff = {8, 8, 0.5, 12, 12, 0.8, 40, 12, 0.4, 20, 44, 0.6, 22, 40, 0};
  std::vector<float> cOff = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
  pOff.resize(141, 0.0f), cOff.resize(141, 0.0f);
  pOff.insert(pOff.end(), {52, 52, 0.3}), cOff.insert(cOff.end(), {1, 1, 0.5});
  EXPECT_EQ(frame(pOff, cOff), all) << "with the lights that are off among them";
  // A fifth light that is on, at the frame's corner where nothing else reaches.
  std::vector<float> p5 = pOff, c5 = cOff;
  std::copy_n(std::vector<float>{60, 4, 0.3}.begin(), 3, p5.begin() + 3);
  std::copy_n(std::vector<float>{1, 1, 1}.begin(), 3, c5.begin() + 3);
  EXPECT_NE(frame(p5, c5), all) << "a fifth light on";
}

// Each draw runs a program made for its switches (lighting, rooms, palette, tint) with the code
// they turn off left out, and the lights handed over are only those that are on; the pictures
// are the whole program's, every pixel of them, with all 48 slots of each room evaluated.
TEST_F(GameShaders, PixelRenderDrawsWhatTheWholeProgramDrawsWhateverItsSwitches) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  ASSERT_TRUE(compiled_[kWholePixelRender]) << errors_[kWholePixelRender];
  // Texels of every kind a room has: solid colours, a half-clear one and a clear one.
  GPUTexture* sprite = Texture({0xffffffffu, 0xff3080c0u, 0x80ff4020u, 0x00000000u, 0xff102030u, 0xffa0a0a0u,
                                0xff00ff00u, 0xc0ffffffu, 0xff0000ffu},
                               3, 3);
  const std::vector<float> pos = {8, 8, 0.5, 0, 0, 0, 40, 12, 0.4, 20, 44, 0.6, 22, 40, 0, 52, 52, 0.3};
  const std::vector<float> rgb = {1, 0.2, 0, 1, 1, 1, 0, 1, 0.3, 0, 0, 0, 1, 1, 1, 1, 1, 0.5};
  const std::vector<float> pos1 = {48, 30, 0.7, 60, 60, 0.2};
  const std::vector<float> rgb1 = {0.2, 0.4, 1, 1, 0.8, 0};
  struct Case {
    const char* what;
    std::vector<double> status, roomStatus, boundary0, tint;
    double alpha = 1;
    std::vector<double> hero = {32, 32, 0.4, 0.6, 0.5, 0.4};
  };
  const std::vector<double> whole = {0, 0, kSize - 1, kSize - 1}, left = {0, 0, 31, 63};
  const Case cases[] = {
      {"lighting off", {0, 1}, {1, 0}, whole, {}},
      {"an unlit room", {1, 1}, {0, 0}, whole, {}},
      {"a lit room", {1, 1}, {1, 0}, whole, {}},
      {"a lit room, the hero's light off", {1, 1}, {1, 0}, whole, {}, 1, {32, 32, 0.4, 0, 0, 0}},
      {"the ceiling", {1, 0}, {1, 0}, whole, {}},
      {"a lit room scrolled into from a lit one", {1, 1}, {1, 1}, left, {}},
      {"a lit room scrolled into from an unlit one", {1, 1}, {0, 1}, left, {}},
      {"an unlit room scrolled into from a lit one", {1, 1}, {1, 0}, left, {}},
      {"the shock flash in a lit room", {1, 1}, {1, 0}, whole, {-3, -3, -3, 1}},
      {"the curse, lighting off", {0, 0}, {0, 0}, whole, {-2, -2, -2, 1}},
      {"a flash colour at half alpha", {1, 1}, {1, 0}, whole, {0.2, 0.9, 0.1, 1}, 0.5},
  };
  const auto frame = [&](Shader s, const Case& c) {
    Select(s);
    SetI(s, "Lighting_Status", c.status);
    SetI(s, "Lighting_RoomStatus", c.roomStatus);
    SetF(s, "Lighting_RoomBoundary0", c.boundary0);
    SetF(s, "Lighting_RoomBoundary1", {32, 0, 63, 63});
    SetF(s, "Lighting_RoomRGB0", {0.05, 0.1, 0.05, 1});
    SetF(s, "Lighting_RoomRGB1", {0.1, 0.05, 0.05, 1});
    SetLights("Lighting_LightArray_Pos0", "Lighting_LightArray_RGB0", pos, rgb, s);
    SetLights("Lighting_LightArray_Pos1", "Lighting_LightArray_RGB1", pos1, rgb1, s);
    // The whole program evaluates every slot, dark or not.
    if (s == kWholePixelRender) SetI(s, "Lighting_LightsOn0", {48}), SetI(s, "Lighting_LightsOn1", {48});
    SetF(s, "Lighting_Tavin_Pos", {c.hero.begin(), c.hero.begin() + 3});
    SetF(s, "Lighting_Tavin_RGB", {c.hero.begin() + 3, c.hero.end()});
    SetF(s, "Alpha", {c.alpha});
    SetI(s, "PaletteStatus", {0});
    SetI(s, "Color_Status", {c.tint.empty() ? 0.0 : 1.0});
    if (!c.tint.empty()) SetF(s, "Color_Tint", c.tint);
    Quad(sprite, 0xffe0f0ffu);
    std::vector<uint32_t> pixels = device_test_support::BackBufferSquare(kSize);
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    EXPECT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    return pixels;
  };
  for (const Case& c : cases) EXPECT_EQ(frame(kPixelRender, c), frame(kWholePixelRender, c)) << c.what;
  // Each draw above ran a program of its own switch values, and the whole program none.
  const CompiledShader* own = Graphics_ShaderCompiled(Asset(kPixelRender)->compiledIndex);
  EXPECT_GE(own->specialised.size(), 8u);
  EXPECT_TRUE(Graphics_ShaderCompiled(Asset(kWholePixelRender)->compiledIndex)->specialised.empty());
}

TEST_F(GameShaders, PixelRenderSwapsPaletteColoursAndTints) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  // Palette: column 0 the source colours (white, red), column 1 palette 1 (blue, green).
  GPUTexture* palette = Texture({0xffffffffu, 0xffff0000u, 0xff0000ffu, 0xff00ff00u}, 2, 2);
  GPUTexture* sprite = Texture({0xffffffffu, 0xff0000ffu, 0xff00ffffu, 0xffffffffu}, 2, 2);
  Select(kPixelRender);
  SetI(kPixelRender, "Lighting_Status", {0, 0});
  SetF(kPixelRender, "Alpha", {1});
  SetI(kPixelRender, "PaletteStatus", {1});
  SetF(kPixelRender, "u_pixelSize", {0.5, 0.5});
  SetF(kPixelRender, "u_Uvs", {0.25, 0.25, 1, 1});
  SetF(kPixelRender, "u_paletteId", {1});
  SetI(kPixelRender, "Color_Status", {0});
  Graphics::SetTexture(Graphics::Shader_GetSamplerIndex(Asset(kPixelRender), "u_palTexture"), palette);
  Quad(sprite);
  EXPECT_EQ(Pixel(8, 8), 0xffff0000u) << "white becomes blue";
  EXPECT_EQ(Pixel(40, 8), 0xff00ff00u) << "red becomes green";
  EXPECT_EQ(Pixel(8, 40), 0xff00ffffu) << "yellow is not in the palette";
  // The shock flash inverts; a tint colour replaces.
  SetI(kPixelRender, "PaletteStatus", {0});
  SetI(kPixelRender, "Color_Status", {1});
  SetF(kPixelRender, "Color_Tint", {-3, -3, -3, 1});
  Quad(sprite);
  EXPECT_EQ(Pixel(40, 8), 0xffffff00u) << "red inverted";
  SetF(kPixelRender, "Color_Tint", {0, 0, 1, 1});
  Quad(sprite);
  EXPECT_EQ(Pixel(8, 40), 0xffff0000u) << "tinted blue";
}

// The hero's body is drawn through the shader at a draw alpha of 0.5; what it draws stays solid,
// its alpha the Alpha uniform's, while the draw colour still tints it.
TEST_F(GameShaders, PixelRenderTakesItsAlphaFromItsUniformAndNotFromTheDrawAlpha) {
  ASSERT_TRUE(compiled_[kPixelRender]) << errors_[kPixelRender];
  GPUTexture* white = Texture({0xffffffffu}, 1, 1);
  struct Case {
    const char* what;
    uint32_t vertex;  // the draw colour and alpha, as the batch carries them (alpha on top)
    double alpha;     // the uniform
    uint32_t expected;
  };
  const Case cases[] = {
      {"draw alpha 0.5", 0x80ffffffu, 1, 0xffffffffu},
      {"uniform alpha 0.5", 0xffffffffu, 0.5, 0xff808080u},
      {"a grey draw colour still tints", 0x80808080u, 1, 0xff808080u},
  };
  for (const Case& c : cases) {
    Select(kPixelRender);
    SetI(kPixelRender, "Lighting_Status", {0, 0});
    SetI(kPixelRender, "PaletteStatus", {0});
    SetI(kPixelRender, "Color_Status", {0});
    SetF(kPixelRender, "Alpha", {c.alpha});
    Quad(white, c.vertex);
    // Over the black frame: the colour times the alpha it was drawn with (the frame's own alpha
    // channel aside).
    EXPECT_TRUE(Near(Pixel(8, 8) | 0xff000000u, c.expected)) << c.what << ": " << std::hex << Pixel(8, 8);
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
}

TEST_F(GameShaders, MosaicShowsEachBlockByItsCentreAtItsBrightness) {
  ASSERT_TRUE(compiled_[kMosaic]) << errors_[kMosaic];
  GPUTexture* stripes = Texture({0xff0000ffu, 0xff00ff00u, 0xffff0000u}, 3, 1);
  Select(kMosaic);
  SetF(kMosaic, "mosaic_size", {3});
  SetF(kMosaic, "mosaic_brightness", {1});
  Quad(stripes);
  EXPECT_EQ(Pixel(4, 30), 0xff0000ffu) << "one block per texel: unchanged";
  SetF(kMosaic, "mosaic_size", {1});
  SetF(kMosaic, "mosaic_brightness", {0.5});
  Quad(stripes);
  const uint32_t p = Pixel(4, 30);
  EXPECT_EQ(Channel(p, 0), 0) << std::hex << p;
  EXPECT_NEAR(Channel(p, 1), 128, 1) << "the middle texel, half as bright";
}

TEST_F(GameShaders, CrtWithEveryEffectOffDrawsThePictureAsItIs) {
  ASSERT_TRUE(compiled_[kCrt]) << errors_[kCrt];
  Select(kCrt);
  SetF(kCrt, "uni_crt_sizes", {400, 225, 1200, 675});
  CrtEffectsOff();
  Quad(Texture({0xff0000ffu, 0xff00ff00u}, 2, 1));
  EXPECT_EQ(Pixel(8, 8), 0xff0000ffu);
  EXPECT_EQ(Pixel(56, 8), 0xff00ff00u);
  SetF(kCrt, "uni_use_scanlines", {1});
  Quad(Texture({0xffffffffu}, 1, 1));
  EXPECT_LT(Channel(Pixel(8, 0), 0), 255) << "the top of the first scanline is darkened";
}

// Each effect alone on a fixed picture changes what it should and leaves the rest as it is.
TEST_F(GameShaders, CrtEachEffectAloneChangesItsOwnPartOfThePicture) {
  ASSERT_TRUE(compiled_[kCrt]) << errors_[kCrt];
  const uint32_t kRed = 0xff0000ffu, kGreen = 0xff00ff00u, kWhite = 0xffffffffu;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> uniforms;
    std::vector<uint32_t> texels;  // a row
    int32_t x, y;
    uint32_t expected;
  };
  const Case cases[] = {
      {"distortion pushes the corner off the picture", {{"uni_use_radial_distortion", 1}, {"uni_radial_distortion_amount", 2}},
       {kWhite}, 2, 2, 0xff000000u},
      {"distortion leaves the centre", {{"uni_use_radial_distortion", 1}, {"uni_radial_distortion_amount", 2}},
       {kWhite}, 32, 32, kWhite},
      {"the border darkens a rounded corner",
       {{"uni_use_border", 1}, {"uni_border_corner_size", 0.25}, {"uni_border_corner_smoothness", 80}}, {kWhite}, 1,
       1, 0xff000000u},
      {"the border leaves the middle of an edge",
       {{"uni_use_border", 1}, {"uni_border_corner_size", 0.25}, {"uni_border_corner_smoothness", 80}}, {kWhite}, 32,
       1, kWhite},
      // One pixel of the multiple is a quarter of the picture: red comes from the right, blue from
      // the left, green stays.
      {"separation: red from the green texel on the right", {{"uni_use_RGB_separation", 1}}, {kRed, kGreen}, 24, 32,
       0xff000000u},
      {"separation: red a texel in", {{"uni_use_RGB_separation", 1}}, {kRed, kGreen}, 8, 32, kRed},
      {"separation: green keeps its place", {{"uni_use_RGB_separation", 1}}, {kRed, kGreen}, 56, 32, kGreen},
      {"scanlines leave the middle of a row", {{"uni_use_scanlines", 1}}, {kWhite}, 32, 32, kWhite},
  };
  for (const Case& c : cases) {
    Select(kCrt);
    SetF(kCrt, "uni_crt_sizes", {2, 1, 4, 2});
    CrtEffectsOff();
    for (const auto& [name, value] : c.uniforms) SetF(kCrt, name, {value});
    Quad(Texture(c.texels, static_cast<int32_t>(c.texels.size()), 1));
    EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected)) << c.what << ": " << std::hex << Pixel(c.x, c.y);
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
}

// Noise of full strength on grey scatters around the grey, and the next timer value, even hours
// into the game, gives another pattern.
TEST_F(GameShaders, CrtNoiseScattersAroundThePictureAndMovesWithTheTimer) {
  ASSERT_TRUE(compiled_[kCrt]) << errors_[kCrt];
  auto row = [&](double timer) {
    Select(kCrt);
    SetF(kCrt, "uni_crt_sizes", {64, 64, 64, 64});  // a cell of noise per pixel
    SetF(kCrt, "uni_use_noise", {1});
    SetF(kCrt, "uni_noise_strength", {1});
    SetF(kCrt, "uni_timer", {timer});
    Quad(Texture({0xff808080u}, 1, 1));
    std::vector<int32_t> reds;
    for (int32_t x = 0; x < kSize; ++x) reds.push_back(Channel(Pixel(x, 20), 0));
    Call(F_shader_reset, {});
    GR_EndFrame(false);
    EXPECT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    return reds;
  };
  for (const double start : {0.0, 1.0e10}) {
    const std::vector<int32_t> a = row(start), b = row(start + 16667);
    double mean = 0;
    int32_t low = 255, high = 0;
    for (int32_t r : a) mean += r, low = std::min(low, r), high = std::max(high, r);
    mean /= static_cast<double>(a.size());
    EXPECT_NEAR(mean, 128, 32) << start;
    EXPECT_GT(high - low, 128) << start;
    EXPECT_NE(a, b) << "the pattern moves at " << start;
  }
}

}  // namespace bw::game_shaders_test
