#version 330 core
// The credits' grey: the picture moved toward its luminance by g_Intensity (0 colour, 1 grey).
uniform sampler2D bw_BaseTexture;
uniform float g_Intensity;
in vec4 v_Colour;
in vec2 v_Texcoord;
out vec4 o_Colour;
void main() {
  vec4 c = texture(bw_BaseTexture, v_Texcoord);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  o_Colour = vec4(mix(c.rgb, vec3(grey), clamp(g_Intensity, 0.0, 1.0)), c.a);
}
