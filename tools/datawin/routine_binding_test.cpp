/*
 * Runs BindRoutines on small hand-made tables and checks the bound codes, the global script order
 * and the error texts, then checks EventTypeOfWord alone. The binding tests share the two name
 * lists below. Each call gets a fresh RoutineBinding, because BindRoutines adds to what its output
 * already holds.
 */
#include "tools/datawin/routine_binding.h"

#include <gtest/gtest.h>

namespace bw::datawin::routine_binding_test {

// Two of these names hold underscores, so a split at the first underscore instead of from the
// right would fail the event cases.
const std::vector<std::string> kObjects = {"oGame", "oSorvane_EnergyBall_Trail", "input_controller_object"};
const std::vector<std::string> kRooms = {"Room_Init", "Room_Dungeon"};

TEST(RoutineBinding, EventRoutinesBindToTheirObjectsByName) {
  struct Case {
    const char* routine;
    const char* object;
    int32_t type, subtype;
  };
  const Case cases[] = {
      {"bws_Object_oGame_Create_0", "oGame", 0, 0},
      {"bws_Object_oGame_Step_1", "oGame", 3, 1},
      {"bws_Object_oGame_Draw_77", "oGame", 8, 77},
      {"bws_Object_oSorvane_EnergyBall_Trail_Alarm_2", "oSorvane_EnergyBall_Trail", 2, 2},
      {"bws_Object_input_controller_object_Other_3", "input_controller_object", 7, 3},
      {"bws_Object_oGame_PreCreate_0", "oGame", 14, 0},
  };
  for (const Case& c : cases) {
    RoutineBinding b;
    std::string error;
    // The script in front puts the tested routine at position 1, so its code differs from
    // BoundEvent's default of 0.
    ASSERT_TRUE(BindRoutines({"bws_Script_A", c.routine}, kObjects, kRooms, {}, &b, &error)) << error;
    // Looking up an absent object creates an empty list, so this assertion must pass before
    // element 0 is read.
    ASSERT_EQ(b.objectEvents[c.object].size(), 1u) << c.routine;
    const BoundEvent& e = b.objectEvents[c.object][0];
    EXPECT_EQ(e.type, c.type) << c.routine;
    EXPECT_EQ(e.subtype, c.subtype) << c.routine;
    EXPECT_EQ(e.code, 1) << "the code number is the routine's place in the table";
  }
}

TEST(RoutineBinding, ScriptsRoomsAndGlobalScriptsTakeTheirPlaces) {
  RoutineBinding b;
  std::string error;
  // By position the codes are __DS 0, INIT 1, the room 2, __Later 3, __Init 4 and __Header 5. The
  // order list takes 4 and 5 first, which leaves 0 and 3.
  ASSERT_TRUE(BindRoutines({"bws_GlobalScript___DS", "bws_Script_INIT", "bws_Room_Room_Init_Create",
                            "bws_GlobalScript___Later", "bws_GlobalScript___Init", "bws_GlobalScript___Header"},
                           kObjects, kRooms, {"__Init", "__Missing", "__Header"}, &b, &error))
      << error;
  ASSERT_EQ(b.scripts.size(), 1u);
  EXPECT_EQ(b.scripts[0].name, "INIT");
  EXPECT_EQ(b.scripts[0].code, 1);
  EXPECT_EQ(b.roomCreation["Room_Init"], 2);
  // The listed ones in the listed order (a listed asset not written yet is skipped), then the
  // rest in table order.
  EXPECT_EQ(b.globalScripts, (std::vector<int32_t>{4, 5, 0, 3}));
}

TEST(RoutineBinding, RoutinesThatBindToNothingAreErrors) {
  struct Case {
    std::vector<std::string> routines;
    const char* message;
  };
  // "bws_Object_Create_0" fails on its form, not on its object: after the prefix, "Create_0" has
  // one underscore, which leaves no room for an object name.
  const Case cases[] = {
      {{"bws_Object_oMissing_Create_0"}, "names the object oMissing, which the manifest lacks"},
      {{"bws_Object_oGame_Begin_0"}, "unknown event word Begin"},
      {{"bws_Object_oGame_Step_x"}, "has no event number"},
      {{"bws_Object_Create_0"}, "is not <object>_<Event>_<n>"},
      {{"bws_Room_Room_Title_Create"}, "names the room Room_Title, which the manifest lacks"},
      {{"bws_Room_Room_Init_Step"}, "is a room routine other than _Create"},
      {{"bws_Script_A", "bws_Script_A"}, "is in the routine table twice"},
      {{"run_Script_A"}, "has no bws_Script_"},
      {{"bws_Script_"}, "names no script"},
  };
  for (const Case& c : cases) {
    RoutineBinding b;
    std::string error;
    EXPECT_FALSE(BindRoutines(c.routines, kObjects, kRooms, {}, &b, &error)) << c.routines.back();
    // Looks for a part of the message, since the full text starts with the routine's name.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RoutineBinding, EventWordsAreMatchedExactly) {
  EXPECT_EQ(EventTypeOfWord("CleanUp"), 12);
  EXPECT_EQ(EventTypeOfWord("PreCreate"), 14);
  EXPECT_EQ(EventTypeOfWord("create"), -1);
  EXPECT_EQ(EventTypeOfWord(""), -1);
}

}  // namespace bw::datawin::routine_binding_test
