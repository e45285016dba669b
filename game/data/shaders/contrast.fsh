#version 330 core
// The title's fade-in: contrast about mid-grey, then brightness as a scale (0 black, 1 as is).
uniform sampler2D bw_BaseTexture;
uniform float g_ContrastIntensity;
uniform float g_ContrastBrightness;
in vec4 v_Colour;
in vec2 v_Texcoord;
out vec4 o_Colour;
void main() {
  vec4 c = texture(bw_BaseTexture, v_Texcoord);
  vec3 rgb = (c.rgb - 0.5) * g_ContrastIntensity + 0.5;
  o_Colour = vec4(clamp(rgb * g_ContrastBrightness, 0.0, 1.0), c.a);
}
