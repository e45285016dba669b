#version 330 core
// The screen-space pass of a layer filter: the picture below the layer, drawn over the view.
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 bw_Matrices[5];
out vec4 v_Colour;
out vec2 v_Texcoord;
void main() {
  v_Colour = in_Colour;
  v_Texcoord = in_TextureCoord;
  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);
}
