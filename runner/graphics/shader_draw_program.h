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
ShaderDirectives Graphics_ShaderDirectivesRead(const std::string& vertexText, const std::string& pixelText);

// `text` with the declaration `uniform TYPE NAME;` of each switch written as a constant of its
// value (`values` holds four words a switch, its components first) and the directive lines
// blanked, so that error line numbers stay the author's. A switch the text does not declare on
// one line as an integer or boolean scalar or vector is left as it is.
std::string Graphics_ShaderDirectivesSpecialise(const std::string& text, const std::vector<std::string>& names,
                                        const std::vector<int32_t>& components, const std::vector<int32_t>& values);

// The kind of a draw as the software rasteriser tells draws apart when it makes a program's code:
// whether blending is on, whether the target has a depth buffer, and for the base stage and the
// next one whether the texture's sides are powers of two and whether it is made to hold a mip
// chain (a picture's texture; a surface's is not). A number under 256.
struct ShaderDrawKind {
  bool blended = false, depth = false;
  bool powerOfTwo[2][2] = {{true, true}, {true, true}};  // [stage][across, down]
  bool mipStorage[2] = {true, true};
  int32_t Bits() const;
};
// The kind of `shader`'s draw about to be made with the bound target, textures and blending (the
// next stage's texture counts where the shader samples it).
ShaderDrawKind Graphics_ShaderDrawKindNow(const CompiledShader* shader);

// The program the current draw runs for `shader`: itself when it has no directives (or the
// program for its switches' values cannot be made), else the one made for those values, with the
// shader's uniforms written into it and its light lists packed.
//
// The rasteriser makes a program's code inside its first draw of each kind, tens of milliseconds
// a time; so a frame of play never makes a program for new values nor draws one first in a kind:
// when the shader's own program has been drawn in that kind already, it draws (the same pixels,
// only slower), and the values and kind wait for the draw-ahead to make the program and draw it
// once in that kind (ShaderDrawAhead_*). Where the shader's own program has not been drawn in the
// kind either, the program for the values is made and drawn now: one first draw either way.
// Each program draws the first kind it meets itself, and every other kind with a device program
// of its own made from the same texts (CompiledShader::kindPrograms): the code the rasteriser
// keeps on disk for a kind is then found again in the next run, whatever order the kinds come in.
// `kind` is the draw's (Graphics_ShaderDrawKindNow), the same for the shader and every program made from it.
CompiledShader* Graphics_ShaderProgramForDraw(CompiledShader* shader, const ShaderDrawKind& kind);
// After a draw with the program Graphics_ShaderProgramForDraw gave: it has been drawn in this kind.
void Graphics_ShaderProgramDrawn(CompiledShader* program, const ShaderDrawKind& kind);
// Test support: the times a program made for switch values was first drawn in a kind by a draw
// of play rather than by the draw-ahead.
int32_t& Graphics_ShaderFirstDrawsInPlay();

// The draw-ahead's side. A program and kind waiting to be drawn ahead: the shader it is made
// from, the switch values (as Graphics_ShaderProgramForDraw packs them) and the kind.
struct ShaderDrawAheadWait {
  CompiledShader* shader = nullptr;
  std::vector<int32_t> values;
  ShaderDrawKind kind;
};
// The waits, oldest first; the draw-ahead takes the first with Graphics_ShaderDrawAheadTake.
const std::vector<ShaderDrawAheadWait>& Graphics_ShaderDrawAheadWaiting();
ShaderDrawAheadWait Graphics_ShaderDrawAheadTake();
// Guesses: when a program for values play met is first drawn in a kind, the values with one
// switch turned off (all its words 0) are guessed in that kind, unless made and drawn there
// already; the draw-ahead draws them after everything else. A guess drawn guesses nothing more.
const std::vector<ShaderDrawAheadWait>& Graphics_ShaderDrawAheadGuesses();
// The oldest guess not drawn since it was made; an empty wait (no shader) when none is left.
ShaderDrawAheadWait Graphics_ShaderDrawAheadTakeGuess();
// While a draw-ahead draw is made: the shader's own program (`ownProgram`), or the program for
// `values` (null: the switches as they stand), is drawn, whatever has been drawn before; `guess`
// when it is one of the guesses.
void Graphics_ShaderDrawAheadBegin(bool ownProgram, const std::vector<int32_t>* values, bool guess = false);
void Graphics_ShaderDrawAheadEnd();
// After the draw-ahead drew a wait: its program counts as drawn in the wait's kind.
void Graphics_ShaderDrawAheadDrawn(const ShaderDrawAheadWait& wait);
// The waits and guesses of a shader whose programs go (its device objects released, or it is freed).
void Graphics_ShaderDrawAheadForget(const CompiledShader* shader);
// Test support: every wait and guess dropped.
void Graphics_ShaderDrawAheadReset();

}  // namespace bw
