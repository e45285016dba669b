#version 330 core
// The CRT look of the game picture and of the arcade screens. uni_crt_sizes holds the picture's
// size in its own pixels (xy) and a whole multiple of it (zw): scanlines follow the picture's
// rows, and the colour channels part by one pixel of the multiple. The switches are 0 or 1;
// uni_timer (microseconds) moves the noise.
//
// Every pixel of the picture runs this, on a software rasteriser too, so it is kept cheap: the
// vertex stage works out all that depends on the uniforms alone and hands it on flat, the centred
// coordinate comes from there too, the reads take the texture's own level (no derivatives), the
// switches scale their effect rather than branch, the scanline's wave is a short polynomial and
// the noise a gradient hash; the vertex colour is one for the whole picture (the surface is drawn
// in one colour).
uniform sampler2D bw_BaseTexture;
flat in vec4 v_Colour;
flat in vec4 v_Look;       // distortion strength, channel shift, picture rows, scanline depth
flat in vec4 v_NoiseGrid;  // the noise grid's size, the pattern's offset
flat in vec4 v_Border;     // noise strength, corner centres' inset, corner size, corner smoothness
flat in float v_UseBorder;
noperspective in vec2 v_Centred;  // the texture coordinate less 0.5
out vec4 o_Colour;

// sin(pi t) for t in [0, 1] through u = t (1 - t): exact at 0, 1/2 and 1, within 0.003 between.
float HalfWave(float t) {
  float u = t - t * t;
  return u * (3.14159265 + 3.43362939 * u);
}

// 0 <= noise < 1 for a cell of the multiple's grid: a gradient hash, which keeps its precision
// for cells up to a few thousand.
const vec2 kNoiseGradient = vec2(3.55571336, 0.30926925);
float Noise(vec2 cell) { return fract(dot(cell + v_NoiseGrid.zw, kNoiseGradient)); }

void main() {
  vec2 c = v_Centred;
  c *= 1.0 + v_Look.x * dot(c, c);
  vec2 uv = c + 0.5;
  float shift = v_Look.y;
  vec4 colour = textureLod(bw_BaseTexture, uv, 0.0);
  colour.r = textureLod(bw_BaseTexture, vec2(uv.x + shift, uv.y), 0.0).r;
  colour.b = textureLod(bw_BaseTexture, vec2(uv.x - shift, uv.y), 0.0).b;
  colour *= v_Colour;
  colour.rgb *= 1.0 - v_Look.w * (1.0 - HalfWave(fract(uv.y * v_Look.z)));
  colour.rgb += (Noise(floor(uv * v_NoiseGrid.xy)) - 0.5) * v_Border.x;
  // A rounded rectangle: distance past the corner circle, softened by the smoothness.
  vec2 q = abs(c) - v_Border.y;
  float outside = length(max(q, 0.0)) - v_Border.z;
  colour.rgb *= mix(1.0, clamp(-outside * v_Border.w, 0.0, 1.0), v_UseBorder);
  if (abs(c.x) > 0.5 || abs(c.y) > 0.5) colour.rgb = vec3(0.0);
  o_Colour = colour;
}
