#pragma once
// Stand-in until signed-distance-field fonts and their effect settings exist: no font is SDF
// yet, so no text draw runs a shadow pass and there is no SDF shader to switch.

class CFontBw;
struct FontEffectSettings;

// True when the text should first be drawn as its drop shadow (settings null: the font's own).
bool Font_UsesShadowPass(CFontBw* font, const FontEffectSettings* settings);
void Font_BeginSDF(CFontBw* font, bool shadowPass, const FontEffectSettings* settings);
void Font_EndSDF();
bool Font_IsSDFEnabled(const CFontBw* font);

namespace bw {
// The drop-shadow offset of the settings (null: the font's own).
void Font_DropShadowOffset(const CFontBw* font, const FontEffectSettings* settings, float* x,
                           float* y);
}  // namespace bw
