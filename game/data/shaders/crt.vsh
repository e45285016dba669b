#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 bw_Matrices[5];
flat out vec4 v_Colour;
out vec2 v_Centred;
void main() {
  v_Colour = in_Colour;
  // Linear in the position, so the same at every pixel as worked out there.
  v_Centred = in_TextureCoord - 0.5;
  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);
}
