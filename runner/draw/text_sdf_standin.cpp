// Stand-in until signed-distance-field fonts exist (see text_sdf_standin.h).
#include "runner/draw/text_sdf_standin.h"

bool Font_UsesShadowPass(CFontBw*, const FontEffectSettings*) { return false; }
void Font_BeginSDF(CFontBw*, bool, const FontEffectSettings*) {}
void Font_EndSDF() {}
bool Font_IsSDFEnabled(const CFontBw*) { return false; }

namespace bw {
void Font_DropShadowOffset(const CFontBw*, const FontEffectSettings*, float* x, float* y) {
  *x = 0.0f;
  *y = 0.0f;
}
}  // namespace bw
