/*
 * Answers script queries about the machine, the game's configuration, the network, focus and time,
 * and gives fixed answers for device features such as tilt and permissions. The routines that
 * answer write into the result value r, taking the answer from a platform or runner service or
 * from a constant. Two registration functions bind script names to these routines without running
 * them. No state is kept here between calls.
 */
#include "platform/sdl_window.h"
#include "runner/input/system_builtins.h"

#include "platform/monotonic_clock.h"
#include "platform/sdl_window.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/input/os_info.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/raw_input_file.h"
#include "runner/base/game_clock.h"
#include "runner/base/game_data_state.h"
#include "runner/net/network_interfaces.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

void SystemZero(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, 0); }

// The device information map with the machine's identifier and word size added.
void F_GetInfo(RValue& r, CInstance*, CInstance*, int, RValue*) {
  // The map is filled before the lock is taken; the lock then covers the lookup and both additions
  // and is released before the handle is handed out. When the lookup gives null the additions are
  // skipped, but the handle still goes back to the script.
  const int32_t map = OS_FillDeviceInfoMap();
  {
    DsLock hold;
    if (DsMap_Get(map) != nullptr) {
      const std::string id = OS_GetMachineId();
      // That text means there is no identifier, so the key is left out of the map. A longer
      // identifier is cut to its first 2047 bytes.
      if (id != "NOT YET SUPPORTED") DsMap_AddString(map, "udid", id.substr(0, 2047).c_str());
      DsMap_AddReal(map, "is64bit", 1);
    }
  }
  Value_InitRef(&r, kHandleDsMap, map);
}
void F_Language(RValue& r, CInstance*, CInstance*, int, RValue*) { RValue_AssignString(&r, OS_GetLanguageCode()); }
void F_Region(RValue& r, CInstance*, CInstance*, int, RValue*) { RValue_AssignString(&r, OS_GetRegionCode()); }
void F_Config(RValue& r, CInstance*, CInstance*, int, RValue*) {
  RValue_AssignString(&r, g_GameData.configName.c_str());
}
void F_NetworkConnected(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t mode = argc < 1 ? 1 : Arg_GetInt32(args, 0);
  int32_t state = 0;
  // Modes 0 to 3 all lead to the same reachability call; the number only decides between asking
  // and reporting an error. With mode 4, state stays 0.
  if (mode >= 0 && mode <= 3) {
    state = Network_IsReachable();
  } else {
    Runtime_ReportError("os_is_network_connected called with unsupported attempt_connection parameter (%d)\n", mode);
  }
  // Only state 2 counts as connected; other states give false.
  Value_AssignReal(&r, state == 2 ? 1 : 0);
  r.kind = KIND_BOOL;
}
void F_IsPaused(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Input_OSIsPaused() ? 1 : 0); }
void F_GetTimer(RValue& r, CInstance*, CInstance*, int, RValue*) {
  // A double holds whole numbers exactly up to 2^53.
  Value_AssignReal(&r, static_cast<double>(Base_GameClockNow()));
}
void F_HasFocus(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Input_RawInputFileFocused(Window_IsForeground()) ? 1 : 0); }
void F_CodeIsCompiled(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, 1); }
void F_UrlGetDomain(RValue& r, CInstance*, CInstance*, int, RValue*) { RValue_AssignString(&r, "localhost"); }
// The argument is converted and dropped, and r is left as the caller passed it.
void F_PowersaveEnable(RValue&, CInstance*, CInstance*, int, RValue* args) { (void)Arg_GetBool(args, 0); }
void F_SetOrientationLock(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  (void)Arg_GetBool(args, 0);
  (void)Arg_GetBool(args, 1);
  Value_AssignReal(&r, 0);
}

}  // namespace
}  // namespace bw

void bw::Input_SystemBuiltinsRegister() {
  Function_Add("os_get_info", F_GetInfo, 0);
  Function_Add("os_get_language", F_Language, 0);
  Function_Add("os_get_region", F_Region, 0);
  Function_Add("os_get_config", F_Config, 0);
  // Registered with 0 like its neighbours, although the routine reads an optional first argument
  // and uses mode 1 when there is none.
  Function_Add("os_is_network_connected", F_NetworkConnected, 0);
  Function_Add("os_is_paused", F_IsPaused, 0);
  Function_Add("get_timer", F_GetTimer, 0);
  Function_Add("window_has_focus", F_HasFocus, 0);
  Function_Add("code_is_compiled", F_CodeIsCompiled, 0);
}

void bw::Input_RegisterDeviceAnswers() {
  Function_Add("url_get_domain", F_UrlGetDomain, 1);
  Function_Add("device_get_tilt_x", SystemZero, 0);
  Function_Add("device_get_tilt_y", SystemZero, 0);
  Function_Add("device_get_tilt_z", SystemZero, 0);
  Function_Add("device_is_keypad_open", SystemZero, 0);
  Function_Add("Pellucid_IsKeypadOpen", SystemZero, 0);
  Function_Add("os_powersave_enable", F_PowersaveEnable, 1);
  // SystemZero ignores its arguments, while os_set_orientation_lock converts both of its own
  // before answering 0.
  Function_Add("os_lock_orientation", SystemZero, 1);
  Function_Add("os_set_orientation_lock", F_SetOrientationLock, 2);
  Function_Add("os_check_permission", SystemZero, 1);
  Function_Add("os_request_permission", SystemZero, 1);
}
