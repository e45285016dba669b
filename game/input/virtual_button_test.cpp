// The on-screen buttons: which button claims a touch (priority, zone, edges, first-touch-only,
// inactive, the background button last) and when it lets go of it; the kinds' verbs from the
// touch's direction; the zone setters and the refusals of destroyed and background buttons; the
// touch history; and the debug drawing's alpha.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"
#include "runner/base/draw_state.h"

namespace bw::game::input_virtual_button_test {

using input_records::CallOn;

// The tests reach into the button record as well as calling its methods: members such as
// __touch_device, __held and __x are read, and in places written, directly, so a change to what
// they hold has to be followed here.
BW_VAR(__virtual_array);
BW_VAR(__virtual_background);
BW_VAR(__touch_player);
BW_VAR(__touch_device);
BW_VAR(__destroyed);
BW_VAR(__left);
BW_VAR(__top);
BW_VAR(__right);
BW_VAR(__bottom);
BW_VAR(__width);
BW_VAR(__height);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__radius);
BW_VAR(__start_x);
BW_VAR(__start_y);
BW_VAR(__type);
BW_VAR(__verb_click);
BW_VAR(__verb_left);
BW_VAR(__verb_right);
BW_VAR(__verb_up);
BW_VAR(__verb_down);
BW_VAR(__verb_set_from_virtual);
BW_VAR(__normalized_x);
BW_VAR(__normalized_y);
BW_VAR(__threshold_min);
BW_VAR(__threshold_max);
BW_VAR(__reference);
BW_VAR(__touch_x);
BW_VAR(__touch_y);
BW_VAR(__prev_x);
BW_VAR(__prev_y);
BW_VAR(__held);
BW_VAR(__tick);
BW_VAR(__clear_state);
BW_VAR(rectangle);
BW_VAR(circle);
BW_VAR(button);
BW_VAR(dpad);
BW_VAR(hpad);
BW_VAR(vpad);
BW_VAR(thumbstick);
BW_VAR(touchpad);
BW_VAR(priority);
BW_VAR(active);
BW_VAR(first_touch_only);
BW_VAR(momentary);
BW_VAR(release_behavior);
BW_VAR(follow);
BW_VAR(threshold);
BW_VAR(destroy);
BW_VAR(pressed);
BW_VAR(check);
BW_VAR(released);
BW_VAR(get_x);
BW_VAR(get_touch_dx);
BW_VAR(get_position);
BW_VAR(get_verbs);
BW_VAR(record_history);
BW_VAR(get_history);
BW_VAR(get_history_direction);
BW_VAR(get_history_distance);
BW_VAR(get_history_speed);
BW_VAR(__history_push);
BW_VAR(debug_draw);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_virtual_create);
BW_FUNCTION(input_virtual_destroy_all);
BW_FUNCTION(input_is_virtual);
BW_FUNCTION(__input_virtual_player_set);

// A player fake that records what the buttons feed it: "verb raw value analogue; ...".
std::string& Fed() {
  // One string serves the whole process, so text fed in one test or case stays until somebody
  // clears it.
  static std::string text;
  return text;
}
BW_TEST_SCRIPT(TestVirtual_Feed) {
  char line[160];
  // The expected strings depend on this exact form: %g prints 1 as "1" and 0.2 as "0.2", and
  // entries follow one another in the order of the calls.
  std::snprintf(line, sizeof line, "%s %g %g %s; ", Arg(0).Text(), Arg(1).Real(), Arg(2).Real(),
                Arg(3).Truthy() ? "analogue" : "digital");
  Fed() += line;
}
BW_FUNCTION(TestVirtual_Feed);

BW_TEST_SCRIPT(TestVirtual_RecordingPlayer) {
  const Value player = NewStruct();
  // A struct with this single member is enough of a player for the buttons under test; a button
  // that came to need another member of its player would need it added here.
  Member(player, __verb_set_from_virtual) = FunctionValue(TestVirtual_Feed);
  Return(player);
}

// CallReporting takes a script by name and gives back the text of the error it raised, so the
// method call is wrapped in a script.
BW_TEST_SCRIPT(TestVirtual_HistoryDirection) { Return(CallOn(Arg(0), get_history_direction, Arg(1))); }

// IO_Update brings the pointer up to date, which is enough to read GuiX and GuiY; Step is what
// lets the buttons claim, follow and release touches. Tests that need a zone under the touch press
// once to measure the GUI point, lift, and press again for the real claim.
class VirtualButtons : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
    // Cleared after the step, so that nothing fed during set-up counts towards a test.
    Fed().clear();
  }
  // The mouse is let go, so that the runner's pointer slots are free for the next test.
  void TearDown() override {
    IO_OnMouseButtonUp(1, 0, 0);
    IO_Update();
    VerbWorld::TearDown();
  }
  static Value Global() { return CallScript("__input_global"); }
  static Value Make() { return CallScript("input_virtual_create"); }
  static Value Field(const Value& record, VariableName& v) { return RoutineFrame::Member(record, v).Get(); }
  // The mouse is pointer device 0: a touch at a GUI point (the in-process window maps the window
  // to the GUI one to one or not at all; the tests place zones around what the device reports).
  static void Touch(int x, int y) {
    Input_OnMouseMove(x, y);
    IO_OnMouseButtonDown(1, x, y);
  }
  static void Lift(int x, int y) { IO_OnMouseButtonUp(1, x, y); }
  static double GuiX() { return CallScript("device_mouse_x_to_gui", {0}).Real(); }
  static double GuiY() { return CallScript("device_mouse_y_to_gui", {0}).Real(); }
};

TEST_F(VirtualButtons, TheHighestPriorityButtonUnderATouchClaimsItAndKeepsItUntilTheStepAfterItsRelease) {
  Touch(30, 30);
  IO_Update();
  const double gx = GuiX(), gy = GuiY();
  // Both low and high lie under the touch, so priority 2 decides for high. The third has the top
  // priority, 9, but its zone starts 50 to the right and below: priority without a hit wins
  // nothing.
  const Value low = Make(), high = Make(), elsewhere = Make();
  CallOn(low, rectangle, gx - 10, gy - 10, gx + 10, gy + 10);
  CallOn(high, circle, gx, gy, 5);
  CallOn(high, priority, 2);
  CallOn(elsewhere, rectangle, gx + 50, gy + 50, gx + 60, gy + 60);
  CallOn(elsewhere, priority, 9);
  // The measuring press ends before the first step, so no button can take it for its own touch.
  IO_OnMouseButtonUp(1, 30, 30);
  Step();  // the order is sorted; nothing is pressed
  Touch(30, 30);
  Step();
  EXPECT_TRUE(CallOn(high, pressed).Truthy());
  EXPECT_TRUE(CallOn(high, check).Truthy());
  EXPECT_FALSE(CallOn(low, check).Truthy()) << "the touch is claimed by one button only";
  EXPECT_FALSE(CallOn(elsewhere, check).Truthy());
  EXPECT_FALSE(CallOn(Field(Global(), __virtual_background), check).Truthy());
  // pressed holds for the step of the claim only, while check lasts as long as the touch does.
  Step();
  EXPECT_FALSE(CallOn(high, pressed).Truthy());
  EXPECT_TRUE(CallOn(high, check).Truthy());
  Lift(30, 30);
  Step();
  EXPECT_TRUE(CallOn(high, released).Truthy());
  EXPECT_EQ(Field(high, __touch_device), Value(0)) << "still holds the device in the step of the release";
  // A new touch in the step after the release goes past it: it is freed only in its own tick.
  Touch(30, 30);
  Step();
  EXPECT_TRUE(Field(high, __touch_device).IsUndefined());
  EXPECT_FALSE(CallOn(high, released).Truthy());
  EXPECT_TRUE(CallOn(low, pressed).Truthy()) << "the next button in order took it";
}

TEST_F(VirtualButtons, ClaimsFollowZoneEdgesActivityFirstTouchOnlyAndTheBackgroundButtonComesLast) {
  struct Case {
    const char* what;
    int dx;              // the zone's left edge relative to the touch
    bool active, firstTouchOnly, circular;
    bool claims;
  };
  const Case cases[] = {
      {"on the rectangle's left edge", 0, true, false, false, true},
      {"one past the edge", 1, true, false, false, false},
      {"exactly at the radius", 0, true, false, true, true},
      {"inactive", -5, false, false, false, false},
      {"first touch only, device 0", -5, true, true, false, true},
  };
  for (const Case& c : cases) {
    Touch(40, 40);
    IO_Update();
    const double gx = GuiX(), gy = GuiY();
    Lift(40, 40);
    Step();
    const Value b = Make();
    if (c.circular) {
      // The centre is 10 to the left of the touch and the radius is 10, so the touch lies exactly
      // on the rim, which counts as inside.
      CallOn(b, circle, gx - 10, gy, 10);
    } else {
      // With dx 0 the touch is on the left edge and counts as inside; with dx 1 the zone runs from
      // gx + 1 to gx + 21 and misses it by one. A dx of -5 puts the touch well inside, so only the
      // flags can decide.
      CallOn(b, rectangle, gx + c.dx, gy - 5, gx + c.dx + 20, gy + 5);
    }
    CallOn(b, active, c.active);
    CallOn(b, first_touch_only, c.firstTouchOnly);
    // The background button's square is the display's, which the in-process runner lacks: it is
    // widened to cover the touch.
    RoutineFrame::Member(Field(Global(), __virtual_background), __right) = gx + 1000;
    RoutineFrame::Member(Field(Global(), __virtual_background), __bottom) = gy + 1000;
    Touch(40, 40);
    Step();
    EXPECT_EQ(CallOn(b, check).Truthy(), c.claims) << c.what;
    EXPECT_EQ(CallOn(Field(Global(), __virtual_background), check).Truthy(), !c.claims)
        << c.what << ": the background button takes what no other button takes";
    CallOn(b, destroy);
    Lift(40, 40);
    // Two steps are needed: the first carries the release, the second frees the device. After one,
    // a button could still hold device 0 when the next case starts.
    Step();
    Step();
  }
}

TEST_F(VirtualButtons, AMomentaryButtonIsHeldForTheClaimStepOnlyAndAChangeOfTouchPlayerLetsGo) {
  Touch(10, 10);
  IO_Update();
  const double gx = GuiX(), gy = GuiY();
  Lift(10, 10);
  Step();
  const Value tap = Make();
  CallOn(tap, rectangle, gx - 5, gy - 5, gx + 5, gy + 5);
  CallOn(tap, momentary, true);
  CallOn(tap, release_behavior, 1);
  Step();
  Touch(10, 10);
  Step();
  EXPECT_TRUE(CallOn(tap, check).Truthy());
  // There is no Lift before this step, so the button itself has to end the hold.
  Step();
  EXPECT_TRUE(CallOn(tap, released).Truthy()) << "released with the finger still down";
  Step();
  EXPECT_TRUE(Field(tap, __destroyed).Truthy()) << "release behaviour 1 destroys it at the clear";

  const Value other = Make();
  CallOn(other, rectangle, gx - 5, gy - 5, gx + 5, gy + 5);
  // The finger is still down from the momentary part; it is lifted for a step so that the next
  // Touch is a new press.
  Lift(10, 10);
  Step();
  Touch(10, 10);
  Step();
  ASSERT_TRUE(CallOn(other, check).Truthy());
  // An undefined player means none. The checks follow without a Step, so the buttons have to let
  // go within this call.
  CallScript("__input_virtual_player_set", {Value()});
  EXPECT_FALSE(CallOn(other, check).Truthy()) << "no touch player: every button lets go";
  EXPECT_TRUE(Field(other, __touch_device).IsUndefined());
  // The finger is still down inside the zone, so only the lack of a player keeps the button from
  // claiming it again.
  Step();
  EXPECT_FALSE(CallOn(other, check).Truthy()) << "nothing is claimed or tracked without a touch player";
}

// The kinds' verbs, fed to a recording player, for touches at an offset from the zone's centre.
TEST_F(VirtualButtons, EachKindFeedsTheVerbsOfItsTouchesDirection) {
  struct Case {
    const char* kind;
    // From the centre to the touch, with y growing downwards: a negative dy is up. (77, -65) is
    // about 40 degrees, which the eight-way pad reads as right and up; (60, -72) is about 50, past
    // the diagonal, so the four-way pad gives up alone.
    int dx, dy;
    // The whole log expected of one tick. A thumbstick feeds all four directions, zeros included,
    // so that the opposite ones are reset: 60 to the right gives r a raw value of 60 and a scaled
    // one of 0.2.
    const char* fed;
  };
  const Case cases[] = {
      {"button", 80, 0, "c 1 1 digital; "},
      {"dpad8", 77, -65, "c 1 1 digital; r 1 1 digital; u 1 1 digital; "},  // a = 40
      {"dpad4", 60, -72, "c 1 1 digital; u 1 1 digital; "},                 // a = 50
      {"vpad", 80, 0, "c 1 1 digital; u 1 1 digital; "},                    // straight right
      {"hpad", 0, -80, "c 1 1 digital; l 1 1 digital; "},                   // straight up
      {"thumbstick", 60, 0,
       "c 1 1 digital; l 0 0 analogue; u 0 0 analogue; r 60 0.2 analogue; d 0 0 analogue; "},
      {"dpad8", 30, 0, "c 1 1 digital; "},  // within the lower threshold: only the click
  };
  const Value player = CallScript("TestVirtual_RecordingPlayer");
  for (const Case& c : cases) {
    const Value b = Make();
    CallOn(b, rectangle, -500, -500, 500, 500);
    const std::string kind = c.kind;
    if (kind == "button") CallOn(b, button, "c");
    if (kind == "dpad8") CallOn(b, dpad, "c", "l", "r", "u", "d");
    if (kind == "dpad4") CallOn(b, dpad, "c", "l", "r", "u", "d", true);
    if (kind == "vpad") CallOn(b, vpad, "c", "u", "d");
    if (kind == "hpad") CallOn(b, hpad, "c", "l", "r");
    if (kind == "thumbstick") CallOn(b, thumbstick, "c", "l", "r", "u", "d");
    // Held by device 0 at the offset from the centre: set as the claim would, then one tick.
    const Value g = Global();
    RoutineFrame::Member(g, __touch_player) = player;
    Touch(0, 0);
    IO_Update();
    // The centre is moved, not the touch, so the offset is exactly dx whatever GUI point the
    // device reports: a touch at 0 with dx 77 gets a centre of -77.
    RoutineFrame::Member(b, __x) = GuiX() - c.dx;
    RoutineFrame::Member(b, __y) = GuiY() - c.dy;
    RoutineFrame::Member(b, __touch_device) = 0;
    RoutineFrame::Member(b, __held) = true;
    Fed().clear();
    // The button is ticked directly, since the claim has been written by hand and only this
    // button's verbs belong in the log.
    CallOn(b, __tick);
    EXPECT_EQ(Fed(), c.fed) << c.kind << " at (" << c.dx << ", " << c.dy << ") held " << CallScript("device_mouse_check_button", {0, 1}).Real() << " td " << Field(b, __touch_device).Real() << " h " << Field(b, __held).Real();
    CallOn(b, destroy);
    Lift(0, 0);
    IO_Update();
  }
}

// Equal thresholds leave no range to scale a touch through: full beyond them, none within, and
// never a value that is not a number.
TEST_F(VirtualButtons, EqualThresholdsGiveFullOrNoDeflectionNeverNaN) {
  const Value player = CallScript("TestVirtual_RecordingPlayer");
  // Below, exactly at and beyond the common threshold of 50. Scaling by (offset - min) / (max -
  // min) would be 0 / 0 at 50; the expected answer there is no deflection.
  for (int offset : {40, 50, 60}) {
    const Value b = Make();
    CallOn(b, rectangle, -500, -500, 500, 500);
    // The click verb is undefined and feeds nothing, so within the threshold the log stays empty.
    CallOn(b, thumbstick, Value(), "l", "r", "u", "d");
    CallOn(b, threshold, 50, 50);
    RoutineFrame::Member(Global(), __touch_player) = player;
    Touch(0, 0);
    IO_Update();
    RoutineFrame::Member(b, __x) = GuiX() - offset;
    RoutineFrame::Member(b, __y) = GuiY();
    RoutineFrame::Member(b, __touch_device) = 0;
    RoutineFrame::Member(b, __held) = true;
    Fed().clear();
    CallOn(b, __tick);
    const double nx = Field(b, __normalized_x).Real();
    // NaN equals neither 0 nor 1, so it would fail this comparison.
    EXPECT_EQ(nx, offset > 50 ? 1.0 : 0.0) << offset;
    EXPECT_EQ(Fed(), offset > 50 ? "l 0 0 analogue; u 0 0 analogue; r 60 1 analogue; d 0 0 analogue; " : "") << offset;
    CallOn(b, destroy);
    Lift(0, 0);
    IO_Update();
  }
}

TEST_F(VirtualButtons, ZoneSettersComputeTheBoxAndDestroyedOrBackgroundButtonsRefuseThem) {
  const Value b = Make();
  CallOn(b, rectangle, 100, 50, 20, 10);
  // The corners were given in reverse and come out ordered. Width and height count both edges, 100
  // - 20 + 1 = 81 and 50 - 10 + 1 = 41, and the centre is the midpoint, (20 + 100) / 2 = 60.
  const double box[] = {20, 10, 100, 50, 81, 41, 60, 30, 60, 30};
  VariableName* fields[] = {&__left, &__top, &__right, &__bottom, &__width, &__height, &__x, &__y, &__start_x, &__start_y};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Field(b, *fields[i]).Real(), box[i]) << i;
  EXPECT_TRUE(Field(b, __radius).IsUndefined());
  CallOn(b, circle, 50, 60, 10);
  // The box around the circle is 50 and 60 plus or minus 10, but its size is twice the radius, 20,
  // without the extra 1 of a rectangle. The start position, last in fields, is not compared.
  const double round[] = {40, 50, 60, 70, 20, 20, 50, 60};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Field(b, *fields[i]).Real(), round[i]) << i;
  // The stick sets all four directions first, so that button has something to clear.
  CallOn(b, thumbstick, "c", "l", "r", "u", "d");
  CallOn(b, button, "c");
  const Value verbs = CallOn(b, get_verbs);
  EXPECT_TRUE(Field(b, __verb_left).IsUndefined() && Field(b, __verb_down).IsUndefined()) << "button keeps only click";
  EXPECT_EQ(CallOn(Make(), get_verbs), verbs) << "the verbs struct is shared";

  const Value background = Field(Global(), __virtual_background);
  const Value backgroundLeft = Field(background, __left);
  CallOn(background, rectangle, 1, 2, 3, 4);
  CallOn(background, dpad, "c", "l", "r", "u", "d");
  EXPECT_EQ(Field(background, __left), backgroundLeft);
  EXPECT_EQ(Field(background, __type), Value(0));
  CallOn(b, destroy);
  CallOn(b, rectangle, 0, 0, 1, 1);
  CallOn(b, priority, 5);
  CallOn(b, momentary, true);
  EXPECT_EQ(Field(b, __left), Value(40)) << "a destroyed button keeps its zone";
  EXPECT_FALSE(CallScript("input_is_virtual", {b}).Truthy());
  EXPECT_TRUE(CallScript("input_is_virtual", {Make()}).Truthy());
  EXPECT_FALSE(CallOn(b, pressed).Truthy());
  // The circle put the centre's x at 50, so 0 is the answer of a destroyed button and not its
  // position.
  EXPECT_EQ(CallOn(b, get_x), Value(0));
}

TEST_F(VirtualButtons, DestroyAllSparesTheBackgroundButtonAndTheTickDropsTheDestroyed) {
  const Value a = Make(), b = Make();
  CallScript("input_virtual_destroy_all");
  EXPECT_TRUE(Field(a, __destroyed).Truthy());
  EXPECT_TRUE(Field(b, __destroyed).Truthy());
  EXPECT_FALSE(Field(Field(Global(), __virtual_background), __destroyed).Truthy());
  // The three are a, b and the background button: destroying marks a button but leaves it in the
  // array.
  EXPECT_EQ(CallScript("array_length", {Field(Global(), __virtual_array)}), Value(3)) << "until the next tick";
  Step();
  EXPECT_EQ(CallScript("array_length", {Field(Global(), __virtual_array)}), Value(1));
}

TEST_F(VirtualButtons, TheHistoryMeasuresTheRecentPathAndAClearEmptiesIt) {
  const Value b = Make();
  CallOn(b, record_history, true);
  // Each move is 3 across and 4 down, a length of 5, and the last point pushed, (9, 12), ends up
  // at index 0.
  for (const auto& [px, py] : {std::pair{0, 0}, std::pair{3, 4}, std::pair{6, 8}, std::pair{9, 12}})
    CallOn(b, __history_push, px, py);
  EXPECT_DOUBLE_EQ(CallOn(b, get_history_distance, 2).Real(), 10);
  EXPECT_DOUBLE_EQ(CallOn(b, get_history_speed, 2).Real(), 5);
  // Two moves back from (9, 12) is (3, 4), so the path goes 6 right and 8 down. Angles run
  // anticlockwise from the right, which makes down-right 360 - 53.13 = 306.87.
  EXPECT_NEAR(CallOn(b, get_history_direction, 2).Real(), 306.87, 0.01);
  // Four points make three moves, so the request of 9 becomes min(4 - 1, 9) = 3 and the length 3 *
  // 5 = 15.
  EXPECT_DOUBLE_EQ(CallOn(b, get_history_distance, 9).Real(), 15) << "capped by the points pushed";
  // A fraction is cut for the path but not for the division: two moves of 5 give 10, and 10 / 2.5
  // = 4.
  EXPECT_DOUBLE_EQ(CallOn(b, get_history_speed, 2.5).Real(), 4);
  // Speed does not check the range of its request, so 0 returns 0 where direction and distance
  // raise an error.
  EXPECT_EQ(CallOn(b, get_history_speed, 0), Value(0));
  EXPECT_NE(CallReporting("TestVirtual_HistoryDirection", {b, 0}).find("Number of sampling frames must be 1 or greater"),
            std::string::npos);
  // The request is checked before it is capped, so 11 is refused even though only three moves are
  // there to measure.
  EXPECT_NE(CallReporting("TestVirtual_HistoryDirection", {b, 11})
                .find("Number of sampling frames (11) cannot exceed INPUT_TOUCH_HISTORY_FRAMES (10)"),
            std::string::npos);
  const Value history = CallOn(b, get_history);
  EXPECT_EQ(Field(history[0], x), Value(9));
  CallOn(b, __clear_state);
  EXPECT_EQ(CallOn(b, get_history_distance, 2), Value(0));
  EXPECT_TRUE(Field(history[0], x).IsUndefined()) << "the caller's array is the live record";
  // Switching off drops the array from the button; switching on again would build a new one, and
  // an array fetched earlier would no longer be written to.
  CallOn(b, record_history, false);
  EXPECT_TRUE(CallOn(b, get_history).IsUndefined());
}

TEST_F(VirtualButtons, TheDebugDrawingDimsAnInactiveButtonAndPutsTheAlphaBack) {
  const Value b = Make();
  CallOn(b, rectangle, 0, 0, 30, 30);
  // Being inactive selects the outline branch, the one that changes the alpha: it goes from 1 to
  // 0.33 and has to come back to 1.
  CallOn(b, active, false);
  // The alpha is drawing state shared with other tests, so it is saved here and put back at the
  // end.
  const float before = Draw_GetAlpha();
  Draw_SetAlpha(1.0f);
  CallOn(b, debug_draw);
  EXPECT_FLOAT_EQ(Draw_GetAlpha(), 1.0f);
  // The background button returns before the alpha is even read.
  CallOn(Field(Global(), __virtual_background), debug_draw);
  EXPECT_FLOAT_EQ(Draw_GetAlpha(), 1.0f);
  Draw_SetAlpha(before);
}

}  // namespace bw::game::input_virtual_button_test
