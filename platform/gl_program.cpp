/*
 * Reads a linked program's active attributes, blocks and uniforms into plain structs, and writes
 * back block bindings, uniform values and sampler units. Each query takes an index that a caller
 * can raise from zero until false comes back, and false leaves the output untouched. The kind,
 * columns and rows reported for a uniform are what the upload switches on, so the two must keep
 * the same meaning.
 */
#include "platform/gl_program.h"

#include <epoxy/gl.h>

namespace bw {
namespace {

// Starts from a float scalar, so each case sets only what differs. OpenGL names matrices columns
// first: GL_FLOAT_MAT2x3 gives 2 columns and 3 rows. Types not listed become kGlUniformOther,
// shaped 1 by 1.
void Shape(GLenum type, GlProgramUniform* u) {
  u->kind = kGlUniformFloat;
  u->columns = 1;
  u->rows = 1;
  switch (type) {
    case GL_FLOAT: break;
    case GL_FLOAT_VEC2: u->columns = 2; break;
    case GL_FLOAT_VEC3: u->columns = 3; break;
    case GL_FLOAT_VEC4: u->columns = 4; break;
    case GL_FLOAT_MAT2: u->columns = 2; u->rows = 2; break;
    case GL_FLOAT_MAT3: u->columns = 3; u->rows = 3; break;
    case GL_FLOAT_MAT4: u->columns = 4; u->rows = 4; break;
    case GL_FLOAT_MAT2x3: u->columns = 2; u->rows = 3; break;
    case GL_FLOAT_MAT2x4: u->columns = 2; u->rows = 4; break;
    case GL_FLOAT_MAT3x2: u->columns = 3; u->rows = 2; break;
    case GL_FLOAT_MAT3x4: u->columns = 3; u->rows = 4; break;
    case GL_FLOAT_MAT4x2: u->columns = 4; u->rows = 2; break;
    case GL_FLOAT_MAT4x3: u->columns = 4; u->rows = 3; break;
    case GL_INT: u->kind = kGlUniformInt; break;
    case GL_INT_VEC2: u->kind = kGlUniformInt; u->columns = 2; break;
    case GL_INT_VEC3: u->kind = kGlUniformInt; u->columns = 3; break;
    case GL_INT_VEC4: u->kind = kGlUniformInt; u->columns = 4; break;
    case GL_BOOL: u->kind = kGlUniformBool; break;
    case GL_BOOL_VEC2: u->kind = kGlUniformBool; u->columns = 2; break;
    case GL_BOOL_VEC3: u->kind = kGlUniformBool; u->columns = 3; break;
    case GL_BOOL_VEC4: u->kind = kGlUniformBool; u->columns = 4; break;
    case GL_SAMPLER_1D: case GL_SAMPLER_2D: case GL_SAMPLER_3D: case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW: case GL_SAMPLER_2D_ARRAY:
      u->kind = kGlUniformSampler;
      break;
    default: u->kind = kGlUniformOther; break;
  }
}

}  // namespace

bool GlProgram_Attrib(uint32_t program, int32_t index, GlProgramAttrib* out) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
  if (index < 0 || index >= count) return false;
  char name[256];
  GLsizei length = 0;
  GLint size = 0;
  GLenum type = 0;
  glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof name, &length, &size, &type, name);
  out->name.assign(name, static_cast<size_t>(length));
  out->location = glGetAttribLocation(program, name);
  return true;
}

bool GlProgram_Block(uint32_t program, int32_t index, GlProgramBlock* out) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
  if (index < 0 || index >= count) return false;
  char name[256];
  GLsizei length = 0;
  glGetActiveUniformBlockName(program, static_cast<GLuint>(index), sizeof name, &length, name);
  out->name.assign(name, static_cast<size_t>(length));
  GLint v = 0;
  glGetActiveUniformBlockiv(program, static_cast<GLuint>(index), GL_UNIFORM_BLOCK_DATA_SIZE, &v);
  out->size = v;
  glGetActiveUniformBlockiv(program, static_cast<GLuint>(index), GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, &v);
  out->vertex = v != 0;
  glGetActiveUniformBlockiv(program, static_cast<GLuint>(index), GL_UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER, &v);
  out->fragment = v != 0;
  return true;
}

// The binding is stored in the program object itself, so the program need not be in use.
void GlProgram_BindBlock(uint32_t program, int32_t block, int32_t binding) {
  glUniformBlockBinding(program, static_cast<GLuint>(block), static_cast<GLuint>(binding));
}

bool GlProgram_Uniform(uint32_t program, int32_t index, GlProgramUniform* out) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  if (index < 0 || index >= count) return false;
  char name[256];
  GLsizei length = 0;
  GLint size = 0;
  GLenum type = 0;
  const GLuint i = static_cast<GLuint>(index);
  glGetActiveUniform(program, i, sizeof name, &length, &size, &type, name);
  out->name.assign(name, static_cast<size_t>(length));
  // An array is reported under its first element's name: "lights[0]" becomes "lights" with isArray
  // set. The size test asks for more than the suffix's three characters, so the stripped name is
  // never empty.
  out->isArray = out->name.size() > 3 && out->name.compare(out->name.size() - 3, 3, "[0]") == 0;
  if (out->isArray) out->name.resize(out->name.size() - 3);
  out->arraySize = size;
  Shape(type, out);
  GLint v = -1;
  glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_BLOCK_INDEX, &v);
  // A uniform outside any block gives -1 here, and its offset and strides then also come back as
  // -1 rather than the struct's zero defaults.
  out->block = v;
  glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_OFFSET, &v);
  out->offset = v;
  glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_ARRAY_STRIDE, &v);
  out->arrayStride = v;
  glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_MATRIX_STRIDE, &v);
  out->matrixStride = v;
  // The local buffer still holds the unstripped name, which OpenGL accepts for an array's first
  // element. Block members have no location to ask for.
  out->location = out->block < 0 ? glGetUniformLocation(program, name) : -1;
  return true;
}

void GlProgram_SetUniform(int32_t location, int32_t kind, int32_t columns, int32_t rows,
                          int32_t count, const void* data) {
  if (location < 0 || count <= 0) return;
  const auto* f = static_cast<const GLfloat*>(data);
  const auto* n = static_cast<const GLint*>(data);
  // Matrices are picked by shape alone, whatever the kind: 4 columns and 3 rows make 43, the 4x3
  // call. GL_FALSE means the data is already column by column, so nothing is transposed.
  if (rows > 1) {
    switch (columns * 10 + rows) {
      case 22: glUniformMatrix2fv(location, count, GL_FALSE, f); break;
      case 33: glUniformMatrix3fv(location, count, GL_FALSE, f); break;
      case 44: glUniformMatrix4fv(location, count, GL_FALSE, f); break;
      case 23: glUniformMatrix2x3fv(location, count, GL_FALSE, f); break;
      case 24: glUniformMatrix2x4fv(location, count, GL_FALSE, f); break;
      case 32: glUniformMatrix3x2fv(location, count, GL_FALSE, f); break;
      case 34: glUniformMatrix3x4fv(location, count, GL_FALSE, f); break;
      case 42: glUniformMatrix4x2fv(location, count, GL_FALSE, f); break;
      case 43: glUniformMatrix4x3fv(location, count, GL_FALSE, f); break;
      default: break;
    }
    return;
  }
  if (kind == kGlUniformFloat) {
    switch (columns) {
      case 1: glUniform1fv(location, count, f); break;
      case 2: glUniform2fv(location, count, f); break;
      case 3: glUniform3fv(location, count, f); break;
      default: glUniform4fv(location, count, f); break;
    }
    return;
  }
  // Bools go up as ints too; OpenGL takes any nonzero value as true.
  switch (columns) {
    case 1: glUniform1iv(location, count, n); break;
    case 2: glUniform2iv(location, count, n); break;
    case 3: glUniform3iv(location, count, n); break;
    default: glUniform4iv(location, count, n); break;
  }
}

void GlProgram_SetSampler(uint32_t program, int32_t location, int32_t unit) {
  if (location < 0) return;
  // glUniform1i writes to the program in use, so this one is selected first. It stays selected
  // afterwards, and a caller drawing with another must select that again.
  glUseProgram(program);
  glUniform1i(location, unit);
}

}  // namespace bw
