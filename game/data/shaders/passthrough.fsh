#version 330 core
uniform sampler2D bw_BaseTexture;
in vec4 v_Colour;
in vec2 v_Texcoord;
out vec4 o_Colour;
void main() {
  o_Colour = v_Colour * texture(bw_BaseTexture, v_Texcoord);
}
