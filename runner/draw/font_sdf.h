#pragma once
// Drawing signed-distance-field fonts: the three shaders of the game data file that turn
// distances into a core, glow, outline and a soft drop shadow, chosen and fed around each text
// draw; and the effect settings read from and written to script structs.

#include <cstdint>

class CFontBw;
struct FontEffectSettings;
class VxObjectBase;

namespace bw {
// After the game data file's chunks are read: the three shaders and their uniforms, by name.
void Font_FindSDFShaders();
// Whether a text draw takes a drop-shadow pass first: no game shader set, the font SDF-enabled,
// and effects and the drop shadow enabled in the settings (the font's own when null).
bool Font_UsesShadowPass(const CFontBw* font, const FontEffectSettings* settings);
// Prepares one pass of an SDF text draw (the shadow pass when shadowPass); settings null means
// the font's own. Every call is matched by Font_EndSDF in the same draw.
void Font_BeginSDF(CFontBw* font, bool shadowPass, const FontEffectSettings* settings);
void Font_EndSDF();
// The active SDF mode: -1 none, 0 plain, 1 effects, 2 drop-shadow blur.
int32_t Draw_FontActiveSDFMode();
// Writes the struct's keys into the font's effect settings; a key of the wrong kind reports the
// argument readers' error.
void Font_ApplyEffectParams(CFontBw* font, VxObjectBase* params);
}  // namespace bw
