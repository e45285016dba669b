/*
 * Builds the GLSL 330 source texts of the built-in programs and looks up a vertex and fragment
 * pair by program number. Two macros carry the text each stage shares, and string literal joining
 * puts one in front of each shader's own main. ClipPosition and FogFactor run per vertex; Finish
 * then applies the alpha test and fog per fragment. Both stages of a pair need the same BW_PLAIN
 * setting, as a fragment shader that reads v_Fog does not link with a vertex shader lacking it.
 */
#include "runner/graphics/builtin_programs.h"

namespace bw {
namespace {

#define BW_VERTEX_BLOCKS                                                            \
  "#version 330 core\n"                                                             \
  "layout(std140, row_major) uniform ModelViewProjectionConstantBuffer {\n"         \
  "  mat4 worldmat; mat4 worldviewmat; mat4 worldviewprojmat; };\n"                 \
  "layout(std140) uniform MaterialConstantBuffer {\n"                               \
  "  int lightingenable; int fogenable; float fogstart; float rcpfogrange; };\n"    \
  "layout(std140) uniform DeviceTarget { vec4 bw_TargetFlip; };\n"                  \
  "in vec3 in_Position;\n"                                                          \
  "in vec4 in_Colour;\n"                                                            \
  "float FogFactor(vec4 p) {\n"                                                     \
  "#ifdef BW_PLAIN\n"                                                               \
  "  return 0.0;\n"                                                                 \
  "#else\n"                                                                         \
  "  return fogenable != 0 ? ((p * worldviewmat).z - fogstart) * rcpfogrange : 0.0;\n" \
  "#endif\n"                                                                        \
  "}\n"                                                                             \
  "#ifdef BW_DEPTH_ORDER\n"                                                         \
  "uniform ivec2 bw_DepthOrder;\n"                                                  \
  "#endif\n"                                                                        \
  "vec4 ClipPosition(vec4 p) {\n"                                                   \
  "  vec4 c = p * worldviewprojmat;\n"                                              \
  "  c.y *= bw_TargetFlip.x;\n"                                                     \
  "  c.z = c.z * 2.0 - c.w;\n"                                                      \
  "#ifdef BW_DEPTH_ORDER\n"                                                         \
  "  gl_ClipDistance[0] = c.w + c.z;\n"                                             \
  "  gl_ClipDistance[1] = c.w - c.z;\n"                                             \
  "  int order = bw_DepthOrder.x + (gl_VertexID - bw_DepthOrder.y) / 4;\n"          \
  "  c.z = (1.0 - float(order + 1) * (1.0 / 2097152.0)) * c.w;\n"                   \
  "#endif\n"                                                                        \
  "  return c;\n"                                                                   \
  "}\n"

// v_Fog leaves unclamped: eye depth 300, fogstart 100 and rcpfogrange 0.0025 give 0.5, depth 700
// gives 1.5. Finish clamps per fragment, after interpolation.
const char kPositionColourVertex[] = BW_VERTEX_BLOCKS
    "out vec4 v_Colour;\n"
    "#ifndef BW_PLAIN\n"
    "out float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = ClipPosition(p);\n"
    "  v_Colour = in_Colour;\n"
    "#ifndef BW_PLAIN\n"
    "  v_Fog = FogFactor(p);\n"
    "#endif\n"
    "}\n";

const char kTexturedVertex[] = BW_VERTEX_BLOCKS
    "in vec2 in_TextureCoord;\n"
    "out vec4 v_Colour;\n"
    "out vec2 v_Texcoord;\n"
    "#ifndef BW_PLAIN\n"
    "out float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = ClipPosition(p);\n"
    "  v_Colour = in_Colour;\n"
    "  v_Texcoord = in_TextureCoord;\n"
    "#ifndef BW_PLAIN\n"
    "  v_Fog = FogFactor(p);\n"
    "#endif\n"
    "}\n";

// Light directions point away from the light, hence the dot with -n. A point light has no falloff:
// with range 100 it counts in full at distance 99 and not at all at 100. Ambient is added after
// the vertex colour tints the sum, so sum 0.5, colour 0.8 and ambient 0.2 give 0.6. Alpha stays
// the vertex's own.
const char kNormalLitVertex[] = BW_VERTEX_BLOCKS
    "struct Light { vec3 posdir; float range; vec4 diffusecol; };\n"
    "layout(std140) uniform LightingConstantBuffer {\n"
    "  vec4 ambientcol; Light m_dirlights[8]; Light m_pointlights[8]; };\n"
    "in vec3 in_Normal;\n"
    "in vec2 in_TextureCoord;\n"
    "out vec4 v_Colour;\n"
    "out vec2 v_Texcoord;\n"
    "#ifndef BW_PLAIN\n"
    "out float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = ClipPosition(p);\n"
    "  v_Colour = in_Colour;\n"
    "  if (lightingenable != 0) {\n"
    "    vec3 n = normalize(in_Normal * mat3(worldmat));\n"
    "    vec3 wp = (p * worldmat).xyz;\n"
    "    vec3 sum = vec3(0.0);\n"
    "    for (int i = 0; i < 8; ++i) {\n"
    "      sum += max(dot(-n, m_dirlights[i].posdir), 0.0) * m_dirlights[i].diffusecol.rgb;\n"
    "      vec3 d = wp - m_pointlights[i].posdir;\n"
    "      float dist = length(d);\n"
    "      float inside = dist < m_pointlights[i].range ? 1.0 : 0.0;\n"
    "      sum += inside * max(dot(-n, d / dist), 0.0) * m_pointlights[i].diffusecol.rgb;\n"
    "    }\n"
    "    v_Colour.rgb = min(sum * in_Colour.rgb + ambientcol.rgb, vec3(1.0));\n"
    "  }\n"
    "  v_Texcoord = in_TextureCoord;\n"
    "#ifndef BW_PLAIN\n"
    "  v_Fog = FogFactor(p);\n"
    "#endif\n"
    "}\n";

// in_Normal is declared but not read, so the linker may drop it and its attribute location then
// reads -1.
const char kNormalUnlitVertex[] = BW_VERTEX_BLOCKS
    "in vec3 in_Normal;\n"
    "in vec2 in_TextureCoord;\n"
    "out vec4 v_Colour;\n"
    "out vec2 v_Texcoord;\n"
    "#ifndef BW_PLAIN\n"
    "out float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = ClipPosition(p);\n"
    "  v_Colour = in_Colour;\n"
    "  v_Texcoord = in_TextureCoord;\n"
    "#ifndef BW_PLAIN\n"
    "  v_Fog = FogFactor(p);\n"
    "#endif\n"
    "}\n";

// in_TextureCoord is a single float here, the point's side: 16 at scale 2 gives 32 pixels. OpenGL
// heeds gl_PointSize only while GL_PROGRAM_POINT_SIZE is enabled.
const char kPointSpriteVertex[] = BW_VERTEX_BLOCKS
    "in float in_TextureCoord;\n"
    "uniform float bw_PointScale;\n"
    "out vec4 v_Colour;\n"
    "#ifndef BW_PLAIN\n"
    "out float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = ClipPosition(p);\n"
    "  gl_PointSize = in_TextureCoord * bw_PointScale;\n"
    "  v_Colour = in_Colour;\n"
    "#ifndef BW_PLAIN\n"
    "  v_Fog = FogFactor(p);\n"
    "#endif\n"
    "}\n";

#define BW_PIXEL_BLOCK                                                                  \
  "#version 330 core\n"                                                                 \
  "layout(std140) uniform PixelMaterialConstantBuffer {\n"                              \
  "  int fogenable; float fogcol_r; float fogcol_g; float fogcol_b;\n"                  \
  "  int alphatestenable; float alpharef; vec2 pad; } ps;\n"                               \
  "out vec4 o_Colour;\n"                                                                \
  "vec4 Finish(vec4 col, float fog) {\n"                                                \
  "#ifndef BW_PLAIN\n"                                                                  \
  "  if (ps.alphatestenable != 0 && ps.alpharef >= col.a) discard;\n"                         \
  "  if (ps.fogenable != 0) {\n"                                                        \
  "    float f = clamp(fog, 0.0, 1.0);\n"                                               \
  "    col.rgb = col.rgb + f * (vec3(ps.fogcol_r, ps.fogcol_g, ps.fogcol_b) - col.rgb);\n"       \
  "  }\n"                                                                               \
  "#endif\n"                                                                            \
  "  return col;\n"                                                                     \
  "}\n"

// The alpha test sees the tinted alpha: texel 0.8 times vertex 0.5 is tested as 0.4.
const char kTexturedPixel[] = BW_PIXEL_BLOCK
    "uniform sampler2D simpleTexture;\n"
    "in vec4 v_Colour;\n"
    "in vec2 v_Texcoord;\n"
    "#ifdef BW_PLAIN\n"
    "const float v_Fog = 0.0;\n"
    "#else\n"
    "in float v_Fog;\n"
    "#endif\n"
    "void main() { o_Colour = Finish(texture(simpleTexture, v_Texcoord) * v_Colour, v_Fog); }\n";

// With bw_PointMirror 1 on an axis, coordinate 0.25 becomes 0.75; with 0 it stays 0.25.
const char kPointSpritePixel[] = BW_PIXEL_BLOCK
    "uniform sampler2D simpleTexture;\n"
    "uniform vec2 bw_PointMirror;\n"
    "in vec4 v_Colour;\n"
    "#ifdef BW_PLAIN\n"
    "const float v_Fog = 0.0;\n"
    "#else\n"
    "in float v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "  vec2 uv = abs(bw_PointMirror - gl_PointCoord);\n"
    "  o_Colour = Finish(texture(simpleTexture, uv) * v_Colour, v_Fog);\n"
    "}\n";

// Reads only v_Colour and v_Fog, which lets it pair with both the position-colour and the
// point-sprite vertex shaders.
const char kColourPixel[] = BW_PIXEL_BLOCK
    "in vec4 v_Colour;\n"
    "#ifdef BW_PLAIN\n"
    "const float v_Fog = 0.0;\n"
    "#else\n"
    "in float v_Fog;\n"
    "#endif\n"
    "void main() { o_Colour = Finish(v_Colour, v_Fog); }\n";

// Rows are indexed by BuiltinProgram, so their order must follow the enum: kProgramNormalUnlit (2)
// comes before kProgramNormalLit (3). A missing row would leave null texts at the end.
const BuiltinProgramText kPrograms[kBuiltinProgramCount] = {
    {kPositionColourVertex, kColourPixel},
    {kTexturedVertex, kTexturedPixel},
    {kNormalUnlitVertex, kTexturedPixel},
    {kNormalLitVertex, kTexturedPixel},
    {kPointSpriteVertex, kPointSpritePixel},
    {kPointSpriteVertex, kColourPixel},
};

}  // namespace
}  // namespace bw

const BuiltinProgramText& bw::Graphics_BuiltinProgramText(BuiltinProgram program) {
  // Valid programs are 0 to 5; kBuiltinProgramCount is no row. The reference points into static
  // storage.
  return bw::kPrograms[program];
}
