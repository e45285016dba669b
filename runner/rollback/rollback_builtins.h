#pragma once
// The rollback built-in functions and variables through which game scripts define, create, run
// and leave a rollback game. Registered once at start-up; the order fixes each function's index in
// the built-in table (runner/main/builtin_groups.cpp).

#include "runner/value/heap/rvalue.h"

namespace bw {
// Registers the 20 functions in their fixed order (the "Multiplayer.." group).
void Rollback_RegisterBuiltins();
// Registers the 6 read-only variables (after the runtime's own global variables).
void Rollback_VariablesRegister();

void F_rollback_define_player(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_define_input(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_define_mock_input(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_define_input_frame_delay(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_define_extra_network_latency(RValue& result, CInstance* self, CInstance* other, int argc,
                                             RValue* args);
void F_rollback_use_late_join(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_use_manual_start(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_use_player_prefs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_set_player_prefs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_get_player_prefs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_create_game(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_join_game(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_start_game(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_leave_game(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_get_input(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_get_info(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_use_random_input(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_display_events(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_sync_on_frame(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_rollback_chat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
