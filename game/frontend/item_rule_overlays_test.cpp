// The item-rule overlays: the sampler counts one draw per visible step (skipping a source with no
// class), refreshes shares only on its alarm and keeps old shares after a reset; the limit list
// leaves out the classes without limits; the existing-items list shows only its title when empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::item_rule_overlays_test {

// Runs the overlays' events one at a time and reads the result from their variables and from the
// recorded draw calls. Three stubs stand in for the item rules: one hands out classes from a list
// set by the test, one notes which classes reach the limiter, and one maps a class to an item
// object with a known name. Those lists are globals that outlive a test, so the fixture resets
// them each time. The camera stands at 100, 200, from which all expected text positions follow.
constexpr int oCamera = 43;

BW_VAR(Counts);
BW_VAR(Percents);
BW_VAR(Total);
BW_VAR(Reset);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(ItemData);
BW_VAR(LimitCount);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(visible);

// The classes the sampler draws, in turn; the limiter calls it makes.
std::vector<int> g_draws;
// Only counts up; the stub takes it modulo the list's length, so a short list repeats. The list
// must never be empty, as that would divide by zero.
size_t g_next = 0;
std::vector<int> g_limited;
// Ignores the source it is asked for, so the test alone decides what is drawn.
RValue& DrawClass(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, g_draws[g_next++ % g_draws.size()]);
  return result;
}
RValue& UpdateLimiter(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_limited.push_back(Value(*args[0]).Int());
  return result;
}
// Class c is the item object 500 + c.
RValue& ItemObject(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Value_ResultSetReal(result, 500 + Value(*args[0]).Int());
  return result;
}

// A world with the three overlays, a camera and one named item object for each of the 51 classes.
class ItemRuleOverlays : public test::ControllerWorld {
 protected:
  void SetUp() override {
    g_draws = {4};
    g_next = 0;
    g_limited.clear();
    test::TestReplacements() = {{"bws_Script_Probs_RandomItemClass", &DrawClass, nullptr},
                                {"bws_Script_TreasureLimiter_Update", &UpdateLimiter, nullptr},
                                {"bws_Script_ObjIndexFromItemClass", &ItemObject, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"draw_set_colour", "draw_set_alpha", "draw_set_font", "draw_set_halign",
                                                  "draw_rectangle", "draw_text"}));
    AddObject(oCamera, "oCamera");
    // The object table keeps the name pointers.
    static std::vector<std::string> names;
    // All names are added before a pointer to one of them is taken, because a growing vector moves
    // its strings. Later tests find 51 names in place and add none, so the pointers stay valid.
    for (int c = int(names.size()); c < 51; ++c) names.push_back("oItem_Class" + std::to_string(c));
    // The label drops the first six characters and uses capitals, so object 504, oItem_Class4, is
    // shown as CLASS4.
    for (int c = 0; c < 51; ++c) AddObject(500 + c, names[c].c_str());
    AddObject(330, "oNonDuplicatableList");
    AddObject(331, "oProbStats");
    AddObject(332, "oTreasureLimiter");
    CInstance* camera = Spawn(oCamera);
    Var(camera, X) = 100;
    Var(camera, Y) = 200;
    Glob(Font_Small) = 7;
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Runs the Create event by hand after spawning. It uses EXPECT because a fatal assertion cannot
  // be used in a function that returns a value.
  CInstance* Make(int object, const char* name) {
    CInstance* inst = Spawn(object);
    EXPECT_EQ(RunEvent((std::string("bws_Object_") + name + "_Create_0").c_str(), inst), "");
    return inst;
  }
  // Nothing in this file clears the recorder, so this holds the texts of every Draw event the test
  // has run so far.
  std::vector<std::string> Texts() { return test::Recorder().Of("draw_text"); }
};

TEST_F(ItemRuleOverlays, TheSamplerCountsVisibleDrawsAndRefreshesSharesOnItsAlarm) {
  CInstance* stats = Make(331, "oProbStats");
  EXPECT_FALSE(Var(stats, visible).Truthy());
  // A hidden sampler returns before it draws a class, so g_next is still 0 and the list set below
  // is used from its start.
  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Step_0", stats), "");
  EXPECT_EQ(Var(stats, Total).Real(), 0) << "hidden: no draw";
  // The alarm also works while hidden. With a total of 0 it divides nothing, because it skips each
  // class whose count is 0.
  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Alarm_0", stats), "") << "nothing to divide";

  Var(stats, visible) = true;
  g_draws = {4, 4, -1, 9};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(RunEvent("bws_Object_oProbStats_Step_0", stats), "");
  EXPECT_EQ(Var(stats, Total).Real(), 3) << "a draw of no class is not counted";
  // The -1 must not reach the limiter either, as it names no class.
  EXPECT_EQ(g_limited, (std::vector<int>{4, 4, 9}));
  EXPECT_EQ(Var(stats, Percents)[4].Real(), 0) << "shares wait for the alarm";
  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Alarm_0", stats), "");
  // Two of three draws: 2 / 3 * 10000 is rounded to 6667, and one of three gives 3333.
  EXPECT_EQ(Var(stats, Percents)[4].Real(), 6667);
  EXPECT_EQ(Var(stats, Percents)[9].Real(), 3333);

  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Draw_0", stats), "");
  // Text starts 4 pixels inside the camera corner, and the shares stand 90 further right. Rows are
  // 6 apart, so y is 216 after two of them; the total adds 12 and then 6, which gives 234.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"draw_text(104, 204, \"CLASS4: 2\")", "draw_text(194, 204, \"6667\")",
                                               "draw_text(104, 210, \"CLASS9: 1\")", "draw_text(194, 210, \"3333\")",
                                               "draw_text(150, 234, \"TOTAL: 3\")"}));

  // After a reset a class drawn again shows its old share until the next refresh.
  Var(stats, Reset) = true;
  g_draws = {9};
  g_next = 0;
  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Step_0", stats), "");
  // The step that carries out the reset goes on to draw, so the total is 1 and not 0.
  EXPECT_EQ(Var(stats, Total).Real(), 1);
  EXPECT_EQ(Var(stats, Counts)[4].Real(), 0);
  EXPECT_EQ(Var(stats, Percents)[9].Real(), 3333);
  ASSERT_EQ(RunEvent("bws_Object_oProbStats_Alarm_0", stats), "");
  // The only draw since the reset has the full share: 1 / 1 * 10000.
  EXPECT_EQ(Var(stats, Percents)[9].Real(), 10000);
  // The old share stays stored but is not shown, as Draw leaves out a class whose count is 0.
  EXPECT_EQ(Var(stats, Percents)[4].Real(), 6667) << "a class not drawn keeps its share";
}

TEST_F(ItemRuleOverlays, TheLimitListLeavesOutTheClassesWithoutLimits) {
  Value catalogue;
  for (int c = 0; c < 51; ++c) {
    Value record = Struct();
    // Ten times the class number, so a row that showed another class's limit would stand out.
    Field(record, LimitCount) = c * 10;
    catalogue.Set(c, record);
  }
  Glob(ItemData) = catalogue;
  CInstance* limits = Make(332, "oTreasureLimiter");
  ASSERT_EQ(RunEvent("bws_Object_oTreasureLimiter_Draw_0", limits), "");
  EXPECT_TRUE(Texts().empty()) << "hidden";
  Var(limits, visible) = true;
  // Step has to run before the visible Draw: it sets DrawX and DrawY, which Create does not.
  ASSERT_EQ(RunEvent("bws_Object_oTreasureLimiter_Step_0", limits), "");
  ASSERT_EQ(RunEvent("bws_Object_oTreasureLimiter_Draw_0", limits), "");
  const std::vector<std::string> rows = Texts();
  // 51 classes less the 19 without a limit.
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[0], "draw_text(104, 204, \"CLASS0: 0\")");
  // Classes that are left out leave no gap: class 4 takes the fourth row, at 204 + 3 * 6 = 222.
  EXPECT_EQ(rows[3], "draw_text(104, 222, \"CLASS4: 40\")") << "class 3 has no limit";
  EXPECT_EQ(rows[31], "draw_text(104, 390, \"CLASS50: 500\")");
  // The quote before and the colon after the number keep class 3 from matching the row of class
  // 33. This list repeats the one in HasNoLimit, so the two must change together.
  for (const std::string& row : rows)
    for (int skipped : {3, 8, 11, 12, 17, 20, 21, 22, 25, 26, 29, 30, 31, 32, 37, 42, 43, 45, 47})
      EXPECT_EQ(row.find("\"CLASS" + std::to_string(skipped) + ":"), std::string::npos) << row;
}

TEST_F(ItemRuleOverlays, AnEmptyExistingItemsListShowsOnlyItsTitle) {
  // Two columns and no rows; the overlay takes the number of items from the grid's height.
  Glob(NonDuplicatableItemsThatExist) = CallScriptAs(nullptr, "ds_grid_create", {2, 0});
  // Needs neither Create nor Step, as its Draw event reads the camera position itself.
  CInstance* list = Spawn(330);
  ASSERT_EQ(RunEvent("bws_Object_oNonDuplicatableList_Draw_0", list), "");
  EXPECT_EQ(Texts(), std::vector<std::string>{"draw_text(104, 204, \"ITEMS:\")"});
  // The panel is 70 by 200 from the camera's corner, whether or not there are items to list.
  EXPECT_EQ(test::Recorder().Of("draw_rectangle"), std::vector<std::string>{"draw_rectangle(100, 200, 170, 400, 0)"});
}

}  // namespace bw::game::item_rule_overlays_test
