#pragma once
// The script matrix built-ins: building matrices into script arrays, multiplying, inverting and
// transforming with them, reading and setting the graphics layer's view, projection and world
// matrices, and a script matrix stack of 51 slots that never feeds the graphics layer.

#include <cstdint>

#include "runner/graphics/matrix4.h"

struct RValue;
class CInstance;

namespace bw {
void Graphics_MatrixBuiltinsRegister();
// The stack at depth 0 with an identity base.
void Graphics_MatrixStackReset();

#define BW_MATRIX_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_MATRIX_BUILTIN(MatrixGet);
BW_MATRIX_BUILTIN(MatrixSet);
BW_MATRIX_BUILTIN(MatrixBuildIdentity);
BW_MATRIX_BUILTIN(MatrixBuild);
BW_MATRIX_BUILTIN(MatrixBuildLookat);
BW_MATRIX_BUILTIN(MatrixBuildProjectionOrtho);
BW_MATRIX_BUILTIN(MatrixBuildProjectionPerspective);
BW_MATRIX_BUILTIN(MatrixBuildProjectionPerspectiveFov);
BW_MATRIX_BUILTIN(MatrixMultiply);
BW_MATRIX_BUILTIN(MatrixTransformVertex);
BW_MATRIX_BUILTIN(MatrixInverse);
BW_MATRIX_BUILTIN(MatrixStackPush);
BW_MATRIX_BUILTIN(MatrixStackPop);
BW_MATRIX_BUILTIN(MatrixStackSet);
BW_MATRIX_BUILTIN(MatrixStackClear);
BW_MATRIX_BUILTIN(MatrixStackTop);
BW_MATRIX_BUILTIN(MatrixStackIsEmpty);
#undef BW_MATRIX_BUILTIN

}  // namespace bw
