#version 330 core
// The CRT look of the game picture and of the arcade screens. uni_crt_sizes holds the picture's
// size in its own pixels (xy) and a whole multiple of it (zw): scanlines follow the picture's
// rows, and the colour channels part by one pixel of the multiple. The switches are 0 or 1;
// uni_timer (microseconds) moves the noise.
//
// Every pixel of the picture runs this, on a software rasteriser too, so it is kept cheap: the
// centred coordinate comes from the vertex stage, the reads take the texture's own level (no
// derivatives), the switches scale their effect rather than branch, the scanline's wave is a
// short polynomial and the noise a gradient hash; the vertex colour is one for the whole
// picture (the surface is drawn in one colour).
uniform sampler2D bw_BaseTexture;
uniform vec4 uni_crt_sizes;
uniform float uni_use_radial_distortion;
uniform float uni_radial_distortion_amount;
uniform float uni_use_border;
uniform float uni_border_corner_size;
uniform float uni_border_corner_smoothness;
uniform float uni_use_scanlines;
uniform float uni_use_RGB_separation;
uniform float uni_use_noise;
uniform float uni_noise_strength;
uniform float uni_timer;
flat in vec4 v_Colour;
in vec2 v_Centred;  // the texture coordinate less 0.5
out vec4 o_Colour;

// How dark the gap between two scanlines gets.
const float kScanlineDepth = 0.25;

// sin(pi t) for t in [0, 1] through u = t (1 - t): exact at 0, 1/2 and 1, within 0.003 between.
float HalfWave(float t) {
  float u = t - t * t;
  return u * (3.14159265 + 3.43362939 * u);
}

// 0 <= noise < 1 for a cell of the multiple's grid: a gradient hash, which keeps its precision
// for cells up to a few thousand. Every value of the timer moves the pattern to another offset,
// however long the game has run.
const vec2 kNoiseGradient = vec2(3.55571336, 0.30926925);
float Noise(vec2 cell) {
  uint s = floatBitsToUint(uni_timer) * 0x9e3779b9u;
  vec2 offset = vec2(float(s >> 22), float((s >> 12) & 1023u));
  return fract(dot(cell + offset, kNoiseGradient));
}

void main() {
  float radial = float(uni_use_radial_distortion > 0.5), separation = float(uni_use_RGB_separation > 0.5);
  float scanlines = float(uni_use_scanlines > 0.5), noise = float(uni_use_noise > 0.5);
  float border = float(uni_use_border > 0.5);
  vec2 c = v_Centred;
  c *= 1.0 + radial * uni_radial_distortion_amount * dot(c, c);
  vec2 uv = c + 0.5;
  float shift = separation / max(uni_crt_sizes.z, 1.0);
  vec4 colour = textureLod(bw_BaseTexture, uv, 0.0);
  colour.r = textureLod(bw_BaseTexture, vec2(uv.x + shift, uv.y), 0.0).r;
  colour.b = textureLod(bw_BaseTexture, vec2(uv.x - shift, uv.y), 0.0).b;
  colour *= v_Colour;
  colour.rgb *= 1.0 - scanlines * kScanlineDepth * (1.0 - HalfWave(fract(uv.y * max(uni_crt_sizes.y, 1.0))));
  colour.rgb += noise * (Noise(floor(uv * uni_crt_sizes.zw)) - 0.5) * uni_noise_strength;
  // A rounded rectangle: distance past the corner circle, softened by the smoothness.
  vec2 q = abs(c) - (0.5 - uni_border_corner_size);
  float outside = length(max(q, 0.0)) - uni_border_corner_size;
  colour.rgb *= mix(1.0, clamp(-outside * uni_border_corner_smoothness, 0.0, 1.0), border);
  if (abs(c.x) > 0.5 || abs(c.y) > 0.5) colour.rgb = vec3(0.0);
  o_Colour = colour;
}
