#pragma once
// The program a draw of a shader runs, made from the shader's texts for what the draw needs.
//
// Switch uniforms: integer or boolean uniforms that the texts name on a line
// `#pragma bw_switches NAME NAME ...`. A software rasteriser pays for the code of a branch or
// loop that a uniform turns off at every pixel, entered or not; so each draw runs a program made
// from the same texts with the switches' current values written in as constants, where the
// compiler drops the code they turn off. Such a program is made when a draw first needs its
// values, and kept.
//
// Light lists: `#pragma bw_light_list COUNT POSITIONS COLOURS` names two arrays of as many
// vectors, a light's position with its reach in the last component and its colour in the first
// three, and an integer COUNT that the runtime fills. A light of no reach (0 or less) or of
// colour 0 adds nothing, so the program is handed only the others, packed from the first element
// in their order, and COUNT says how many: a loop up to COUNT evaluates only the lights that are
// on, whatever the caller's table holds.
//
// The shader's own record keeps every uniform as its setters wrote it; the program a draw runs
// takes them from it before it draws.

#include <cstdint>
#include <string>
#include <vector>

struct CompiledShader;

namespace bw {

struct ShaderDirectives {
  std::vector<std::string> switches;  // in order, each once
  struct LightList {
    std::string count, positions, colours;
  };
  std::vector<LightList> lightLists;
};

// The directives of a program's texts.
ShaderDirectives ShaderDirectives_Read(const std::string& vertexText, const std::string& pixelText);

// `text` with the declaration `uniform TYPE NAME;` of each switch written as a constant of its
// value (`values` holds four words a switch, its components first) and the directive lines
// blanked, so that error line numbers stay the author's. A switch the text does not declare on
// one line as an integer or boolean scalar or vector is left as it is.
std::string ShaderDirectives_Specialise(const std::string& text, const std::vector<std::string>& names,
                                        const std::vector<int32_t>& components, const std::vector<int32_t>& values);

// The program the current draw runs for `shader`: itself when it has no directives (or the
// program for its switches' values cannot be made), else the one made for those values, with the
// shader's uniforms written into it and its light lists packed.
CompiledShader* Shader_ProgramForDraw(CompiledShader* shader);

}  // namespace bw
