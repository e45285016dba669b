#version 330 core
// The full-screen mosaic: mosaic_size is the number of blocks across the source texture's
// width (blocks are square), so smaller sizes give coarser blocks; each block shows the colour
// at its centre, scaled by mosaic_brightness. Sizes above the texture's width in pixels put
// the sample points between pixels and drift across them as the size changes: the heat shimmer.
uniform sampler2D bw_BaseTexture;
uniform float mosaic_size;
uniform float mosaic_brightness;
in vec4 v_Colour;
in vec2 v_Texcoord;
out vec4 o_Colour;
void main() {
  vec2 texels = vec2(textureSize(bw_BaseTexture, 0));
  float block = texels.x / max(mosaic_size, 1.0);
  vec2 p = (floor(v_Texcoord * texels / block) + 0.5) * block;
  vec4 c = texture(bw_BaseTexture, p / texels) * v_Colour;
  o_Colour = vec4(c.rgb * mosaic_brightness, c.a);
}
