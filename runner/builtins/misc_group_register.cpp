/*
 * Fills the built-in table with the miscellaneous group by running family registrars, name lists
 * and single Function_Add calls in one fixed sequence. The native-call family is the only
 * conditional step: with it window_handle lands at index 74 of a freshly cleared table, without it
 * at 71. Inserting or moving a line therefore shifts the index of everything registered after it.
 */
#include "runner/builtins/misc_group_register.h"

#include "runner/builtins/clone_builtins.h"
#include "runner/builtins/date_builtins.h"
#include "runner/builtins/debug_builtins.h"
#include "runner/builtins/event_builtins.h"
#include "runner/builtins/gif_recorder.h"
#include "runner/builtins/variable_builtins.h"
#include "runner/debug/builtins/debug_callstack.h"
#include "runner/debug/builtins/flex_panel_builtins.h"
#include "runner/desktop/desktop_builtins.h"
#include "runner/extensions/extension_builtins.h"
#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
// Tested as a single bit, so flags of 0x3000 restrict the calls and 0x2000 alone does not.
constexpr uint32_t kNativeCallsRestrictedFlag = 0x1000;

// Reads the flags and the switch afresh on each call. Registration asks once, so both must be set
// before MiscFunctions_Register runs; a later change leaves the table as it is.
bool Builtins_NativeCallsRestricted() {
  return (g_GameData.windowFlags & kNativeCallsRestrictedFlag) != 0 || Base_Switches().steam;
}
}  // namespace bw

void bw::MiscFunctions_Register() {
// Makes the script name and the routine from one identifier, so the two cannot drift apart. A name
// served by a routine with another identifier, such as struct_get, needs a Function_Add of its
// own.
#define MISC_REGISTER(name, argc) bw::Function_Add(#name, &name, argc);
  bw::Debug_FlexPanelBuiltinsRegister();
  EVENT_BUILTINS(MISC_REGISTER)
  if (!bw::Builtins_NativeCallsRestricted()) bw::Extensions_ExtensionBuiltinsRegisterNativeCalls();
  // The desktop built-ins come in two calls, handles here and the clipboard after the collector,
  // because their places in the order lie apart.
  bw::Desktop_BuiltinsRegisterHandles();
  DEBUG_BUILTINS(MISC_REGISTER)
  bw::Function_Add("debug_get_callstack", &debug_get_callstack, 0);
  bw::Function_Add("gif_add_surface", &gif_add_surface, 3);
  bw::Function_Add("gif_save", &gif_save, 2);
  bw::Function_Add("gif_save_buffer", &gif_save_buffer, 1);
  bw::Function_Add("gif_open", &gif_open, -1);
  bw::Function_Add("alarm_set", &alarm_set, 2);
  bw::Function_Add("alarm_get", &alarm_get, 1);
  // Several names share one routine: the struct names call the instance ones.
  bw::Function_Add("variable_global_exists", &variable_global_exists, 1);
  bw::Function_Add("variable_global_get", &variable_global_get, 1);
  bw::Function_Add("variable_global_set", &variable_global_set, 2);
  bw::Function_Add("variable_instance_exists", &variable_instance_exists, 2);
  bw::Function_Add("variable_instance_get", &variable_instance_get, 2);
  bw::Function_Add("variable_instance_set", &variable_instance_set, 3);
  bw::Function_Add("variable_instance_get_names", &variable_instance_get_names, 1);
  bw::Function_Add("variable_instance_names_count", &variable_instance_names_count, 1);
  bw::Function_Add("variable_struct_exists", &variable_instance_exists, 2);
  bw::Function_Add("variable_struct_get", &variable_instance_get, 2);
  bw::Function_Add("variable_struct_set", &variable_instance_set, 3);
  bw::Function_Add("variable_struct_set_pre", &variable_struct_set_pre, 3);
  bw::Function_Add("variable_struct_set_post", &variable_struct_set_post, 3);
  bw::Function_Add("variable_struct_get_names", &variable_instance_get_names, 1);
  bw::Function_Add("variable_struct_names_count", &variable_instance_names_count, 1);
  bw::Function_Add("variable_struct_remove", &variable_struct_remove, 2);
  bw::Function_Add("variable_clone", &variable_clone, -1);
  bw::Function_Add("variable_get_hash", &variable_get_hash, 1);
  bw::Function_Add("struct_exists", &variable_instance_exists, 2);
  bw::Function_Add("struct_exists_from_hash", &struct_exists_from_hash, 2);
  bw::Function_Add("struct_get", &variable_instance_get, 2);
  bw::Function_Add("struct_get_from_hash", &struct_get_from_hash, 2);
  bw::Function_Add("struct_set", &variable_instance_set, 3);
  bw::Function_Add("struct_set_from_hash", &struct_set_from_hash, 3);
  bw::Function_Add("struct_get_names", &variable_instance_get_names, 1);
  bw::Function_Add("struct_names_count", &variable_instance_names_count, 1);
  bw::Function_Add("struct_remove", &variable_struct_remove, 2);
  bw::Function_Add("struct_remove_from_hash", &struct_remove_from_hash, 2);
  bw::Function_Add("struct_foreach", &struct_foreach, 2);
  bw::Function_Add("static_get", &static_get, 1);
  bw::Function_Add("static_set", &static_set, 2);
  // The direct form is attached by name, so each alias needs its own call even though the three
  // share a routine. This runs after the names have been added above.
  for (const char* get : {"variable_instance_get", "variable_struct_get", "struct_get"})
    bw::Value_FunctionSetDirectForm(get, 2, &bw::variable_struct_get_Direct);
  for (const char* exists : {"variable_instance_exists", "variable_struct_exists", "struct_exists"})
    bw::Value_FunctionSetDirectForm(exists, 2, &bw::variable_struct_exists_Direct);
  GC_BUILTINS(MISC_REGISTER)
  bw::Desktop_BuiltinsRegisterClipboard();
  DATE_BUILTINS(MISC_REGISTER)
  GAME_SPEED_BUILTINS(MISC_REGISTER)
  bw::Extensions_ExtensionBuiltinsRegisterQueries();
#undef MISC_REGISTER
}
