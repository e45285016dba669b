#pragma once
// Test support: the vertex program the shader tests share, which passes the vertex colour on and
// places the vertex with the built-in world-view-projection matrix.

namespace bw::shader_test_support {

inline constexpr char kColourVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "out vec4 v_Colour;\n"
    "void main() {\n"
    "  v_Colour = in_Colour;\n"
    "  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0);\n"
    "}\n";

}  // namespace bw::shader_test_support
