// The pendant alert: its one sound, its ten-step fades around a 120-step hold, its end, and a box
// centred on the view for any text width that follows the camera and leaves the alpha at 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::pendant_alert_test {

// Steps the alert by hand and checks its variables during the fades, then checks the exact list of
// drawing calls for two camera positions and text widths. Built-in functions are recorded by name
// and arguments, and string_width gives a chosen answer. The alarm is not counted down: the test
// checks its value and runs the Alarm event itself.
constexpr int oCamera = 43;
constexpr int oPendantAlert = 240;

BW_VAR(Alpha);
BW_VAR(_Init);
BW_VAR(_End);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

class PendantAlert : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    // The replacement follows LoadGame and comes before Create, whose sound must already be in the
    // record. With instance_destroy recorded too, the alert's variables can still be read after it
    // has ended itself.
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"audio_play_sound", "instance_destroy", "string_width", "draw_set_font",
                                                  "draw_set_halign", "draw_set_alpha", "draw_set_colour", "draw_rectangle",
                                                  "draw_sprite", "draw_text"}));
    AddObject(oCamera, "oCamera");
    AddObject(oPendantAlert, "oPendantAlert")->spriteIndex = 477;
    camera_ = Spawn(oCamera);
    Var(camera_, X) = 0;
    Var(camera_, Y) = 0;
    Glob(Font_Small) = 7;
    alert_ = Spawn(oPendantAlert, 100, 64);
    ASSERT_EQ(RunEvent("bws_Object_oPendantAlert_Create_0", alert_), "");
    Var(alert_, image_index) = 5;
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
  }
  void Step() { ASSERT_EQ(RunEvent("bws_Object_oPendantAlert_Step_0", alert_), ""); }
  CInstance* camera_ = nullptr;
  CInstance* alert_ = nullptr;
};

TEST_F(PendantAlert, FadesInHoldsFadesOutAndEndsWithOneSound) {
  EXPECT_EQ(test::Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(142, 1, 0)"});
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_TRUE(Var(alert_, _Init).Truthy()) << "nine steps are not enough";
  // Ten additions of 0.1 in doubles give just under 1, so this step relies on the runtime's
  // tolerant comparison. The event then stores exactly 1, which is why the next line can compare
  // for equality.
  Step();
  EXPECT_EQ(Var(alert_, Alpha).Real(), 1);
  EXPECT_FALSE(Var(alert_, _Init).Truthy());
  EXPECT_EQ(Var(alert_, alarm)[0].Real(), 120);
  // With _Init cleared and _End not yet set, a step changes nothing.
  Step();
  EXPECT_EQ(Var(alert_, Alpha).Real(), 1) << "held";
  ASSERT_EQ(RunEvent("bws_Object_oPendantAlert_Alarm_0", alert_), "");
  EXPECT_TRUE(Var(alert_, _End).Truthy());
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_TRUE(test::Recorder().Of("instance_destroy").empty());
  // Ten subtractions from 1 leave a tiny positive remainder, which the same tolerance accepts as
  // 0.
  Step();
  EXPECT_EQ(Var(alert_, Alpha).Real(), 0);
  EXPECT_EQ(test::Recorder().Of("instance_destroy").size(), 1u);
  EXPECT_EQ(test::Recorder().Of("audio_play_sound").size(), 1u) << "nothing plays on the way out";
}

// The box is the text width plus 25. For 100 it is 125 wide, starts at (256 - 125) / 2 = 65.5 and
// ends at 65.5 + 125 - 1 = 189.5. For 40 it is 65 wide and starts at 512 + 95.5 = 607.5.
TEST_F(PendantAlert, TheBoxIsCentredOnTheViewAndFollowsTheCamera) {
  const struct {
    double cameraX, cameraY, textWidth;
    std::vector<std::string> draws;
  } cases[] = {
      {0, 0, 100,
       {"draw_set_font(7)", "draw_set_halign(0)", "string_width(\"A SECRET DOOR IS NEAR!\")", "draw_set_alpha(0.25)",
        "draw_set_colour(4210752)", "draw_rectangle(65.5, 70, 189.5, 89, 0)", "draw_set_alpha(0.5)",
        "draw_set_colour(16777215)", "draw_sprite(477, 5, 75.5, 88)",
        "draw_text(86.5, 78, \"A SECRET DOOR IS NEAR!\")", "draw_set_alpha(1)"}},
      {512, 256, 40,
       {"draw_set_font(7)", "draw_set_halign(0)", "string_width(\"A SECRET DOOR IS NEAR!\")", "draw_set_alpha(0.25)",
        "draw_set_colour(4210752)", "draw_rectangle(607.5, 326, 671.5, 345, 0)", "draw_set_alpha(0.5)",
        "draw_set_colour(16777215)", "draw_sprite(477, 5, 617.5, 344)",
        "draw_text(628.5, 334, \"A SECRET DOOR IS NEAR!\")", "draw_set_alpha(1)"}},
  };
  // At 0.5 the box is drawn at 0.25 and the text at 0.5, so both differ from the final reset to 1.
  Var(alert_, Alpha) = 0.5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textWidth);
    test::Recorder().calls.clear();
    test::Recorder().AnswerReal("string_width", c.textWidth);
    Var(camera_, X) = c.cameraX;
    Var(camera_, Y) = c.cameraY;
    ASSERT_EQ(RunEvent("bws_Object_oPendantAlert_Draw_0", alert_), "");
    EXPECT_EQ(test::Recorder().calls, c.draws);
  }
}

}  // namespace bw::game::pendant_alert_test
