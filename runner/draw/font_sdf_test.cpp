/*
 * Checks the distance-field passes on a real device: which shader the settings choose, the uniform
 * values it receives, the filters around a draw, the spread handed to FreeType, and finally drawn
 * pixels. The fixture registers the shipped programs under the names the lookup expects, adds a
 * font and captures console text. The three shaders are added in the order of their mode numbers,
 * so a mode also serves as a shader index in the tests.
 */
#include "runner/draw/font_sdf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "runner/draw/font_freetype.h"
#include "runner/draw/font_sdf_programs.h"
#include "runner/draw/fonts.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/textured_quads.h"
#include "runner/base/game_data_view.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/shader_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::font_sdf_test {

namespace dts = device_test_support;

// The console hook is a plain function pointer, so the lambda set on it cannot capture the fixture
// and writes here instead.
std::string g_console;

// A run-time font rendering distance fields, drawn through the three shaders of the programs
// the runner ships for them; "shGame" stands for a shader the game sets itself.
class SdfFont : public ::testing::Test {
 protected:
  // The order matters: the lookup in Font_FindSDFShaders has to find the added shaders, which land
  // at indices 0 to 3 with "shGame" last, and the console is captured after the font is made, so
  // messages from loading stay out of it.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(64, 64));
    Font_Init();
    Draw_ShaderSelectionReset();
    Add("__vx_sdf_shader", kFontSdfPlainPixel);
    Add("__vx_sdf_effect_shader", kFontSdfEffectPixel);
    Add("__vx_sdf_blur_shader", kFontSdfBlurPixel);
    Add("shGame", kFontSdfPlainPixel);
    Font_FindSDFShaders();
    font_ = Font_Get(Font_Add("DejaVuSans", 40, false, false, 32, 127));
    ASSERT_NE(font_, nullptr);
    font_->SetSDFEnabled(true);
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
  }
  // The first call closes a pass that a failed assertion left open. The lookup runs again after
  // the shaders are cleared so that the static state keeps no pointers to them, and the spread
  // returns to 8, the value the threshold tests count on.
  void TearDown() override {
    Font_EndSDF();
    Draw_FontSetCurrentSDFSpread(8);
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    Draw_FontsClear();
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    Font_FindSDFShaders();
    dts::CloseDevice();
  }
  // Works as the data file loader would for one shader: the texts are set first because
  // Shader_InitBuiltinUniforms needs them, and the asset joins the table once that succeeds.
  static void Add(const char* name, const char* pixel) {
    auto a = std::make_unique<ShaderAsset>();
    a->name = name;
    a->vertexText = kFontSdfVertex;
    a->pixelText = pixel;
    ASSERT_TRUE(Shader_InitBuiltinUniforms(a.get())) << name << ": " << a->errorText;
    Draw_ShaderAssets().push_back(std::move(a));
  }
  static ShaderAsset* Shader(int32_t i) { return Draw_ShaderAssets()[static_cast<size_t>(i)].get(); }
  // Element k of a uniform of shader i as the device will read it.
  static float Uniform(int32_t i, const char* name, int32_t k = 0) {
    // Reads the stored bytes rather than asking the setter, four per float, so k selects x, y, z
    // or w. A missing uniform fails the test and gives -99, which none of the expected values
    // equals.
    const int32_t u = Graphics::Shader_GetUniformIndex(Shader(i), name);
    EXPECT_GE(u, 0) << name;
    if (u < 0) return -99.0f;
    const CompiledShader* c = Graphics_ShaderCompiled(Shader(i)->compiledIndex);
    float v;
    std::memcpy(&v, c->uniforms[static_cast<size_t>(u)].data + 4 * k, 4);
    return v;
  }

  CFontBw* font_ = nullptr;
  void (*savedConsole_)(const char*) = nullptr;
};

TEST_F(SdfFont, TheSettingsChooseTheShaderOfEachPass) {
  struct Case {
    bool effects, shadow, shadowPass;
    bool usesShadowPass;
    int32_t mode;
  };
  // Each row gives effects, shadow and the pass asked for, then the expected answer and mode. The
  // second row shows that a shadow without effects is ignored, the fourth that a shadow pass
  // without a shadow falls back to the effect shader.
  const Case cases[] = {
      {false, false, false, false, 0}, {false, true, true, false, 0},
      {true, false, false, false, 1},  {true, false, true, false, 1},
      {true, true, true, true, 2},     {true, true, false, true, 1},
  };
  for (const Case& c : cases) {
    font_->effects.effectsEnabled = c.effects;
    font_->effects.dropShadowEnabled = c.shadow;
    EXPECT_EQ(Font_UsesShadowPass(font_, nullptr), c.usesShadowPass);
    Font_BeginSDF(font_, c.shadowPass, nullptr);
    EXPECT_EQ(Draw_FontActiveSDFMode(), c.mode);
    EXPECT_EQ(Graphics_ShaderCurrent(), Shader(c.mode));
    Font_EndSDF();
    EXPECT_EQ(Draw_FontActiveSDFMode(), -1);
    EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
  }
  // Settings passed in win over the font's own.
  FontEffectSettings own;
  own.effectsEnabled = true;
  own.dropShadowEnabled = true;
  // The font's own settings go back to their defaults, so the shadow pass expected below can come
  // from the passed settings alone.
  font_->effects = FontEffectSettings{};
  EXPECT_TRUE(Font_UsesShadowPass(font_, &own));
  Font_BeginSDF(font_, true, &own);
  EXPECT_EQ(Draw_FontActiveSDFMode(), 2);
  Font_EndSDF();
  EXPECT_FALSE(Font_UsesShadowPass(nullptr, &own));
}

TEST_F(SdfFont, AGameShaderDrawsTheTextAsItIs) {
  font_->effects.effectsEnabled = true;
  font_->effects.dropShadowEnabled = true;
  // A pending game shader makes the begin call return before it records a mode, so the end call
  // must leave that shader pending instead of clearing it.
  Shader_SetPending(Shader(3));
  EXPECT_FALSE(Font_UsesShadowPass(font_, nullptr));
  Font_BeginSDF(font_, false, nullptr);
  EXPECT_EQ(Draw_FontActiveSDFMode(), -1);
  EXPECT_EQ(Draw_ShaderPending(), Shader(3));
  Font_EndSDF();
  EXPECT_EQ(Draw_ShaderPending(), Shader(3)) << "nothing to undo";
}

TEST_F(SdfFont, UniformsCarryThresholdsAndColours) {
  FontEffectSettings& e = font_->effects;
  e.effectsEnabled = true;
  e.thickness = 2;
  e.outlineEnabled = true;
  e.outlineDistance = 4;
  e.glowEnabled = true;
  e.glowStart = 1;
  e.glowEnd = 9;
  e.coreColour = 0x00FF8000u;  // blue 255, green 128
  e.coreAlpha = 0.5f;
  e.dropShadowEnabled = true;
  e.dropShadowSoftness = 4;
  e.dropShadowColour = 0x000000FFu;
  Font_BeginSDF(font_, false, nullptr);  // spread 8: one pixel is 1/16 of the field
  // With f = 1/16 the threshold is 0.5 - distance/16. The core lies at 2 pixels (0.375) and the
  // outline at 2 + 4 = 6 (0.125). The glow runs from 2 + 9 = 11, which falls below zero and is
  // clamped, to 2 + 1 = 3 (0.3125).
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Core_Thresh"), 0.375f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Outline_Thresh"), 0.125f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Glow_MinMax", 0), 0.001f) << "clamped";
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Glow_MinMax", 1), 0.3125f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_DrawGlow"), 1.0f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Core_Col", 0), 0.0f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Core_Col", 1), 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Core_Col", 2), 1.0f);
  EXPECT_FLOAT_EQ(Uniform(1, "bw_SDF_Core_Col", 3), 0.5f);
  Font_EndSDF();
  Font_BeginSDF(font_, true, nullptr);
  // Half the softness on each side of thickness 2 gives 4 and 0 pixels, hence 0.25 and 0.5.
  EXPECT_FLOAT_EQ(Uniform(2, "bw_SDF_Blur_MinMax", 0), 0.25f);
  EXPECT_FLOAT_EQ(Uniform(2, "bw_SDF_Blur_MinMax", 1), 0.5f);
  EXPECT_FLOAT_EQ(Uniform(2, "bw_SDF_Blur_Col", 0), 1.0f);
  Font_EndSDF();
}

TEST_F(SdfFont, SamplerFiltersAreLinearOnlyWhileDrawing) {
  RenderStateManager& states = Graphics_RenderStates();
  // Both stages start from 0 because the stage of the base texture is known only once the pass has
  // committed its shader.
  for (int32_t stage = 0; stage < 2; ++stage) {
    states.SetSamplerState(stage, kSsMagFilter, 0);
    states.SetSamplerState(stage, kSsMinFilter, 0);
  }
  Font_BeginSDF(font_, false, nullptr);
  // Read while the pass is open and kept, since the stage belongs to the shader then current.
  const int32_t stage = bw::Graphics_BaseTextureStage();
  EXPECT_EQ(states.GetSamplerState(stage, kSsMagFilter), 1);
  EXPECT_EQ(states.GetSamplerState(stage, kSsMinFilter), 1);
  Font_EndSDF();
  EXPECT_EQ(states.GetSamplerState(stage, kSsMagFilter), 0);
  EXPECT_EQ(states.GetSamplerState(stage, kSsMinFilter), 0);
}

TEST_F(SdfFont, DrawingSetsFreeTypeToTheFontsSpread) {
  // The font has a spread of its own; the global one follows at the next begin, not at this call.
  font_->SetSDFSpread(12);
  Font_BeginSDF(font_, false, nullptr);
  Font_EndSDF();
  EXPECT_EQ(Draw_FontCurrentSDFSpread(), 12);
  const FontGlyph* wide = font_->GetGlyph('I', true);
  // Copied out now, because the glyph is fetched again after the spread changes and the widths are
  // compared then.
  const int32_t width12 = wide->width;
  // Written to the field directly, so the value reaches Font_BeginSDF as it is. The refusal is
  // reported once and the global spread stays at 12.
  font_->sdfSpread = 40;  // more than FreeType takes
  Font_BeginSDF(font_, false, nullptr);
  Font_EndSDF();
  EXPECT_EQ(g_console, "Could not set spread value of 40 for SDF rendering of font DejaVuSans\n");
  EXPECT_EQ(Draw_FontCurrentSDFSpread(), 12);
  font_->SetSDFSpread(4);
  Font_BeginSDF(font_, false, nullptr);
  Font_EndSDF();
  // The field reaches out by the spread on both sides of the glyph, so going from 12 to 4 takes 2
  // * 8 = 16 texels off the width.
  EXPECT_EQ(font_->GetGlyph('I', true)->width, width12 - 16);
}

TEST_F(SdfFont, TheEffectShaderDrawsCoreAndOutlineFromTheField) {
  FontEffectSettings& e = font_->effects;
  e.effectsEnabled = true;
  e.outlineEnabled = true;
  e.outlineDistance = 4;
  e.outlineColour = 0xFF0000FFu;  // red
  const FontGlyph* g = font_->GetGlyph('I', true);
  ASSERT_GE(g->x, 0);
  // The stem's left edge on the middle row: where the field crosses one half.
  const GPUTexture* t = GR_Texture_GetEntry(font_->textureIndex)->texture;
  const int32_t row = g->y + g->height / 2;
  int32_t edge = g->x;
  // Walks the alpha bytes, the fourth of each texel, to the first one at half or above, which is
  // the first texel inside the stem. The assertion below makes sure it was met in the glyph's left
  // half.
  while (edge < g->x + g->width && t->pixelBlock[(size_t(row) * t->width + edge) * 4 + 3] < 128)
    ++edge;
  ASSERT_LT(edge, g->x + g->width / 2);
  ASSERT_NO_FATAL_FAILURE(dts::BeginBlackFrame(64));
  Font_BeginSDF(font_, false, nullptr);
  // The glyph's cell drawn at the view's top-left, one texel per pixel.
  ASSERT_TRUE(GR_Texture_DrawPart(font_->textureIndex, float(g->x), float(g->y), 60, 60, 0, 0, 1,
                                       1, 0, 0xFFFFFF, 1));
  Font_EndSDF();
  const int32_t y = row - g->y;
  const int32_t x = edge - g->x;
  // The cell is drawn at the origin, so subtracting the glyph's position turns texels into pixels.
  // The outline reaches 4 pixels out: the sample at 2 is within it and the one at 7 well past it.
  EXPECT_EQ(dts::BackBufferPixel(x + 2, y), 0xFFFFFFFFu) << "inside the stem: the core";
  EXPECT_EQ(dts::BackBufferPixel(x - 2, y), 0xFF0000FFu) << "two pixels out: the outline";
  EXPECT_EQ(dts::BackBufferPixel(x - 7, y), 0xFF000000u) << "seven pixels out: nothing";
}

TEST_F(SdfFont, TheShadersOfTheGameDataFileAreFoundByName) {
  // The effect shader comes from a SHDR chunk after two others; the plain and blur shaders are
  // missing, which leaves their passes to the ordinary programs.
  std::vector<datawin::ShaderRecord> records(3);
  records[0].name = "shGame";
  // One letter longer than the wanted name and placed before it, so a lookup that compared just
  // the beginning would pick index 1 instead of 2.
  records[1].name = "__vx_sdf_effect_shaderX";
  records[2].name = "__vx_sdf_effect_shader";
  for (datawin::ShaderRecord& r : records) {
    r.vertex = kFontSdfVertex;
    r.fragment = kFontSdfEffectPixel;
    r.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
  }
  datawin::Writer w;
  datawin::WriteShaderChunk(w, records);
  std::vector<uint8_t> file = w.Finish();
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file, "SHDR", &body, &length));
  ASSERT_TRUE(Shader_LoadChunk(
      ChunkView(file.data(), static_cast<uint32_t>(file.size()), body, length, "SHDR")));
  // The lookup has to be repeated after a load, as the state still holds what was found for the
  // fixture's own shaders.
  Font_FindSDFShaders();
  font_->effects.effectsEnabled = true;
  font_->effects.outlineEnabled = true;
  Font_BeginSDF(font_, false, nullptr);
  EXPECT_EQ(Draw_FontActiveSDFMode(), 1);
  EXPECT_EQ(Graphics_ShaderCurrent(), Shader(2));
  EXPECT_FLOAT_EQ(Uniform(2, "bw_SDF_DrawOutline"), 1.0f);
  Font_EndSDF();
  // Without effects the plain shader is wanted. It was not found, so the begin call returns
  // without committing anything and the mode stays at -1.
  font_->effects.effectsEnabled = false;
  Font_BeginSDF(font_, false, nullptr);
  EXPECT_EQ(Draw_FontActiveSDFMode(), -1) << "no plain shader in this file";
  Font_EndSDF();
}

}  // namespace bw::font_sdf_test
