#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/builtins/highscore.h"
#include "runner/ds/ds_grid_checks.h"
#include "runner/main/launch_stages.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::builtin_groups_test {

int IdOf(const char* name) {
  int id = -1;
  EXPECT_TRUE(Function_Find(name, &id)) << name;
  return id;
}

// Every family that is built joins the registry at start-up, group by group in the fixed order
// that gives the built-ins their indices.
TEST(BuiltinGroups, RegisterEveryBuiltFamilyInGroupOrder) {
  Function_Clear();
  Builtins_RegisterAll();
  const int file = IdOf("file_exists");
  const int misc = IdOf("event_inherited");
  const int time = IdOf("time_source_create");
  const int buffers = IdOf("buffer_create");
  EXPECT_LT(file, misc);          // "File.." before "Misc.."
  EXPECT_LT(IdOf("extension_get_option_value"), time);  // "Misc.." ends with the extension queries
  EXPECT_LT(misc, time);          // "Misc.." before "Time.."
  EXPECT_LT(time, buffers);       // "Time.." before "Buffers.."
  // The internal "@@" built-ins close the operating-system family of "Pellucid..", before the
  // layers.
  const int internal = IdOf("@@NewBWSObject@@");
  EXPECT_LT(IdOf("os_get_info"), internal);
  EXPECT_LT(IdOf("@@SetStatic@@"), IdOf("layer_get_id"));
}

using BuiltinGroupsWithASavedTable = testing_io::GameFolders;

// The high-score group reads the saved table; its built-ins join the interaction group in their
// fixed order.
TEST_F(BuiltinGroupsWithASavedTable, HighScoreGroupLoadsTheTableAndInteractionRegistersItsBuiltins) {
  // "HISC", the size, then one entry "top" = 42 and nine empty entries.
  std::string file = "HISC";
  auto word = [&file](uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
  word(8 + 12 + 9 * 8);
  word(3);
  file += "top";
  file += '\xF0';
  word(42);
  for (int i = 0; i < 9; ++i) {
    word(0);
    word(0);
  }
  Write(save_ + "hiscore.dat", file);
  Highscore_Clear();

  Function_Clear();
  Builtins_RegisterAll();
  EXPECT_STREQ(Highscore_GetName(1), "top");
  EXPECT_EQ(Highscore_GetValue(1), 42);
  EXPECT_EQ(Highscore_GetName(2), nullptr);
  EXPECT_FALSE(Builtins_HighscoreChanged());

  const int resource = IdOf("asset_get_index");
  const int clear = IdOf("highscore_clear");
  const int misc = IdOf("event_inherited");
  EXPECT_LT(resource, clear);  // "Resource.." before "Interaction.."
  EXPECT_LT(clear, misc);      // "Interaction.." before "Misc.."
  EXPECT_EQ(IdOf("highscore_add"), clear + 1);
  EXPECT_EQ(IdOf("highscore_value"), clear + 2);
  EXPECT_EQ(IdOf("highscore_name"), clear + 3);
  EXPECT_EQ(IdOf("draw_highscore"), clear + 4);
  Highscore_Clear();
}

// The math group sits between the game group and the graphics group, in its own order.
TEST(BuiltinGroups, MathGroupFollowsTheGameGroup) {
  Function_Clear();
  Builtins_RegisterAll();
  const int math = IdOf("is_bool");
  EXPECT_LT(IdOf("collision_point"), math);      // "Game.." before "Math.."
  EXPECT_LT(math, IdOf("display_get_width"));    // "Math.." before "Graphic.."
  EXPECT_EQ(IdOf("is_real"), math + 1);
  EXPECT_LT(IdOf("weak_ref_any_alive"), IdOf("file_exists"));
}

// Every data file a process loads registers the built-ins again (tests and the loader's fuzzing
// load thousands): the gamepad database they fill stays one copy of its defaults.
TEST(BuiltinGroups, RegisteringAgainLeavesTheGamepadDatabaseAsItWas) {
  Input_GamepadMappingClear();
  Function_Clear();
  Builtins_RegisterAll();
  const std::string once = GamepadMapping_AllText();
  EXPECT_FALSE(once.empty());
  Function_Clear();
  Builtins_RegisterAll();
  EXPECT_EQ(GamepadMapping_AllText().size(), once.size());
}

// bws_release_mode(1) binds ds_grid_set and ds_grid_get to their fast routines and turns the
// grid checks off; bws_release_mode(0) binds the checking ones again. The switch stands above
// both families it sets, and keeps its place among the system built-ins.
TEST(BuiltinGroups, TheReleaseModeSwitchRebindsTheGridAccessors) {
  Function_Clear();
  Builtins_RegisterAll();
  EXPECT_EQ(IdOf("bws_release_mode"), IdOf("code_is_compiled") + 1);
  EXPECT_EQ(IdOf("url_get_domain"), IdOf("bws_release_mode") + 1);
  auto routineOf = [](const char* name) {
    const char* found = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(IdOf(name), &found, &routine, &argc);
    return routine;
  };
  const BuiltinRoutine releaseMode = routineOf("bws_release_mode");
  ASSERT_NE(releaseMode, nullptr);
  const struct {
    double argument;
    BuiltinRoutine set, get;
    bool checks;
  } rows[] = {{1, &DsGrid_SetFast, &DsGrid_GetFast, false}, {0, &ds_grid_set, &ds_grid_get, true}};
  for (const auto& row : rows) {
    RValue result;
    RValue_InitReal(&result, 0);
    RValue argument;
    RValue_InitReal(&argument, row.argument);
    releaseMode(result, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(routineOf("ds_grid_set"), row.set) << row.argument;
    EXPECT_EQ(routineOf("ds_grid_get"), row.get) << row.argument;
    EXPECT_EQ(Ds_DsGridChecksOn(), row.checks) << row.argument;
  }
}

}  // namespace bw::builtin_groups_test
