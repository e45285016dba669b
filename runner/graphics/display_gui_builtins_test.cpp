#include "runner/graphics/display_gui_builtins.h"

#include <gtest/gtest.h>

#include "runner/graphics/display_state.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/objects/function_registry.h"

namespace bw::display_gui_builtins_test {

using testing_io::Num;

class GuiSize : public ::testing::Test {
 protected:
  void SetUp() override {
    block_ = *Graphics_WindowBlock();
    display_ = Graphics_DisplayGetState();
    Function_Clear();
    Graphics_DisplayGuiBuiltinsRegister();
    Graphics_GuiResetSettings();
    Graphics_WindowBlock()->clientWidth = 1280;
    Graphics_WindowBlock()->clientHeight = 720;
    Graphics_DisplayGetState().appSurfaceWidth = 800;
    Graphics_DisplayGetState().appSurfaceHeight = 600;
    Graphics_DisplayGetState().appSurfaceEnabled = true;
  }
  void TearDown() override {
    Graphics_GuiResetSettings();
    Function_Clear();
    *Graphics_WindowBlock() = block_;
    Graphics_DisplayGetState() = display_;
  }
  static double Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::CallNamed(name, std::move(args)).real();
  }
  SharedRunnerBlock block_;
  DisplayState display_;
};

TEST_F(GuiSize, SizeFollowsTheSurfaceTheSetSizeOrTheWindowOverTheScale) {
  EXPECT_EQ(Call("display_get_gui_width"), 800);
  Call("display_set_gui_size", {Num(640), Num(360)});
  EXPECT_EQ(Call("display_get_gui_width"), 640);
  EXPECT_EQ(Call("display_get_gui_height"), 360);
  Call("display_set_gui_maximise", {Num(2), Num(2)});
  EXPECT_EQ(Call("display_get_gui_width"), 640);
  EXPECT_EQ(Call("display_get_gui_height"), 360);
  Call("display_set_gui_maximise", {Num(-1), Num(-1)});
  EXPECT_EQ(Call("display_get_gui_width"), 1280);
  Call("display_set_gui_maximise", {Num(2), Num(2), Num(10), Num(20)});
  EXPECT_EQ(Graphics_GuiSettings().offsetX, 10.0f);
  EXPECT_EQ(Graphics_GuiSettings().offsetY, 20.0f);
  Call("display_set_gui_size", {Num(-1), Num(-1)});
  Call("application_surface_enable", {Num(0)});
  EXPECT_EQ(Call("application_surface_is_enabled"), 0);
  EXPECT_EQ(Call("display_get_gui_width"), 1280);  // no surface: the window
  EXPECT_GT(Call("display_get_dpi_x"), 0);
}

}  // namespace bw::display_gui_builtins_test
