/*
 * Holds the GLSL sources as string constants: one vertex program and three pixel programs that
 * begin with the same head, which supplies the version line, the inputs and the Coverage function.
 * The uniform names must match those Font_FindSDFShaders looks up.
 */
#include "runner/draw/font_sdf_programs.h"

const char kFontSdfVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "in vec2 in_TextureCoord;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "out vec4 v_Colour;\n"
    "out vec2 v_Texcoord;\n"
    "void main() {\n"
    "  v_Colour = in_Colour;\n"
    "  v_Texcoord = in_TextureCoord;\n"
    "  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);\n"
    "}\n";

// The edge is smoothed over about one pixel whatever the glyph's scale.
#define BW_SDF_PIXEL_HEAD                              \
  "#version 330 core\n"                                \
  "uniform sampler2D bw_BaseTexture;\n"                \
  "in vec4 v_Colour;\n"                                \
  "in vec2 v_Texcoord;\n"                              \
  "out vec4 o_Colour;\n"                               \
  "float Coverage(float d, float threshold) {\n"       \
  "  float w = max(fwidth(d) * 0.5, 0.0001);\n"        \
  "  return smoothstep(threshold - w, threshold + w, d);\n" \
  "}\n"

// Coverage ramps over half a pixel's change of d on each side of the threshold: at one texel per
// pixel and spread 8 that is 0.46875 to 0.53125. Its small minimum keeps the two edges apart where
// the field is flat.
const char kFontSdfPlainPixel[] = BW_SDF_PIXEL_HEAD
    "void main() {\n"
    "  float d = texture(bw_BaseTexture, v_Texcoord).a;\n"
    "  o_Colour = vec4(v_Colour.rgb, v_Colour.a * Coverage(d, 0.5));\n"
    "}\n";

// Layers go from back to front. mix replaces colour and alpha together, so a half-transparent core
// does not show the outline under it. The vertex colour tints the core alone, while its alpha
// fades the whole result.
const char kFontSdfEffectPixel[] = BW_SDF_PIXEL_HEAD
    "uniform float bw_SDF_DrawGlow;\n"
    "uniform vec2 bw_SDF_Glow_MinMax;\n"
    "uniform vec4 bw_SDF_Glow_Col;\n"
    "uniform float bw_SDF_DrawOutline;\n"
    "uniform float bw_SDF_Outline_Thresh;\n"
    "uniform vec4 bw_SDF_Outline_Col;\n"
    "uniform float bw_SDF_Core_Thresh;\n"
    "uniform vec4 bw_SDF_Core_Col;\n"
    "void main() {\n"
    "  float d = texture(bw_BaseTexture, v_Texcoord).a;\n"
    "  vec4 c = vec4(0.0);\n"
    "  if (bw_SDF_DrawGlow > 0.5) {\n"
    "    float g = smoothstep(bw_SDF_Glow_MinMax.x, bw_SDF_Glow_MinMax.y, d);\n"
    "    c = vec4(bw_SDF_Glow_Col.rgb, bw_SDF_Glow_Col.a * g);\n"
    "  }\n"
    "  if (bw_SDF_DrawOutline > 0.5) {\n"
    "    c = mix(c, bw_SDF_Outline_Col, Coverage(d, bw_SDF_Outline_Thresh));\n"
    "  }\n"
    "  c = mix(c, bw_SDF_Core_Col * vec4(v_Colour.rgb, 1.0), Coverage(d, bw_SDF_Core_Thresh));\n"
    "  o_Colour = vec4(c.rgb, c.a * v_Colour.a);\n"
    "}\n";

// A wide ramp between two thresholds takes the place of the sharp edge. The vertex colour's rgb is
// left out, so coloured text keeps the shadow colour, but its alpha still fades the shadow.
const char kFontSdfBlurPixel[] = BW_SDF_PIXEL_HEAD
    "uniform vec2 bw_SDF_Blur_MinMax;\n"
    "uniform vec4 bw_SDF_Blur_Col;\n"
    "void main() {\n"
    "  float d = texture(bw_BaseTexture, v_Texcoord).a;\n"
    "  float s = smoothstep(bw_SDF_Blur_MinMax.x, bw_SDF_Blur_MinMax.y, d);\n"
    "  o_Colour = vec4(bw_SDF_Blur_Col.rgb, bw_SDF_Blur_Col.a * s * v_Colour.a);\n"
    "}\n";
