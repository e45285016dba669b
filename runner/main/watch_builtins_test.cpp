// The built-ins a debugger watch may call, over the whole table the game registers: each is a
// reader on the one list of readers, or refused while an evaluation runs.

#include <gtest/gtest.h>

#include <vector>

#include "runner/debug/debugger/evaluation_readers.h"
#include "runner/debug/debugger/evaluation_refusals.h"
#include "runner/main/launch_stages.h"
#include "runner/value/objects/function_registry.h"

namespace bw::watch_builtins_test {

class WatchBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_Clear();
    Builtins_RegisterAll();
  }
  void TearDown() override { Function_Clear(); }
};

// Every entry of the table: a reader keeps its routine and direct forms inside an evaluation, any
// other answers with the refusal and has no direct form; once the evaluation is over every entry
// is as it was. Every name on the list is a built-in the table has (a misspelt reader would be
// refused without a word).
TEST_F(WatchBuiltins, EveryBuiltinIsAListedReaderOrRefusedInAnEvaluation) {
  const int32_t count = g_builtinFunctions.count;
  ASSERT_GT(count, 1000);
  std::vector<BuiltinRoutine> routines(static_cast<size_t>(count));
  std::vector<BuiltinDirectForm> directs(static_cast<size_t>(count) * (kDirectFormArgs + 1));
  for (int32_t i = 0; i < count; ++i) {
    routines[i] = g_builtinFunctions.entries[i].routine;
    for (int a = 0; a <= kDirectFormArgs; ++a) directs[i * (kDirectFormArgs + 1) + a] = g_builtinFunctions.directForms[a][i];
  }
  int32_t readers = 0;
  {
    EvaluationRefusals refusals;
    for (int32_t i = 0; i < count; ++i) {
      const char* name = g_builtinFunctions.entries[i].name;
      const bool reads = Debug_EvaluationReads(name);
      readers += reads ? 1 : 0;
      EXPECT_EQ(g_builtinFunctions.entries[i].routine, reads ? routines[i] : EvaluationRefusals::Refusal()) << name;
      for (int a = 0; a <= kDirectFormArgs; ++a) {
        const BuiltinDirectForm kept = directs[i * (kDirectFormArgs + 1) + a];
        EXPECT_EQ(g_builtinFunctions.directForms[a][i], reads ? kept : nullptr) << name << " with " << a;
      }
    }
  }
  EXPECT_GT(readers, 0);
  EXPECT_LT(readers, count);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(g_builtinFunctions.entries[i].routine, routines[i]) << g_builtinFunctions.entries[i].name;
    for (int a = 0; a <= kDirectFormArgs; ++a)
      EXPECT_EQ(g_builtinFunctions.directForms[a][i], directs[i * (kDirectFormArgs + 1) + a]);
  }
  for (const char* name : Debug_EvaluationReaders()) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name << " is listed as a reader but is no built-in";
  }
}

// Each kind of change a watch could make is refused; reads of the same things are not.
TEST_F(WatchBuiltins, WhatChangesTheGameIsRefusedAndWhatReadsItIsNot) {
  const char* const changes[] = {
      // instances and objects
      "instance_create_depth", "instance_create_layer", "instance_destroy", "instance_change",
      "instance_activate_all", "instance_deactivate_all", "instance_position_list", "collision_circle_list",
      "motion_set", "move_towards_point",
      // rooms, layers, the view
      "room_goto", "room_goto_next", "room_restart", "layer_create", "layer_destroy", "layer_x", "camera_set_view_pos",
      // globals and variables
      "variable_global_set", "variable_instance_set", "variable_struct_set", "struct_set", "struct_remove",
      // files
      "file_delete", "file_text_open_write", "file_text_open_read", "file_text_read_string", "file_bin_open",
      "ini_open", "ini_write_real", "directory_create", "buffer_save",
      // sounds
      "audio_play_sound", "audio_stop_all", "audio_sound_gain", "audio_group_load",
      // dialogs and the console
      "show_message", "show_question", "get_string", "show_message_async", "show_debug_message",
      // the game's end, saves and restarts
      "game_end", "game_restart", "game_save", "game_load",
      // data structures, arrays and buffers the game holds
      "ds_map_create", "ds_map_add", "ds_list_add", "ds_list_destroy", "ds_grid_set", "array_push", "array_set",
      "array_delete", "array_sort", "array_resize", "array_copy", "buffer_create", "buffer_write", "buffer_read",
      "buffer_seek",
      // the random sequence
      "random", "irandom", "random_range", "choose", "randomize", "random_set_seed",
      // drawing, surfaces, the window and input state
      "draw_sprite", "draw_text", "surface_create", "surface_free", "surface_set_target", "window_set_caption",
      "window_set_fullscreen", "keyboard_clear", "io_clear", "sprite_add", "sprite_delete", "time_source_start",
  };
  for (const char* name : changes) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    EXPECT_FALSE(Debug_EvaluationReads(name)) << name << " changes the game";
  }
  const char* const reads[] = {
      "instance_exists", "instance_number", "instance_find", "place_meeting", "collision_point", "point_distance",
      "variable_global_get", "variable_instance_get", "struct_get", "room_get_name", "layer_get_id",
      "file_exists", "audio_is_playing", "keyboard_check", "ds_map_find_value", "ds_list_size", "array_length",
      "string_length", "string_replace_all", "sprite_get_width", "date_current_datetime", "json_stringify",
      "real", "string", "abs", "typeof", "@@NewBWSArray@@", "@@This@@",
  };
  for (const char* name : reads) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    EXPECT_TRUE(Debug_EvaluationReads(name)) << name << " only reads";
  }
}

}  // namespace bw::watch_builtins_test
