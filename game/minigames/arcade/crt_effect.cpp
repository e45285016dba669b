// `__CRT`: a finished surface drawn to the screen through the CRT shader (shader 0), which
// imitates a picture tube with five switchable effects: radial distortion, a rounded border,
// scanlines, separated colour channels and noise moving with time. `CRT_Do` draws the surface at
// its own size, `CRT_Do_Stretch` into a rectangle. The render controller looks the uniform handles
// up once, when it is made.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::crt_effect {

using asset::shCRT;

BW_VAR(uni_crt_sizes);
BW_VAR(uni_use_radial_distortion);
BW_VAR(uni_radial_distortion_amount);
BW_VAR(uni_use_border);
BW_VAR(uni_border_corner_size);
BW_VAR(uni_border_corner_smoothness);
BW_VAR(uni_use_scanlines);
BW_VAR(uni_use_RGB_separation);
BW_VAR(uni_use_noise);
BW_VAR(uni_noise_strength);
BW_VAR(uni_timer);

BW_FUNCTION(shader_set);
BW_FUNCTION(shader_reset);
BW_FUNCTION(shader_set_uniform_f);
BW_FUNCTION(clamp);
BW_FUNCTION(get_timer);
BW_FUNCTION(draw_surface);
BW_FUNCTION(draw_surface_stretched);

// The shader and its uniforms from the sizes array and the nine effect values, which start at
// argument `first`.
void SetUniforms(ScriptFrame& f, const Value& sizes, int first) {
  f.Call(shader_set, shCRT);
  f.Call(shader_set_uniform_f, f.Global(uni_crt_sizes), sizes[0], sizes[1], sizes[2], sizes[3]);
  f.Call(shader_set_uniform_f, f.Global(uni_use_radial_distortion), f.Arg(first));
  f.Call(shader_set_uniform_f, f.Global(uni_radial_distortion_amount), f.Call(clamp, f.Arg(first + 1), -2, 2));
  f.Call(shader_set_uniform_f, f.Global(uni_use_border), f.Arg(first + 2));
  f.Call(shader_set_uniform_f, f.Global(uni_border_corner_size), f.Arg(first + 3));
  f.Call(shader_set_uniform_f, f.Global(uni_border_corner_smoothness), f.Arg(first + 4));
  f.Call(shader_set_uniform_f, f.Global(uni_use_scanlines), f.Arg(first + 5));
  f.Call(shader_set_uniform_f, f.Global(uni_use_RGB_separation), f.Arg(first + 6));
  f.Call(shader_set_uniform_f, f.Global(uni_use_noise), f.Arg(first + 7));
  f.Call(shader_set_uniform_f, f.Global(uni_noise_strength), f.Call(clamp, f.Arg(first + 8), 0, 1));
  f.Call(shader_set_uniform_f, f.Global(uni_timer), f.Call(get_timer));
}

// (surface, x, y, sizes, radial, amount, border, corner size, corner smoothness, scanlines,
//  RGB separation, noise, noise strength)
BW_SCRIPT(CRT_Do) {
  SetUniforms(*this, Arg(3), 4);
  Call(draw_surface, Arg(0), Arg(1), Arg(2));
  Call(shader_reset);
}

// (surface, x, y, width, height, sizes, then the nine effect values as CRT_Do takes them)
BW_SCRIPT(CRT_Do_Stretch) {
  SetUniforms(*this, Arg(5), 6);
  Call(draw_surface_stretched, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
  Call(shader_reset);
}

}  // namespace bw::game::crt_effect
