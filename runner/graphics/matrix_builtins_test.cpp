/*
 * Calls the matrix and light built-ins as a script would, through Invoke, and compares the
 * returned arrays and error texts. Matrix and MatrixValues convert between number lists and script
 * arrays. The matrix stack, the light table and the render states are shared by the whole process,
 * so the order of calls inside a test matters. The stack test resets its state first, and the
 * light test reads an untouched light before defining others.
 */
#include "runner/graphics/matrix_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/graphics/lights.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/render_state_manager.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Invoke;
using testing_io::Num;

// Accepts lists of any length, which lets the tests hand over arrays that are too short to be a
// matrix.
RValue Matrix(const std::vector<double>& v) {
  RValue r;
  r.flags = 0;
  Value_InitUndefined(&r);
  ScriptArray* a = Value_ResultSetNewArray(r, static_cast<int32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) RValue_InitReal(&a->elements[i], v[i]);
  return r;
}
std::vector<double> MatrixValues(const RValue& v) {
  std::vector<double> out;
  // Gives an empty list for anything but an array, so a call that failed shows up as a mismatch
  // instead of a bad read.
  if (v.Kind() != KIND_ARRAY) return out;
  for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
  return out;
}
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(MatrixBuiltins, BuildRotatesAboutZTheRowVectorWay) {
  auto m = Invoke(F_MatrixBuild, {Num(0), Num(0), Num(0), Num(0), Num(0), Num(90), Num(1), Num(1), Num(1)});
  const std::vector<double> v = MatrixValues(m.value);
  ASSERT_EQ(v.size(), 16u);
  // Compared with a tolerance because the cosine of 90 degrees in single precision is not exactly
  // 0.
  EXPECT_NEAR(v[0], 0, 1e-6);
  EXPECT_NEAR(v[1], -1, 1e-6);
  EXPECT_NEAR(v[4], 1, 1e-6);
  EXPECT_NEAR(v[5], 0, 1e-6);
  // Translation and scales land in their row and columns.
  auto t = Invoke(F_MatrixBuild, {Num(5), Num(6), Num(7), Num(0), Num(0), Num(0), Num(2), Num(3), Num(4)});
  const std::vector<double> w = MatrixValues(t.value);
  EXPECT_EQ(w[0], 2);
  EXPECT_EQ(w[5], 3);
  EXPECT_EQ(w[10], 4);
  EXPECT_EQ(w[12], 5);
  EXPECT_EQ(w[14], 7);
  // One argument too few and one too many: both are refused, and the result stays undefined.
  for (int n : {8, 10}) {
    std::vector<RValue> args(static_cast<size_t>(n), Num(0));
    auto bad = Invoke(F_MatrixBuild, args);
    EXPECT_EQ(bad.error, "Illegal argument count or type");
    EXPECT_EQ(bad.value.Kind(), KIND_UNDEFINED);
  }
}

TEST(MatrixBuiltins, ProjectionsTransformsAndErrors) {
  // Equal near and far planes give identity with no error, whereas the perspective builders below
  // do report their zero sizes.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixBuildProjectionOrtho, {Num(10), Num(10), Num(5), Num(5)}).value), kIdentity);
  EXPECT_EQ(Invoke(F_MatrixBuildProjectionPerspective, {Num(0), Num(10), Num(1), Num(100)}).error,
            "matrix_build_projection_perspective() - can't have width or height of zero");
  EXPECT_EQ(Invoke(F_MatrixBuildProjectionPerspectiveFov, {Num(60), Num(0), Num(1), Num(100)}).error,
            "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
  std::vector<double> t = kIdentity;
  t[12] = 10, t[13] = 20, t[14] = 30;
  // Three coordinates imply w = 1, so the translation applies: 1 + 10, 2 + 20, 3 + 30.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixTransformVertex, {Matrix(t), Num(1), Num(2), Num(3)}).value),
            (std::vector<double>{11, 22, 33}));
  // An explicit w of 0 cancels the translation and adds a fourth element to the result.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixTransformVertex, {Matrix(t), Num(1), Num(2), Num(3), Num(0)}).value),
            (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(Invoke(F_MatrixTransformVertex, {Num(1), Num(1), Num(2), Num(3)}).error, "Illegal argument type");
  // A short array is never read past its end.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixTransformVertex, {Matrix({2}), Num(1), Num(2), Num(3)}).value),
            (std::vector<double>{2, 0, 0}));
}

TEST(MatrixBuiltins, MultiplyAndInverse) {
  std::vector<double> a = kIdentity, b = kIdentity;
  a[0] = 2;
  b[12] = 10;
  // Scale first, then translate: the offset stays 10. In the reverse order below it is doubled to
  // 20.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixMultiply, {Matrix(a), Matrix(b)}).value)[12], 10);
  std::vector<double> ba = MatrixValues(Invoke(F_MatrixMultiply, {Matrix(b), Matrix(a)}).value);
  EXPECT_EQ(ba[12], 20);
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixMultiply, {Matrix(kIdentity), Matrix(a)}).value), a);
  EXPECT_EQ(Invoke(F_MatrixMultiply, {Matrix(a)}).error, "Illegal argument count expected 2 got 1");
  EXPECT_EQ(Invoke(F_MatrixMultiply, {Matrix(a), Num(1)}).error, "Illegal argument type expected array");
  EXPECT_EQ(Invoke(F_MatrixMultiply, {Matrix(a), Matrix({1, 2})}).error,
            "Illegal matrix expected array with 16 elements");
  std::vector<double> inv = MatrixValues(Invoke(F_MatrixInverse, {Matrix(b)}).value);
  EXPECT_EQ(inv[12], -10);
  // All zeros has no inverse, which is answered with undefined and not with an error text.
  EXPECT_EQ(Invoke(F_MatrixInverse, {Matrix(std::vector<double>(16, 0))}).value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Invoke(F_MatrixInverse, {}).error, "matrix_inverse: Illegal argument count expected 1 got 0");
  // 3 names the combined world-view matrix, which scripts cannot fetch. The -1 case covers the
  // unsigned range test.
  EXPECT_EQ(Invoke(F_MatrixGet, {Num(3)}).error, "Illegal matrix type");
  EXPECT_EQ(Invoke(F_MatrixGet, {Num(-1)}).error, "Illegal matrix type");
  EXPECT_EQ(Invoke(F_MatrixSet, {Num(0), Num(4)}).error, "Illegal argument type, expecting matrix");
  EXPECT_EQ(Invoke(F_MatrixSet, {Num(0), Matrix({1})}).error, "Illegal matrix");
}

TEST(MatrixBuiltins, StackPushesPopsAndResetsItsBase) {
  // Other code in the process may have used the stack, so the test starts from a known base.
  Graphics_MatrixStackReset();
  std::vector<double> m = kIdentity;
  m[12] = 3;
  Invoke(F_MatrixStackPush, {Matrix(m)});
  Invoke(F_MatrixStackPush, {Matrix(m)});
  // Two translations by 3 add up to 6, which shows that a push combines with the top and does not
  // just store its argument.
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixStackTop, {}).value)[12], 6);  // m x m
  Invoke(F_MatrixStackClear, {});
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixStackTop, {}).value), kIdentity);
  // Fills slots 1 to 50 with copies of the base; the next push would need a slot that does not
  // exist.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Invoke(F_MatrixStackPush, {}).error, "");
  EXPECT_EQ(Invoke(F_MatrixStackPush, {}).error, "matrix_stack_push() - stack is full");
  Invoke(F_MatrixStackClear, {});
  // A refused argument leaves the depth where it was.
  EXPECT_EQ(Invoke(F_MatrixStackPush, {Num(2)}).error, "matrix_stack_push() - argument must be matrix");
  EXPECT_EQ(Invoke(F_MatrixStackPush, {Matrix({1, 2})}).error, "matrix_stack_push() - matrix not valid");
  // Still empty after two refused pushes, so neither of them moved the depth.
  EXPECT_EQ(Invoke(F_MatrixStackIsEmpty, {}).real(), 1);
  // At depth 0 this overwrites the base, which the pops below turn back into identity.
  Invoke(F_MatrixStackSet, {Matrix(m)});
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixStackTop, {}).value)[12], 3);
  Invoke(F_MatrixStackPop, {});
  // A second pop on the empty stack shows that the depth does not drift below 0.
  Invoke(F_MatrixStackPop, {});
  EXPECT_EQ(MatrixValues(Invoke(F_MatrixStackTop, {}).value), kIdentity);
  EXPECT_EQ(Invoke(F_MatrixStackIsEmpty, {}).real(), 1);
  EXPECT_EQ(Invoke(F_MatrixStackSet, {Num(1)}).error, "matrix_stack_set() - expects matrix");
  EXPECT_EQ(Invoke(F_MatrixStackSet, {Matrix({1})}).error, "matrix_stack_set() - Illegal matrix");
}

TEST(LightBuiltins, DefinitionsReadBackAndReachTheDeviceBlock) {
  // Has to use a light that no test here defines, since the table outlives each test.
  auto undefinedLight = Invoke(F_DrawLightGet, {Num(3)});
  const std::vector<double> none = MatrixValues(undefinedLight.value);
  // The list holds the enabled flag, the type, three direction or position values, the range and
  // the colour. Directions are negated on reading, so an unset light gives negative zeros.
  EXPECT_EQ(none, (std::vector<double>{0, 0, -0.0, -0.0, -0.0, 1, 0}));
  // Minus zero compares equal to zero, so the vector comparison alone could not tell the sign.
  EXPECT_TRUE(std::signbit(none[2]));
  const double colour = 86 + 52 * 256 + 18 * 65536;
  // The input of length 2 is normalised and stored negated, as the -1 in the table shows, and
  // reading negates it again to give 1.
  Invoke(F_DrawLightDefineDirection, {Num(0), Num(0), Num(0), Num(2), Num(colour)});
  // 4278190080 is 0xff000000: the colour comes back with its top byte filled. The light is still
  // disabled, because defining it does not switch it on.
  EXPECT_EQ(MatrixValues(Invoke(F_DrawLightGet, {Num(0)}).value),
            (std::vector<double>{0, 0, 0, 0, 1, 1, colour + 4278190080.0}));
  EXPECT_EQ(Graphics_EngineLightTable()[0].direction[2], -1.0f);
  Invoke(F_DrawLightDefinePoint, {Num(1), Num(10), Num(20), Num(30), Num(100), Num(255)});
  Invoke(F_DrawLightEnable, {Num(1), Num(1)});
  // Positions are returned with their sign unchanged, unlike directions, and slot five carries the
  // range given above.
  EXPECT_EQ(MatrixValues(Invoke(F_DrawLightGet, {Num(1)}).value),
            (std::vector<double>{1, 1, 10, 20, 30, 100, 4278190335.0}));
  // Redefined as directional: the engine record drops the range, the device block keeps it.
  Invoke(F_DrawLightDefineDirection, {Num(1), Num(1), Num(0), Num(0), Num(0)});
  EXPECT_EQ(Graphics_EngineLightTable()[1].positionRange[3], 0.0f);
  EXPECT_EQ(Graphics_DeviceLights().range[1], 100.0f);
  EXPECT_EQ(Graphics_DeviceLights().type[1], 0);
  EXPECT_NE(bw::Graphics_DirtyFlags() & kDirtyLights, 0u);
  // Valid indices are 0 to 7, so 8 and -1 probe both ends. Reading a light reports a different
  // text from defining or enabling one.
  EXPECT_EQ(Invoke(F_DrawLightDefineDirection, {Num(8), Num(0), Num(0), Num(1), Num(0)}).error,
            "Light index out of range - must be between 0 and 7 (inclusive)");
  EXPECT_EQ(Invoke(F_DrawLightEnable, {Num(-1), Num(1)}).error,
            "Light index out of range - must be between 0 and 7 (inclusive)");
  EXPECT_EQ(Invoke(F_DrawLightGet, {}).error, "draw_light_get() - wrong number of arguments - should take light index");
  EXPECT_EQ(Invoke(F_DrawLightGet, {Num(9)}).error, "draw_light_get() - light index out of range");
  Invoke(F_DrawLightDefineAmbient, {Num(0x00ff00)});
  // The ambient colour is returned as it was given, without the filled top byte that light colours
  // get.
  EXPECT_EQ(Invoke(F_DrawLightGetAmbient, {}).real(), 65280);
  // The middle byte 0xff scales to 1.0 in the second channel; the fourth is 1.0 although the
  // input's top byte was 0.
  EXPECT_EQ(Graphics_DeviceLights().ambient[1], 1.0f);
  EXPECT_EQ(Graphics_DeviceLights().ambient[3], 1.0f);
  Invoke(F_DrawSetLighting, {Num(1)});
  EXPECT_EQ(Invoke(F_DrawGetLighting, {}).real(), 1);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsLightingEnable), 1);
  // Switches lighting off again, because the render state is shared with whatever test runs next.
  Invoke(F_DrawSetLighting, {Num(0)});
}

}  // namespace
}  // namespace bw
