// The input library's controller object: a second instance reports the misuse in the library's
// own words, naming the object twice.

#include <gtest/gtest.h>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::input_controller_object_test {

constexpr int kInputController = 362;

class InputController : public test::ControllerWorld {};

TEST_F(InputController, ASecondInstanceReportsTheMisuse) {
  ASSERT_NO_FATAL_FAILURE(LoadGame({}));
  AddObject(kInputController, "input_controller_object");
  CInstance* first = Spawn(kInputController);
  EXPECT_EQ(RunEvent("bws_Object_input_controller_object_Create_0", first), "");
  CInstance* second = Spawn(kInputController);
  EXPECT_EQ(RunEvent("bws_Object_input_controller_object_Create_0", second),
            "Input 7.0.1:\nMore than one instance of input_controller_object has been created\n"
            "Please ensure that input_controller_object is never manually created\n ");
}

}  // namespace bw::game::input_controller_object_test
