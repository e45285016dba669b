#pragma once
// Thin adapter over a linked OpenGL program's interface for user shaders: its vertex attributes,
// uniform blocks and uniforms (with their places in the blocks), block bindings, and uploads of
// loose uniforms. Every call needs the window's context current; names are OpenGL object names.

#include <cstdint>
#include <string>

namespace bw {

// One active vertex attribute; false past the last. Built-in inputs (gl_*) are skipped by the
// caller (their location is -1).
struct GlProgramAttrib {
  std::string name;
  int32_t location = -1;
};
bool GlProgram_Attrib(uint32_t program, int32_t index, GlProgramAttrib* out);

// One active uniform block: its byte size and the stages that read it.
struct GlProgramBlock {
  std::string name;
  int32_t size = 0;
  bool vertex = false;
  bool fragment = false;
};
bool GlProgram_Block(uint32_t program, int32_t index, GlProgramBlock* out);
void GlProgram_BindBlock(uint32_t program, int32_t block, int32_t binding);

// Number kinds of a uniform's elements.
enum GlUniformKind : int32_t { kGlUniformFloat = 0, kGlUniformInt = 1, kGlUniformBool = 2,
                               kGlUniformSampler = 3, kGlUniformOther = 4 };
// One active uniform. Members of a block have its index, byte offset and strides; loose uniforms
// have block -1 and a location. Arrays are named without their "[0]".
struct GlProgramUniform {
  std::string name;
  int32_t block = -1;
  int32_t location = -1;
  int32_t offset = 0;
  int32_t arrayStride = 0;
  int32_t matrixStride = 0;
  int32_t arraySize = 1;
  bool isArray = false;
  int32_t kind = kGlUniformFloat;
  int32_t columns = 1;  // a matrix's column count; a vector's component count
  int32_t rows = 1;     // a matrix's row count; 1 for scalars and vectors
};
bool GlProgram_Uniform(uint32_t program, int32_t index, GlProgramUniform* out);

// Writes count elements of a loose uniform of the program in use: tightly packed floats (column
// by column for matrices) or ints.
void GlProgram_SetUniform(int32_t location, int32_t kind, int32_t columns, int32_t rows,
                          int32_t count, const void* data);
// Sets a sampler uniform of the program to a texture unit.
void GlProgram_SetSampler(uint32_t program, int32_t location, int32_t unit);

}  // namespace bw
