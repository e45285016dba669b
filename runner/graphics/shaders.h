#pragma once
// Shader assets compiled into device programs. A shader asset carries GLSL program texts for its
// vertex and pixel stages; a text the device refuses fails the compile with the stage's error
// text, which shader_set later reports. Compiled shaders live in the shader table for the run.
//
// Each compiled shader keeps a CPU copy of every constant buffer: one per uniform block of the
// program (std140, uploaded into a uniform buffer) and one for its loose uniforms, laid out as
// registers of 16 bytes (each variable, array element and matrix column starts a register) and
// uploaded with the program's own uniform calls. Setters only write the copies and mark them
// dirty when a byte changed; BindConstantBuffers uploads what changed when the shader draws (of
// the loose uniforms, those whose values differ from the ones the program was last given). Vertex inputs name
// their semantic ("in_Position", "in_Colour", "in_Normal", "in_TextureCoord", or a semantic name
// such as "in_BLENDWEIGHT", a trailing number being the semantic index).

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl_device.h"

// Indices of the built-in uniforms a shader may declare (-1 when it does not).
enum ShaderBuiltinUniform : int32_t {
  kShaderBaseTexture = 0,  // a sampler's bind slot
  kShaderMatrices,
  kShaderLightsDirection,
  kShaderLightsPosRange,
  kShaderLightsColour,
  kShaderAmbientColour,
  kShaderLightingEnabled,
  kShaderVSFogEnabled,
  kShaderPSFogEnabled,
  kShaderFogStart,
  kShaderRcpFogRange,
  kShaderFogColour,
  kShaderAlphaTestEnabled,
  kShaderAlphaRefValue,
  kShaderBuiltinCount,
};

// Number kinds of a uniform's elements.
enum ShaderVariableType : int32_t {
  kShaderTypeOther = 0,
  kShaderTypeBool = 1,
  kShaderTypeInt = 2,
  kShaderTypeFloat = 5,
};

// One shader of the game's shader table. Read from the game data, its program texts and
// attribute names point into the loaded data, which outlives the table.
struct ShaderAsset {
  int32_t index = -1;  // its slot in the shader table
  std::string name;
  // The data's shader type (its type word without bit 31); 1: matrices arrive column by column
  // and are stored transposed.
  int32_t sourceLanguage = 0;
  // The stages' program texts; when one is missing the other holds that stage's error text.
  const char* vertexText = nullptr;
  const char* pixelText = nullptr;
  std::string errorText;
  uint8_t errorInPixel = 0;
  int32_t compiledIndex = -1;
  // Read from the game data and not compiled yet: the shader table compiles it when it is first
  // asked for, so a shader nothing uses costs no program before the first frame.
  bool compileOnFirstUse = false;
  int32_t builtins[kShaderBuiltinCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The names of the vertex attributes the asset lists (null for a name the data leaves out).
  std::vector<const char*> attributeNames;
};

struct ShaderConstantBuffer {
  int32_t slot = -1;  // uniform block binding point; -1 for the loose uniforms
  int32_t size = 0;
  int32_t stage = 0;  // 0 vertex, 1 pixel
  std::vector<uint8_t> copy;
  // The loose uniforms' bytes as last handed to the program: a draw after a change sends the
  // uniforms whose bytes differ from these, not every one of them. Empty until the first send and
  // whenever the program is made again, when every uniform goes.
  std::vector<uint8_t> sent;
  uint32_t buffer = 0;  // the device's uniform buffer (blocks only)
  uint8_t dirty = 1;
};

struct ShaderUniform {
  std::string name;
  uint8_t* data = nullptr;  // into its buffer's copy
  int32_t buffer = -1;
  int32_t offset = 0;
  int32_t size = 4;
  int32_t type = kShaderTypeFloat;
  int32_t columns = 1;
  int32_t rows = 1;
  int32_t elements = 1;  // 0 when not an array
  // How the device reads a loose uniform out of the copy.
  int32_t location = -1;
  int32_t arrayStride = 16;
  int32_t matrixStride = 16;
};

struct ShaderSampler {
  std::string name;
  int32_t slot = -1;  // the texture stage it reads
  int32_t stage = 1;
};

// A vertex input of the program: its semantic code (1 POSITION .. 12 FOG) and index.
struct ShaderInputSemantic {
  int32_t code = 0;
  int32_t index = 0;
  int32_t location = -1;
};

// Where the attributes of one vertex format are in its vertices, for one program.
struct DeviceInputLayout {
  int32_t count = 0;
  bw::GlVertexAttrib attribs[16];
};
struct InputLayoutCacheEntry {
  uint32_t format = 0xFFFFFFFFu;
  std::unique_ptr<DeviceInputLayout> layout;  // null when it cannot be made
};

struct ShaderSpecialisation;

struct CompiledShader {
  CompiledShader();
  ~CompiledShader();
  uint32_t program = 0;
  std::string vertexText, pixelText;  // kept to make the program again after a device loss
  std::vector<ShaderConstantBuffer> buffers;
  std::vector<ShaderSampler> samplers;
  std::vector<ShaderUniform> uniforms;
  std::vector<ShaderInputSemantic> inputs;
  std::vector<InputLayoutCacheEntry> layouts;
  int32_t lastLayout = -1;
  std::vector<uint32_t> scratch;  // a loose uniform's values packed for the device
  // The draw directives (shader_draw_program.h): the switches' indices among `uniforms`, the
  // light lists' (count, positions, colours), and the programs made for the values the switches
  // have held. A program made for one set of values names the shader it was made from, whose
  // sampler stages it keeps.
  std::vector<int32_t> switches;
  struct LightList {
    int32_t count = -1, positions = -1, colours = -1;
  };
  std::vector<LightList> lightLists;
  std::vector<int32_t> switchValues;  // the values of the draw being made
  // The kinds of draw (shader_draw_program.h) this program has been drawn with, one bit each:
  // the rasteriser has made its code for them.
  std::bitset<256> drawnKinds;
  // Whether a frame of play has drawn with the shader (any of its programs).
  bool drawnInPlay = false;
  std::vector<std::unique_ptr<ShaderSpecialisation>> specialised;
  const CompiledShader* specialisedFrom = nullptr;
  // The device program a kind of draw runs (shader_draw_program.h): this one for the first kind
  // it is drawn in (`firstKind`, -1 before), one made from the same texts for each other kind
  // (null where that could not be made: this one draws there). Such a program names the one it
  // stands for in `kindOf`; the kinds drawn are counted on that one.
  int32_t firstKind = -1;
  std::vector<std::pair<int32_t, std::unique_ptr<CompiledShader>>> kindPrograms;
  CompiledShader* kindOf = nullptr;

  // The common writer of the setters: vector arrays one element per register, matrices of
  // column-by-column shaders transposed, anything else copied up to the uniform's size.
  // `beforeChange`, when given, runs once before the first byte that changes is written, and not
  // at all when the values are there already.
  void SetUniformData(int32_t uniform, const void* data, int32_t bytes, void (*beforeChange)() = nullptr);
  // Uploads the changed copies and binds the blocks; the program must be in use.
  void BindConstantBuffers();
  const DeviceInputLayout* GetInputLayout(uint32_t format);
  // The program made from the kept texts: 0, or -1 (vertex stage refused), -2 (pixel stage).
  int32_t CreateDeviceObjects();
  void ReleaseDeviceObjects();
  // The switch uniforms and light lists the texts name, among the reflected uniforms.
  void FindDrawDirectives();
};

// A program made for one set of switch values: the pairs (the shader's uniform, its own) of the
// uniforms it takes as they are, and its own indices of each light list's uniforms (-1 for one
// its compiler dropped); null when its texts could not be made into a program.
struct ShaderSpecialisation {
  std::vector<int32_t> values;
  std::unique_ptr<CompiledShader> program;
  std::vector<std::pair<int32_t, int32_t>> shared;
  std::vector<CompiledShader::LightList> lightLists;
};

namespace bw::Graphics {
// A compiled-shader index, or -1 (vertex stage refused) or -2 (pixel stage refused).
int32_t Shader_Create(const char* vertexText, const char* pixelText);
bool Shader_Compile(ShaderAsset* asset);
int32_t Shader_GetSamplerIndex(const ShaderAsset* asset, const char* name);
int32_t Shader_GetUniformIndex(const ShaderAsset* asset, const char* name);
void Shaders_ReleaseDeviceObjects();
void Shaders_RecreateDeviceObjects();
// Setters of the current shader's uniforms: false, changing nothing, for a negative or unknown
// uniform index or without a current compiled shader. The scalar and vector forms take at most
// 4 values (the rest 0); the array forms report a count larger than the uniform holds.
bool Shader_SetUniformF(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformI(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformIAlt(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformFArray(int32_t uniform, int32_t count, const float* values);
bool Shader_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values);
bool Shader_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices);
// The input layout of a vertex format (bit 24 set) or built-in layout (16, 24, 36) for a
// program's inputs, made once per format and kept in the cache (also when it cannot be made).
const DeviceInputLayout* GetInputLayout(uint32_t format, int32_t* lastUsed,
                                        std::vector<InputLayoutCacheEntry>* cache,
                                        const ShaderInputSemantic* semantics,
                                        int32_t semanticCount, uint32_t program);
}  // namespace bw::Graphics

namespace bw {
// The shader asset drawing uses, or null for the built-in programs.
ShaderAsset*& Graphics_ShaderCurrent();
// The current shader's compiled record when it can draw, else null (the batch draws with the
// built-in programs).
CompiledShader* Graphics_ShaderCurrentCompiled();
// The five matrices (view, projection, world, world-view, world-view-projection) into the
// current shader's "bw_Matrices", when it declares them.
void Graphics_ShaderUploadMatrices();
// The semantic code of an input's name (4, TEXCOORD, for names of no semantic).
int32_t Graphics_ShaderSemanticCode(const char* name, int32_t* index);
// Every compiled shader released and forgotten, none current: the shader table is refilled
// (and tests start afresh).
void Graphics_ShadersClear();

// The shader being compiled, for the error context of event type -1 (the compiler sets it
// around each compilation).
struct ShaderCompileContext {
  bool active = false;    // a compilation is running
  const char* name = "";
  bool fragment = false;  // else a vertex shader
};
ShaderCompileContext& Graphics_ShaderCompileContext();
CompiledShader* Graphics_ShaderCompiled(int32_t index);

bool Shader_InitBuiltinUniforms(ShaderAsset* asset);
// Reports the asset's stored compile error as a runtime error in the shader's context.
void Shader_ReportCompileError(const ShaderAsset* asset);
}  // namespace bw
