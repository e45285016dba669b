#version 330 core
// The CRT look of the game picture and of the arcade screens. uni_crt_sizes holds the picture's
// size in its own pixels (xy) and a whole multiple of it (zw): scanlines follow the picture's
// rows, and the colour channels part by one pixel of the multiple. The switches are 0 or 1;
// uni_timer (microseconds) moves the noise.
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
in vec4 v_Colour;
in vec2 v_Texcoord;
out vec4 o_Colour;

// How dark the gap between two scanlines gets.
const float kScanlineDepth = 0.25;

float Noise(vec2 p) {
  return fract(sin(dot(p, vec2(12.9898, 78.233)) + mod(uni_timer * 1e-6, 1000.0)) * 43758.5453);
}

void main() {
  vec2 uv = v_Texcoord;
  if (uni_use_radial_distortion > 0.5) {
    vec2 c = uv - 0.5;
    uv = 0.5 + c * (1.0 + uni_radial_distortion_amount * dot(c, c));
  }
  vec4 colour;
  if (uni_use_RGB_separation > 0.5) {
    float shift = 1.0 / max(uni_crt_sizes.z, 1.0);
    colour = texture(bw_BaseTexture, uv);
    colour.r = texture(bw_BaseTexture, uv + vec2(shift, 0.0)).r;
    colour.b = texture(bw_BaseTexture, uv - vec2(shift, 0.0)).b;
  } else {
    colour = texture(bw_BaseTexture, uv);
  }
  colour *= v_Colour;
  if (uni_use_scanlines > 0.5) {
    float row = fract(uv.y * max(uni_crt_sizes.y, 1.0));
    colour.rgb *= 1.0 - kScanlineDepth * (1.0 - sin(row * 3.14159265));
  }
  if (uni_use_noise > 0.5) {
    colour.rgb += (Noise(floor(uv * uni_crt_sizes.zw)) - 0.5) * uni_noise_strength;
  }
  if (uni_use_border > 0.5) {
    // A rounded rectangle: distance past the corner circle, softened by the smoothness.
    vec2 q = abs(uv - 0.5) - (0.5 - uni_border_corner_size);
    float outside = length(max(q, 0.0)) - uni_border_corner_size;
    colour.rgb *= clamp(-outside * uni_border_corner_smoothness, 0.0, 1.0);
  }
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) colour.rgb = vec3(0.0);
  o_Colour = colour;
}
