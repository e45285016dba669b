#version 330 core
// The CRT look's vertex stage: besides the position and the centred coordinate, every value the
// pixel stage takes from the uniforms is worked out here, once a vertex, and handed on flat (the
// same at every pixel). A software rasteriser reads a uniform in the pixel stage lane by lane,
// where a flat input costs it one read for the whole block of pixels.
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 bw_Matrices[5];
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
flat out vec4 v_Colour;
// x: the distortion's strength, y: the channels' shift, z: the picture's rows, w: the scanlines' depth
flat out vec4 v_Look;
// xy: the noise grid's size, zw: the noise pattern's offset for this timer value
flat out vec4 v_NoiseGrid;
// x: the noise's strength, y: how far in from the edge the corner circles' centres sit,
// z: the corner size, w: the corner smoothness
flat out vec4 v_Border;
// 1 when the border is drawn, else 0
flat out float v_UseBorder;
noperspective out vec2 v_Centred;

// How dark the gap between two scanlines gets.
const float kScanlineDepth = 0.25;

void main() {
  v_Colour = in_Colour;
  // Linear in the position, so the same at every pixel as worked out there.
  v_Centred = in_TextureCoord - 0.5;
  float radial = float(uni_use_radial_distortion > 0.5), separation = float(uni_use_RGB_separation > 0.5);
  float scanlines = float(uni_use_scanlines > 0.5), noise = float(uni_use_noise > 0.5);
  v_Look = vec4(radial * uni_radial_distortion_amount, separation / max(uni_crt_sizes.z, 1.0),
                max(uni_crt_sizes.y, 1.0), scanlines * kScanlineDepth);
  // Every value of the timer moves the pattern to another offset, however long the game has run.
  uint s = floatBitsToUint(uni_timer) * 0x9e3779b9u;
  v_NoiseGrid = vec4(uni_crt_sizes.zw, float(s >> 22), float((s >> 12) & 1023u));
  v_Border = vec4(noise * uni_noise_strength, 0.5 - uni_border_corner_size, uni_border_corner_size,
                  uni_border_corner_smoothness);
  v_UseBorder = float(uni_use_border > 0.5);
  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);
}
