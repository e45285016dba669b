#version 330 core
// shPixelRender: sprites and tile layers of the dungeon view. The pixel stage needs each
// pixel's room position for the lights, so the world position travels beside the texture
// coordinate.
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 bw_Matrices[5];
out vec4 v_Colour;
out vec2 v_Texcoord;
out vec2 v_RoomPos;
void main() {
  v_Colour = in_Colour;
  v_Texcoord = in_TextureCoord;
  v_RoomPos = (bw_Matrices[2] * vec4(in_Position, 1.0)).xy;
  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);
}
