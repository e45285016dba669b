/*
 * Drives the gpu_* built-ins as a script would, by name and with script values, and checks the
 * results, error texts, console output and raw numbers left in the render state manager. The
 * functions are registered once for the suite, but the render states are shared by the whole
 * process, so each test starts and ends with a reset. Calls go through Run, while Array and Values
 * carry lists of numbers to and from script arrays. Console text gathers in one string that the
 * fixture empties before each test.
 */
#include "runner/graphics/gpu_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/graphics/render_state_manager.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::CallResult;
using testing_io::Num;

// A global because the console hook is a plain function pointer, so the lambda put there can
// capture nothing. The hook appends, so a test that checks two messages has to clear it in
// between.
std::string g_gpuConsole;

class GpuBuiltins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Function_Clear();
    GpuFunctions_Register();
  }
  static void TearDownTestSuite() { Function_Clear(); }
  void SetUp() override {
    Graphics_RenderStates().Reset();
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* t) { g_gpuConsole += t; };
    g_gpuConsole.clear();
  }
  void TearDown() override {
    // A reset of the render states keeps the blend equations as applied (a game run again keeps
    // them): they are put back here, so that the tests after these blend as usual.
    Graphics_RenderStates().SetRenderState(kRsBlendEquation, 0);
    Graphics_RenderStates().SetRenderState(kRsBlendEquationAlpha, 0);
    // The zeros must be applied before the reset below, which keeps whichever equations were
    // applied last.
    Graphics_RenderStates().ApplyDirty();
    Graphics_RenderStates().Reset();
    Value_RuntimeHooks().mainConsoleWrite = saved_;
  }
  // Looks the routine up by name and calls it directly. The registered argument count is fetched
  // but not compared, so a test can pass a wrong number of arguments and see the routine's own
  // error.
  static CallResult Run(const char* name, std::vector<RValue> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    const char* n = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    return Call(routine, std::move(args));
  }
  // A result that is not an array gives an empty list, which then fails the comparison with the
  // expected numbers.
  static std::vector<double> Values(const RValue& v) {
    std::vector<double> out;
    if (v.Kind() == KIND_ARRAY)
      for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
    return out;
  }
  static RValue Array(const std::vector<double>& v) {
    RValue r;
    r.flags = 0;
    Value_InitUndefined(&r);
    ScriptArray* a = Value_ResultSetNewArray(r, static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) RValue_InitReal(&a->elements[i], v[i]);
    return r;
  }
  void (*saved_)(const char*) = nullptr;
};

// The getter works back from the blend factors, so modes 5, 4 and 17 read back as 1, -1 and 0.
TEST_F(GpuBuiltins, BlendModesReadBackByTheirFactorsOnly) {
  const struct {
    double set, get;
  } cases[] = {{5, 1}, {4, -1}, {17, 0}, {2, 2}, {3, 3}};
  for (const auto& c : cases) {
    Run("gpu_set_blendmode", {Num(c.set)});
    EXPECT_EQ(Run("gpu_get_blendmode", {}).real(), c.get) << c.set;
  }
  Run("gpu_set_blendmode_ext", {Num(1), Num(4)});
  EXPECT_EQ(Run("gpu_get_blendmode", {}).real(), 3);
  // Three values are accepted here, while the sepalpha form insists on exactly four.
  EXPECT_EQ(Run("gpu_set_blendmode_ext", {Array({5, 6, 7})}).error, "");
  EXPECT_EQ(Run("gpu_set_blendmode_ext_sepalpha", {Array({1, 2, 3})}).error,
            "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
  Run("gpu_set_blendequation", {Num(3)});
  // Equations are stored under other numbers than scripts use: 3 is kept as 1, and below 2 becomes
  // 4 and 4 becomes 3. State 33 turns 1 once colour and alpha are set separately.
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(36), 1);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(37), 1);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(33), 0);
  EXPECT_EQ(Run("gpu_get_blendequation", {}).real(), 3);
  Run("gpu_set_blendequation_sepalpha", {Num(2), Num(4)});
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(36), 4);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(37), 3);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(33), 1);
  EXPECT_EQ(Values(Run("gpu_get_blendequation_sepalpha", {}).value), (std::vector<double>{2, 4}));
}

TEST_F(GpuBuiltins, RangesMasksAndFog) {
  // The mask is read back as unsigned 32 bits, so -1 returns as 2^32 - 1.
  Run("gpu_set_stencil_read_mask", {Num(-1)});
  EXPECT_EQ(Run("gpu_get_stencil_read_mask", {}).real(), 4294967295.0);
  // 0 and 9 lie just outside the accepted range of 1 to 8.
  for (double bad : {0.0, 9.0})
    EXPECT_EQ(Run("gpu_set_stencil_func", {Num(bad)}).error,
              "Invalid argument cmp_func - should be one of the cmpfunc_* constants");
  for (double good : {1.0, 8.0}) EXPECT_EQ(Run("gpu_set_stencil_func", {Num(good)}).error, "");
  EXPECT_EQ(Run("gpu_set_stencil_pass", {Num(9)}).error,
            "Invalid argument stencil_op - should be one of the stencilop_* constants");
  // Too large a value is reported on the console, not as an error, and clamped to 16.
  Run("gpu_set_tex_max_aniso", {Num(17)});
  EXPECT_EQ(g_gpuConsole, "gpu_set_tex_max_aniso() - value must be between 1 and 16");
  EXPECT_EQ(Graphics_RenderStates().GetSamplerState(0, 8), 16);
  g_gpuConsole.clear();
  // Stage 9 does not exist, yet nothing is printed: only the value is complained about, as the 0
  // for stage 0 shows next.
  Run("gpu_set_tex_max_aniso_ext", {Num(9), Num(4)});
  EXPECT_EQ(g_gpuConsole, "");
  Run("gpu_set_tex_max_aniso_ext", {Num(0), Num(0)});
  EXPECT_EQ(g_gpuConsole, "gpu_set_tex_max_aniso() - value must be between 1 and 16");
  // Stage 8 is one past the last; each getter answers with its own fallback.
  EXPECT_EQ(Run("gpu_get_tex_filter_ext", {Num(8)}).real(), 0);
  EXPECT_EQ(Run("gpu_get_tex_mip_bias_ext", {Num(8)}).real(), -1);
  Run("gpu_set_fog", {Num(1), Num(255), Num(10), Num(20)});
  // Switching fog off keeps the earlier colour and range. Colour 255 reads back with its top byte
  // full: 0xFF0000FF is 4278190335.
  Run("gpu_set_fog", {Num(0), Num(0x00ff00), Num(1), Num(2)});
  EXPECT_EQ(Values(Run("gpu_get_fog", {}).value), (std::vector<double>{0, 4278190335.0, 10, 20}));
  Run("gpu_set_colourwriteenable", {Array({1, 0, 1, 0})});
  // Entries 0 and 2 are on, giving bits 1 + 4 = 5.
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsColorWriteEnable), 5);
  EXPECT_EQ(Values(Run("gpu_get_colourwriteenable", {}).value), (std::vector<double>{1, 0, 1, 0}));
  EXPECT_EQ(Run("gpu_get_blendenable", {Num(1)}).error, "gpu_get_blendenable() - shouldn't take any arguments");
  Run("gpu_set_texrepeat", {Num(1)});
  // Repeat on is stored as address mode 0, though the getter returns 1.
  EXPECT_EQ(Graphics_RenderStates().GetSamplerState(7, kSsAddressV), 0);
  EXPECT_EQ(Run("gpu_get_texrepeat", {}).real(), 1);
  Run("gpu_set_sprite_cull", {Num(0)});
  EXPECT_TRUE(Graphics_SpriteCullingOff());
  Run("gpu_set_sprite_cull", {Num(1)});
}

TEST_F(GpuBuiltins, StateSnapshotsRoundTripAndPushPop) {
  Run("gpu_set_blendmode", {Num(1)});
  Run("gpu_set_tex_mip_bias_ext", {Num(3), Num(0.5)});
  const double map = Run("gpu_get_state", {}).real();
  // Wipes the live states, so the values checked below have to come from the map.
  Graphics_RenderStates().Reset();
  Run("gpu_set_state", {Num(map)});
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsDestBlend), 2);
  EXPECT_EQ(Run("gpu_get_tex_mip_bias_ext", {Num(3)}).real(), 0.5);
  EXPECT_EQ(Run("gpu_set_state", {Num(99999)}).error, "gpu_set_state() - ds_map index is invalid");
}

// The push saves 0, the 1 set afterwards is dropped by the pop, and 0 is read again.
TEST_F(GpuBuiltins, PushAndPopSaveTheStates) {
  Run("gpu_set_zwriteenable", {Num(0)});
  Run("gpu_push_state", {});
  Run("gpu_set_zwriteenable", {Num(1)});
  Run("gpu_pop_state", {});
  EXPECT_EQ(Run("gpu_get_zwriteenable", {}).real(), 0);
}

}  // namespace
}  // namespace bw
