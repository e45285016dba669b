/*
 * Implements the script functions for matrices. A typical call checks its arguments, copies script
 * arrays into local Matrix4 values, runs a routine on them and hands back a new script array
 * through Return. Calls refused for bad arguments leave before the result is touched. matrix_get
 * and matrix_set exchange matrices with the graphics layer, and setting view or projection also
 * refreshes the view area. The stack functions share g_stack and g_depth, which
 * Graphics_MatrixStackReset must prepare before first use; registration does that.
 */
#include "runner/graphics/matrix_builtins.h"

#include <cmath>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// Slot 0 is the base and slots 1 to 50 hold pushed matrices, so 50 pushes fit.
Matrix4 g_stack[51];
// Index of the current top, not a count; it stays within 0 to 50 between calls.
int32_t g_depth = 0;

// The array of a value, null when it is none.
const ScriptArray* ArrayOf(const RValue& v) {
  return v.Kind() == KIND_ARRAY ? v.arr : nullptr;
}

// Exactly 16 elements are required, longer arrays are refused too. MatrixRead relies on this
// check, since it tests neither pointer nor length itself.
bool Is16(const ScriptArray* a) { return a != nullptr && a->elements != nullptr && a->length == 16; }

void MatrixRead(const ScriptArray* a, Matrix4* out) {
  for (int i = 0; i < 16; ++i) out->m[i] = static_cast<float>(RValue_ToReal(&a->elements[i]));
}

// Releases what the result held before storing the new array. The values passed in come from
// locals or the stack's own slots, so that release cannot pull them away.
void Return(RValue& result, const float* values, int32_t n) {
  RValue_ReleaseIfRef(&result);
  ScriptArray* a = Value_ResultSetNewArray(result, n);
  for (int32_t i = 0; i < n; ++i) RValue_InitReal(&a->elements[i], values[i]);
}
void Return(RValue& result, const Matrix4& m) { Return(result, m.m, 16); }

}  // namespace

// Slots above the base keep their old contents, which is harmless because a push writes its slot
// before anything reads it.
void Graphics_MatrixStackReset() {
  g_depth = 0;
  Graphics_MatrixIdentity(&g_stack[0]);
}

}  // namespace bw

namespace bw {
namespace {

// Sets the graphics layer's matrix of a kind (0-2) from a script matrix (matrix_set's work).
void GR_SetMatrixFromArray(int32_t kind, const RValue& value) {
  // The unsigned cast catches negative kinds with the same test: -1 becomes 4294967295. The
  // combined kinds 3 and 4 are refused, so the branches below have just three cases.
  if (static_cast<uint32_t>(kind) > 2) {
    bw::Runtime_ReportError("Illegal matrix type");
    return;
  }
  const ScriptArray* a = bw::ArrayOf(value);
  if (a == nullptr) {
    bw::Runtime_ReportError("Illegal argument type, expecting matrix");
    return;
  }
  if (!bw::Is16(a)) {
    bw::Runtime_ReportError("Illegal matrix");
    return;
  }
  Matrix4 m;
  bw::MatrixRead(a, &m);
  if (kind == kMatrixWorld) {
    Graphics::SetMatrix(kMatrixWorld, &m);
  } else if (kind == kMatrixProjection) {
    Matrix4 view;
    // The view area depends on both matrices, so the one not being set is fetched from the
    // graphics layer.
    Graphics::GetMatrix(kMatrixView, &view);
    Graphics::SetMatrix(kMatrixProjection, &m);
    GR_SetViewAreaFromMatrices(&view, &m, nullptr, nullptr);
  } else {
    // The y flip that 2D projections carry is undone for the view area.
    Matrix4 p, flip, unflipped;
    Graphics::GetMatrix(kMatrixProjection, &p);
    bw::Graphics_MatrixIdentity(&flip);
    // Multiplying by this on the right negates the second column of the projection, that is the y
    // output. Only the local copy changes; the stored projection keeps its flip.
    flip.m[5] = -1.0f;
    Matrix_Multiply(&unflipped, &p, &flip);
    Graphics::SetMatrix(kMatrixView, &m);
    GR_SetViewAreaFromMatrices(&m, &unflipped, nullptr, nullptr);
  }
}

}  // namespace

void F_MatrixGet(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t kind = Arg_GetInt32(args, 0);
  if (static_cast<uint32_t>(kind) > 2) {
    Runtime_ReportError("Illegal matrix type");
    return;
  }
  Matrix4 m;
  Graphics::GetMatrix(kind, &m);
  Return(result, m);
}

void F_MatrixSet(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) return;  // never read an argument that was not passed
  GR_SetMatrixFromArray(Arg_GetInt32(args, 0), args[1]);
}

void F_MatrixBuildIdentity(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Matrix4 m;
  Graphics_MatrixIdentity(&m);
  Return(result, m);
}

void F_MatrixBuild(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Tests for exactly nine arguments, unlike the builders below, which accept extra ones and
  // return silently when there are too few.
  if (argc != 9) {
    Runtime_ReportError("Illegal argument count or type");
    return;
  }
  float v[9];
  for (int i = 0; i < 9; ++i) v[i] = Arg_GetFloat(args, i);
  // Angles arrive in degrees and are negated, which matches Matrix_BuildRotationZ: a z angle of 90
  // gives sz = -1 and cz = 0, so m[1] = -1 and m[4] = 1.
  const float ax = -v[3] * 0.017453292f, ay = -v[4] * 0.017453292f, az = -v[5] * 0.017453292f;
  const float sx = std::sin(ax), cx = std::cos(ax), sy = std::sin(ay), cy = std::cos(ay);
  const float sz = std::sin(az), cz = std::cos(az);
  const float xs = v[6], ys = v[7], zs = v[8];
  // For row vectors this turns about y, then x, then z, then scales, then translates. Each scale
  // multiplies a whole column, so it acts along the fixed axes after the rotation, and the
  // translation row stays unscaled.
  const Matrix4 m = {{(cz * cy - sx * sz * sy) * xs, (sz * cy + sx * cz * sy) * ys, -sy * cx * zs, 0,
                      -sz * cx * xs, cz * cx * ys, sx * zs, 0,
                      (sx * sz * cy + cz * sy) * xs, (-sx * cz * cy + sz * sy) * ys, cy * cx * zs, 0,
                      v[0], v[1], v[2], 1}};
  Return(result, m);
}

void F_MatrixBuildLookat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 9) return;
  float v[9];
  for (int i = 0; i < 9; ++i) v[i] = Arg_GetFloat(args, i);
  Matrix4 m;
  Matrix_BuildLookAt(&m, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  Return(result, m);
}

void F_MatrixBuildProjectionOrtho(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4) return;
  Matrix4 m;
  // Zero sizes or equal planes raise no error here; the script gets the identity matrix that
  // Matrix_BuildOrtho falls back to.
  Matrix_BuildOrtho(&m, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
  Return(result, m);
}

void F_MatrixBuildProjectionPerspective(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4) return;
  const float w = Arg_GetFloat(args, 0), h = Arg_GetFloat(args, 1);
  // Reported before the builder could answer with its identity fallback. Equal near and far planes
  // are not caught here and do give identity.
  if (w == 0.0f || h == 0.0f) {
    Runtime_ReportError("matrix_build_projection_perspective() - can't have width or height of zero");
    return;
  }
  Matrix4 m;
  Matrix_BuildPerspective(&m, w, h, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
  Return(result, m);
}

void F_MatrixBuildProjectionPerspectiveFov(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4) return;
  const float fov = Arg_GetFloat(args, 0), aspect = Arg_GetFloat(args, 1);
  if (fov == 0.0f || aspect == 0.0f) {
    Runtime_ReportError("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    return;
  }
  Matrix4 m;
  // Scripts pass degrees while the builder wants radians. A field of view of 60 becomes about
  // 1.047, which gives a y scale of 1 / tan(30 degrees), about 1.732.
  Matrix_BuildPerspectiveFov(&m, fov * 0.017453292f, aspect, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
  Return(result, m);
}

void F_MatrixMultiply(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 2) {
    Runtime_ReportError("Illegal argument count expected 2 got %d", argc);
    return;
  }
  const ScriptArray* a = ArrayOf(args[0]);
  const ScriptArray* b = ArrayOf(args[1]);
  if (a == nullptr || b == nullptr) {
    Runtime_ReportError("Illegal argument type expected array");
    return;
  }
  if (!Is16(a) || !Is16(b)) {
    Runtime_ReportError("Illegal matrix expected array with 16 elements");
    return;
  }
  // Both inputs are copied first, so passing the same array twice works, and out overlaps neither.
  Matrix4 x, y, out;
  MatrixRead(a, &x);
  MatrixRead(b, &y);
  Matrix_Multiply(&out, &x, &y);
  Return(result, out);
}

void F_MatrixTransformVertex(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4) return;
  const ScriptArray* a = ArrayOf(args[0]);
  if (a == nullptr) {
    Runtime_ReportError("Illegal argument type");
    return;
  }
  // Elements the array lacks count as 0, so a short array is never read past its end.
  float m[16] = {};
  for (int i = 0; i < 16 && a->elements != nullptr && i < a->length; ++i) {
    m[i] = static_cast<float>(RValue_ToReal(&a->elements[i]));
  }
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), z = Arg_GetFloat(args, 3);
  // A w of 1 makes the input a point that the translation row moves. Passing 0 explicitly
  // transforms a direction, leaving translation out.
  const float w = argc >= 5 ? Arg_GetFloat(args, 4) : 1.0f;
  const float out[4] = {x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
                        x * m[2] + y * m[6] + z * m[10] + w * m[14], x * m[3] + y * m[7] + z * m[11] + w * m[15]};
  // The caller gets w back only after supplying one, and no division by w takes place.
  Return(result, out, argc >= 5 ? 4 : 3);
}

void F_MatrixInverse(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 1) {
    Runtime_ReportError("matrix_inverse: Illegal argument count expected 1 got %d", argc);
    return;
  }
  const ScriptArray* a = ArrayOf(args[0]);
  if (a == nullptr) {
    Runtime_ReportError("matrix_inverse: Illegal argument type expected array");
    return;
  }
  if (!Is16(a)) {
    Runtime_ReportError("matrix_inverse: Illegal matrix expected array with 16 elements");
    return;
  }
  Matrix4 m;
  MatrixRead(a, &m);
  // A singular matrix is no error: the script receives undefined and has to test for it.
  if (Matrix_Invert(&m)) Return(result, m);
  else {
    RValue_ReleaseIfRef(&result);
    bw::Value_InitUndefined(&result);
  }
}

void F_MatrixStackPush(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // Checked first, so a full stack reports this error even when the argument is bad as well.
  if (g_depth == 50) {
    Runtime_ReportError("matrix_stack_push() - stack is full");
    return;
  }
  if (argc == 0) {
    ++g_depth;
    // A push without an argument duplicates the top, so later changes to it can be undone by a
    // pop.
    g_stack[g_depth] = g_stack[g_depth - 1];
    return;
  }
  // The argument is checked before the depth moves, so a refused push changes nothing.
  const ScriptArray* a = ArrayOf(args[0]);
  if (a == nullptr) {
    Runtime_ReportError("matrix_stack_push() - argument must be matrix");
    return;
  }
  if (!Is16(a)) {
    Runtime_ReportError("matrix_stack_push() - matrix not valid");
    return;
  }
  Matrix4 m;
  MatrixRead(a, &m);
  ++g_depth;
  // The new matrix goes on the left and is applied first, followed by everything already stacked,
  // as for a child placed relative to its parent.
  Matrix_Multiply(&g_stack[g_depth], &m, &g_stack[g_depth - 1]);
}

void F_MatrixStackPop(RValue&, CInstance*, CInstance*, int, RValue*) {
  // Popping at depth 0 is not an error. It restores the identity base, discarding whatever
  // matrix_stack_set had put there.
  if (--g_depth < 0) Graphics_MatrixStackReset();
}

void F_MatrixStackSet(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  const ScriptArray* a = argc == 1 ? ArrayOf(args[0]) : nullptr;
  if (a == nullptr) {
    Runtime_ReportError("matrix_stack_set() - expects matrix");
    return;
  }
  if (!Is16(a)) {
    Runtime_ReportError("matrix_stack_set() - Illegal matrix");
    return;
  }
  // Replaces the top outright instead of combining with it. At depth 0 this changes the base
  // itself, and the stack still counts as empty.
  MatrixRead(a, &g_stack[g_depth]);
}

void F_MatrixStackClear(RValue&, CInstance*, CInstance*, int, RValue*) { Graphics_MatrixStackReset(); }

void F_MatrixStackTop(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Return(result, g_stack[g_depth]);
}

void F_MatrixStackIsEmpty(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  // Empty means that only the base is left, whatever matrix it holds.
  RValue_InitReal(&result, g_depth == 0 ? 1 : 0);
}

void Graphics_MatrixBuiltinsRegister() {
  Function_Add("matrix_get", &F_MatrixGet, 1);
  Function_Add("matrix_set", &F_MatrixSet, 2);
  Function_Add("matrix_build_identity", &F_MatrixBuildIdentity, 0);
  Function_Add("matrix_build", &F_MatrixBuild, 9);
  Function_Add("matrix_build_lookat", &F_MatrixBuildLookat, 9);
  Function_Add("matrix_build_projection_ortho", &F_MatrixBuildProjectionOrtho, 4);
  Function_Add("matrix_build_projection_perspective", &F_MatrixBuildProjectionPerspective, 4);
  Function_Add("matrix_build_projection_perspective_fov", &F_MatrixBuildProjectionPerspectiveFov, 4);
  Function_Add("matrix_multiply", &F_MatrixMultiply, 2);
  Function_Add("matrix_transform_vertex", &F_MatrixTransformVertex, 4);
  Function_Add("matrix_inverse", &F_MatrixInverse, 1);
  Function_Add("matrix_stack_push", &F_MatrixStackPush, 0);
  Function_Add("matrix_stack_pop", &F_MatrixStackPop, 0);
  Function_Add("matrix_stack_set", &F_MatrixStackSet, 1);
  Function_Add("matrix_stack_clear", &F_MatrixStackClear, 0);
  Function_Add("matrix_stack_top", &F_MatrixStackTop, 0);
  Function_Add("matrix_stack_is_empty", &F_MatrixStackIsEmpty, 0);
  // Static storage starts out as all zeros, and a zero base would turn every pushed product into
  // zero.
  Graphics_MatrixStackReset();
}

}  // namespace bw
