/*
 * Brackets one pass of a distance-field text draw: Font_BeginSDF picks a shader from the effect
 * settings, commits it, feeds it thresholds and colours and switches its texture stage to linear
 * filtering, and Font_EndSDF puts the filters back and clears the shader. Shaders and uniform
 * indices are looked up by name in Font_FindSDFShaders, which has to run before the first pass,
 * and are kept in one static state beside the running mode and the saved filters. That mode tells
 * Font_EndSDF whether there is anything to undo. The other half of the code copies a font's effect
 * settings from and to script structs.
 */
#include "runner/draw/font_sdf.h"

#include <cmath>
#include <string>

#include "runner/draw/font_freetype.h"
#include "runner/draw/fonts.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {
// The values from kPlain up index SdfState::shaders and are also what Draw_FontActiveSDFMode
// returns, so their numbers must stay as they are.
enum Mode : int32_t { kNone = -1, kPlain = 0, kEffect = 1, kBlur = 2 };
// Positions in effectUniforms. kEffectNames in Font_FindSDFShaders lists the names in this same
// order, so an entry added here needs its name at the same place there.
enum EffectUniform : int32_t {
  kDrawGlow, kGlowMinMax, kGlowCol, kDrawOutline, kOutlineThresh, kOutlineCol, kCoreThresh,
  kCoreCol, kEffectUniformCount
};
enum BlurUniform : int32_t { kBlurMinMax, kBlurCol, kBlurUniformCount };

// One instance serves all fonts, so one pass can be open at a time. The saved fields mean
// something while active is not kNone: Font_BeginSDF fills them and Font_EndSDF reads them back.
struct SdfState {
  ShaderAsset* shaders[3] = {nullptr, nullptr, nullptr};
  // -1 marks an absent uniform. A list shorter than the count would be filled up with 0, which is
  // a valid index, so a further uniform needs a further -1 here.
  int32_t effectUniforms[kEffectUniformCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t blurUniforms[kBlurUniformCount] = {-1, -1};
  int32_t active = kNone;
  int32_t savedStage = 0;
  int32_t savedMag = 0, savedMin = 0;
};
SdfState& FontSdfState() {
  static SdfState state;
  return state;
}

ShaderAsset* FindShader(const char* name) { return Shader_Get(Shader_FindByName(name)); }
// A uniform under its name or "_" + name; -1 when absent.
int32_t FindUniform(const ShaderAsset* shader, const char* name) {
  // A missing shader makes its uniforms absent too, so Font_FindSDFShaders can look up names
  // without testing the shader first.
  if (shader == nullptr) return -1;
  const int32_t found = Graphics::Shader_GetUniformIndex(shader, name);
  if (found >= 0) return found;
  return Graphics::Shader_GetUniformIndex(shader, ("_" + std::string(name)).c_str());
}
// Takes an index but no shader, so it belongs after Shader_Commit has made the index's own shader
// current. The length of the list is the number of components sent: two for a min/max pair, four
// for a colour.
void SetFloats(int32_t uniform, std::initializer_list<double> values) {
  Graphics::Shader_SetUniformF(uniform, static_cast<int32_t>(values.size()), values.begin());
}
// Red is the lowest byte and the top byte is ignored, as alpha comes separately: 0x00FF8000 with
// alpha 0.5 becomes (0, 128/255, 1, 0.5).
void SetColour(int32_t uniform, uint32_t colour, float alpha) {
  SetFloats(uniform, {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                      ((colour >> 16) & 0xFF) / 255.0, alpha});
}
// A distance in pixels as a threshold of the field, kept inside the field's open range.
double Threshold(double distance, double f) {
  // The field is 0.5 on the outline and falls outwards, so a larger distance gives a lower
  // threshold. With spread 8, f is 1/16: distance 0 gives 0.5, 2 gives 0.375, and 11 gives
  // -0.1875, which is raised to 0.001.
  const double t = 1.0 - (distance * f + 0.5);
  return t < 0.001 ? 0.001 : t > 0.9999 ? 0.9999 : t;
}
}  // namespace
}  // namespace bw

void bw::Font_FindSDFShaders() {
  bw::SdfState& s = bw::FontSdfState();
  // Starting from a fresh state drops the pointers and indices of an earlier set of shaders. It
  // also forgets an open pass without restoring its filters, so no pass should be open here.
  s = bw::SdfState{};
  s.shaders[bw::kPlain] = bw::FindShader("__vx_sdf_shader");
  s.shaders[bw::kEffect] = bw::FindShader("__vx_sdf_effect_shader");
  s.shaders[bw::kBlur] = bw::FindShader("__vx_sdf_blur_shader");
  static const char* const kEffectNames[bw::kEffectUniformCount] = {
      "bw_SDF_DrawGlow",     "bw_SDF_Glow_MinMax",    "bw_SDF_Glow_Col",   "bw_SDF_DrawOutline",
      "bw_SDF_Outline_Thresh", "bw_SDF_Outline_Col", "bw_SDF_Core_Thresh", "bw_SDF_Core_Col"};
  for (int32_t i = 0; i < bw::kEffectUniformCount; ++i)
    s.effectUniforms[i] = bw::FindUniform(s.shaders[bw::kEffect], kEffectNames[i]);
  s.blurUniforms[bw::kBlurMinMax] = bw::FindUniform(s.shaders[bw::kBlur], "bw_SDF_Blur_MinMax");
  s.blurUniforms[bw::kBlurCol] = bw::FindUniform(s.shaders[bw::kBlur], "bw_SDF_Blur_Col");
}

namespace bw {

int32_t Draw_FontActiveSDFMode() { return FontSdfState().active; }

}  // namespace bw

// Tests the pending shader and picks the settings in the same way as Font_BeginSDF, so a shadow
// pass announced here is given the blur shader there if that shader was found.
bool bw::Font_UsesShadowPass(const CFontBw* font, const FontEffectSettings* settings) {
  if (font == nullptr || bw::Draw_ShaderPending() != nullptr || !font->IsSDFEnabled()) return false;
  const FontEffectSettings& e = settings != nullptr ? *settings : font->effects;
  return e.effectsEnabled && e.dropShadowEnabled;
}

// IsSDFEnabled is not tested here, which leaves that to the caller. When this returns early no
// mode is recorded, and the text is drawn with whatever shader is current.
void bw::Font_BeginSDF(CFontBw* font, bool shadowPass, const FontEffectSettings* settings) {
  if (font == nullptr) return;
  // Comes before the returns below, so the spread is set even when a game shader draws the text. A
  // refused spread is reported and the draw goes on.
  if (font->HasGlyphCache() && font->GetSDFSpread() != bw::Draw_FontCurrentSDFSpread()) {
    // Glyphs rendered during this draw take the font's spread.
    if (!bw::Draw_FontSetCurrentSDFSpread(font->GetSDFSpread())) {
      bw::Value_MainConsolePrintf("Could not set spread value of %d for SDF rendering of font %s\n",
                                 font->GetSDFSpread(),
                                 font->GetFaceName() != nullptr ? font->GetFaceName() : "unknown");
    }
  }
  const FontEffectSettings& e = settings != nullptr ? *settings : font->effects;
  if (bw::Draw_ShaderPending() != nullptr) return;  // the game's shader draws the text as it is
  bw::SdfState& s = bw::FontSdfState();
  // Disabled effects win over everything else: a shadow pass then still gets kPlain. A shadow pass
  // with the drop shadow off gets kEffect, and kBlur needs all three flags.
  const int32_t mode = !e.effectsEnabled                         ? bw::kPlain
                       : shadowPass && e.dropShadowEnabled ? bw::kBlur
                                                           : bw::kEffect;
  ShaderAsset* shader = s.shaders[mode];
  // A second begin without an end in between is ignored; going on would save the linear filters as
  // if they were the caller's.
  if (shader == nullptr || s.active != bw::kNone) return;
  // The uniforms below go to the current shader, and the base texture stage is read from it, so
  // the commit has to come first.
  Shader_SetPending(shader);
  Shader_Commit();
  // The share of the field's range that one pixel of distance takes: the range covers the spread
  // on both sides of the outline, so spread 8 gives 1/16.
  const double f = 1.0 / (2.0 * font->GetSDFSpread());
  if (mode == bw::kEffect) {
    const int32_t* u = s.effectUniforms;
    bw::SetFloats(u[bw::kDrawGlow], {e.glowEnabled ? 1.0 : 0.0});
    // The far end of the glow comes first because it has the lower threshold, and smoothstep needs
    // its lower edge first. Thickness 2, start 1, end 9 and spread 8 give 0.001 (clamped) and
    // 0.3125.
    bw::SetFloats(u[bw::kGlowMinMax], {bw::Threshold(e.thickness + e.glowEnd, f),
                                     bw::Threshold(e.thickness + e.glowStart, f)});
    bw::SetColour(u[bw::kGlowCol], e.glowColour, e.glowAlpha);
    bw::SetFloats(u[bw::kDrawOutline], {e.outlineEnabled ? 1.0 : 0.0});
    bw::SetFloats(u[bw::kOutlineThresh], {bw::Threshold(e.thickness + e.outlineDistance, f)});
    bw::SetColour(u[bw::kOutlineCol], e.outlineColour, e.outlineAlpha);
    bw::SetFloats(u[bw::kCoreThresh], {bw::Threshold(e.thickness, f)});
    bw::SetColour(u[bw::kCoreCol], e.coreColour, e.coreAlpha);
  } else if (mode == bw::kBlur) {
    const double softness = e.dropShadowSoftness;
    // The softness is split evenly around the thickened outline. Thickness 2, softness 4 and
    // spread 8 put the edges at 4 and 0 pixels, which gives 0.25 and 0.5.
    bw::SetFloats(s.blurUniforms[bw::kBlurMinMax],
                 {bw::Threshold(e.thickness + softness / 2, f),
                  1.0 - ((e.thickness - softness / 2) * f + 0.5)});
    bw::SetColour(s.blurUniforms[bw::kBlurCol], e.dropShadowColour, e.dropShadowAlpha);
  }
  RenderStateManager& states = bw::Graphics_RenderStates();
  s.savedStage = bw::Graphics_BaseTextureStage();  // the committed shader's
  s.savedMag = states.GetSamplerState(s.savedStage, kSsMagFilter);
  s.savedMin = states.GetSamplerState(s.savedStage, kSsMinFilter);
  states.SetSamplerState(s.savedStage, kSsMagFilter, 1);
  states.SetSamplerState(s.savedStage, kSsMinFilter, 1);
  s.active = mode;
}

void bw::Font_EndSDF() {
  bw::SdfState& s = bw::FontSdfState();
  // Makes the call harmless after a begin that returned early; without it a shader the game has
  // set would be cleared below.
  if (s.active == bw::kNone) return;
  RenderStateManager& states = bw::Graphics_RenderStates();
  // Uses the stage saved at the start, so the values return to the stage they were read from.
  states.SetSamplerState(s.savedStage, kSsMagFilter, s.savedMag);
  states.SetSamplerState(s.savedStage, kSsMinFilter, s.savedMin);
  Shader_SetPending(nullptr);
  Shader_Commit();
  s.active = bw::kNone;
}

namespace bw {
namespace {
// The member of that name when the struct holds it with a value, else null.
const RValue* FontSdfMember(VxObjectBase* params, const char* name) {
  const RValue* v = VxObjectBase::FindSlotByName(params, name);
  return v != nullptr && v->Kind() != KIND_UNSET ? v : nullptr;
}
// The first name wins when both are present; the alternative counts when the first is absent or
// unset.
const RValue* FontSdfMember(VxObjectBase* params, const char* name, const char* alternative) {
  const RValue* v = FontSdfMember(params, name);
  return v != nullptr ? v : FontSdfMember(params, alternative);
}
// At the upper bound or above (NaN too) gives the upper bound; at the lower bound or below the
// lower bound.
float Clamp(float v, float low, float high) {
  if (!(v < high)) return high;
  return v > low ? v : low;
}
// An absent or unset key leaves the field as it was, which is what lets a struct change a few
// settings and keep the rest.
void ReadFloat(VxObjectBase* params, const char* name, float* field, float low, float high) {
  if (const RValue* v = FontSdfMember(params, name)) *field = Clamp(Arg_GetFloat(v, 0), low, high);
}
void ReadFloat(VxObjectBase* params, const char* name, float* field) {
  if (const RValue* v = FontSdfMember(params, name)) *field = Arg_GetFloat(v, 0);
}
void ReadColour(VxObjectBase* params, const char* name, const char* alternative, uint32_t* field) {
  if (const RValue* v = FontSdfMember(params, name, alternative)) *field = Arg_GetUInt32(v, 0);
}
void ReadBool(VxObjectBase* params, const char* name, bool* field) {
  if (const RValue* v = FontSdfMember(params, name)) *field = Arg_GetBool(v, 0);
}
}  // namespace
}  // namespace bw

// Works key by key on the font's own settings, so a struct with just "glowEnd" changes that one
// value. effectsEnabled has no key and keeps its value. Colours are accepted in both spellings.
void bw::Font_ApplyEffectParams(CFontBw* font, VxObjectBase* params) {
  if (font == nullptr || params == nullptr) return;
  FontEffectSettings& e = font->effects;
  bw::ReadFloat(params, "thickness", &e.thickness, -32.0f, 32.0f);
  bw::ReadColour(params, "coreColour", "coreColor", &e.coreColour);
  bw::ReadFloat(params, "coreAlpha", &e.coreAlpha, 0.0f, 1.0f);
  bw::ReadBool(params, "glowEnable", &e.glowEnabled);
  bw::ReadFloat(params, "glowStart", &e.glowStart, 0.0f, 64.0f);
  bw::ReadFloat(params, "glowEnd", &e.glowEnd, 0.0f, 64.0f);
  bw::ReadColour(params, "glowColour", "glowColor", &e.glowColour);
  bw::ReadFloat(params, "glowAlpha", &e.glowAlpha, 0.0f, 1.0f);
  bw::ReadBool(params, "outlineEnable", &e.outlineEnabled);
  bw::ReadFloat(params, "outlineDistance", &e.outlineDistance, 0.0f, 64.0f);
  bw::ReadColour(params, "outlineColour", "outlineColor", &e.outlineColour);
  bw::ReadFloat(params, "outlineAlpha", &e.outlineAlpha, 0.0f, 1.0f);
  bw::ReadBool(params, "dropShadowEnable", &e.dropShadowEnabled);
  bw::ReadFloat(params, "dropShadowSoftness", &e.dropShadowSoftness, 0.0f, 64.0f);
  // The offsets have no range, so negative ones pass through and move the shadow the other way.
  bw::ReadFloat(params, "dropShadowOffsetX", &e.dropShadowOffsetX);
  bw::ReadFloat(params, "dropShadowOffsetY", &e.dropShadowOffsetY);
  bw::ReadColour(params, "dropShadowColour", "dropShadowColor", &e.dropShadowColour);
  bw::ReadFloat(params, "dropShadowAlpha", &e.dropShadowAlpha, 0.0f, 1.0f);
}

// Builds a new struct with the keys that Font_ApplyEffectParams reads, colours in the first of the
// two spellings. A setting added to one of the two functions needs its key in the other as well.
void CFontBw::GetEffectParams(RValue* out) const {
  out->flags = 0;
  bw::RValue_InitNewStruct(out);
  VxObjectBase* s = out->obj;
  bw::Struct_InitPlain(s);
  const FontEffectSettings& e = effects;
  s->SetReal("thickness", e.thickness, 0);
  s->SetReal("coreColour", e.coreColour, 0);
  s->SetReal("coreAlpha", e.coreAlpha, 0);
  s->SetBool("glowEnable", e.glowEnabled, 0);
  s->SetReal("glowStart", e.glowStart, 0);
  s->SetReal("glowEnd", e.glowEnd, 0);
  s->SetReal("glowColour", e.glowColour, 0);
  s->SetReal("glowAlpha", e.glowAlpha, 0);
  s->SetBool("outlineEnable", e.outlineEnabled, 0);
  s->SetReal("outlineDistance", e.outlineDistance, 0);
  s->SetReal("outlineColour", e.outlineColour, 0);
  s->SetReal("outlineAlpha", e.outlineAlpha, 0);
  s->SetBool("dropShadowEnable", e.dropShadowEnabled, 0);
  s->SetReal("dropShadowSoftness", e.dropShadowSoftness, 0);
  s->SetReal("dropShadowOffsetX", e.dropShadowOffsetX, 0);
  s->SetReal("dropShadowOffsetY", e.dropShadowOffsetY, 0);
  s->SetReal("dropShadowColour", e.dropShadowColour, 0);
  s->SetReal("dropShadowAlpha", e.dropShadowAlpha, 0);
}
