/*
 * Checks the system answers at two levels: the text parsers are called directly with sample
 * strings, while the pause flag and the info map are reached through the registered built-ins, as
 * a script would reach them. Tests of built-ins clear the function registry, register the system
 * built-ins, look a routine up by name and call it. They clear the registry again at the end so
 * that nothing registered leaks into the next test. The map test also needs a real window.
 */
#include "runner/input/os_info.h"

#include <gtest/gtest.h>

#include "platform/sdl_window.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/system_builtins.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"

namespace bw::os_info_test {

TEST(OsInfo, MachineIdsAndLocalesInTheFormsScriptsExpect) {
  // Mixed case and a trailing line end go in; lower-case groups of 8, 4, 4, 4 and 12 come out.
  EXPECT_EQ(Input_OSMachineIdFromText("0123456789ABCDEF0123456789abcdef\n"), "01234567-89ab-cdef-0123-456789abcdef");
  // In turn: nothing, too few digits, 34 digits, and 32 characters whose last is not a hex digit.
  for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdefff", "0123456789abcdef0123456789abcdeg"})
    EXPECT_EQ(Input_OSMachineIdFromText(bad), "NOT SUPPORTED") << bad;
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
  };
  // Covers the defaults, a cut at the dot, a cut at the at sign, and a language without a region,
  // which must give an empty region and not "US".
  const Case cases[] = {{nullptr, "en", "US"},        {"C", "en", "US"},         {"C.UTF-8", "en", "US"},
                        {"de_AT.UTF-8", "de", "AT"},  {"pt_BR@euro", "pt", "BR"}, {"fr", "fr", ""}};
  for (const Case& c : cases) {
    std::string language, region;
    Input_OSLocaleCodes(c.locale, &language, &region);
    // A null pointer must not be streamed as text, so the failure message names it "null".
    EXPECT_EQ(language, c.language) << (c.locale ? c.locale : "null");
    EXPECT_EQ(region, c.region) << (c.locale ? c.locale : "null");
  }
  EXPECT_EQ(OS_GetType(), 0.0);
  EXPECT_EQ(OS_GetVersionNumber(), 655360.0);
}

TEST(OsInfo, APauseIsSeenForExactlyOneStep) {
  Function_Clear();
  Input_SystemBuiltinsRegister();
  int id = -1;
  ASSERT_TRUE(Function_Find("os_is_paused", &id));
  const char* name = nullptr;
  BuiltinRoutine paused = nullptr;
  int argc = 0;
  Function_GetInfo(id, &name, &paused, &argc);
  // A request alone changes nothing a script sees: the answer stays 0 until the first update, is 1
  // after it, and returns to 0 at the second.
  OS_RequestPauseEvent();
  OS_RequestPauseEvent();  // two between the same steps: still one step
  EXPECT_EQ(testing_io::Call(paused, {}).real(), 0);
  OS_UpdatePausedState();
  EXPECT_EQ(testing_io::Call(paused, {}).real(), 1);
  OS_UpdatePausedState();
  EXPECT_EQ(testing_io::Call(paused, {}).real(), 0);
  ASSERT_TRUE(Function_Find("os_is_network_connected", &id));
  BuiltinRoutine connected = nullptr;
  Function_GetInfo(id, &name, &connected, &argc);
  // An argument of 7 must be refused; the whole message is compared, including its line end.
  EXPECT_EQ(testing_io::Call(connected, {testing_io::Num(7)}).error,
            "os_is_network_connected called with unsupported attempt_connection parameter (7)\n");
  Function_Clear();
}

TEST(OsInfo, TheDeviceInfoMapHoldsThirteenKeysWithTheContextsAdapter) {
  const std::pair<const char*, double> vendors[] = {
      {"Intel", 0x8086}, {"NVIDIA Corporation", 0x10DE}, {"AMD", 0x1002}, {"ATI Technologies Inc.", 0x1002},
      {"Mesa", 0}, {"", 0}};
  // "ATI Technologies Inc." must map to the same id as "AMD", and an unknown or empty vendor to 0.
  for (const auto& [text, id] : vendors) EXPECT_EQ(Input_OSVendorIdFromText(text), id) << text;

  std::string error;
  // Comes before the call because the map holds the window's handles and the context's renderer
  // text; without a window the rest cannot be checked, hence the assertion.
  ASSERT_TRUE(Window_Create(64, 48, "info", &error)) << error;
  Function_Clear();
  Input_SystemBuiltinsRegister();
  int id = -1;
  ASSERT_TRUE(Function_Find("os_get_info", &id));
  const char* name = nullptr;
  BuiltinRoutine info = nullptr;
  int argc = 0;
  Function_GetInfo(id, &name, &info, &argc);
  EXPECT_EQ(argc, 0);
  const RValue r = testing_io::Call(info, {}).value;
  ASSERT_EQ(r.Kind(), KIND_REF);
  // The type code is checked before the index is used, since an index means a map only in a ds_map
  // reference.
  ASSERT_EQ(Value_RefTypeCode(r.i64), kHandleDsMap);
  CDS_Dictionary* map = DsMap_Get(Value_RefIndex(r.i64));
  ASSERT_NE(map, nullptr);
  // Eleven keys come from OS_FillDeviceInfoMap; "udid" and "is64bit", looked up below, make
  // thirteen.
  EXPECT_EQ(map->Size(), 13);
  const DsMapEntry* description = map->FindText("video_adapter_description");
  ASSERT_NE(description, nullptr);
  ASSERT_EQ(description->value.Kind(), KIND_STRING);
  EXPECT_STRNE(Value_StringText(&description->value), "");  // the context's renderer
  const DsMapEntry* udid = map->FindText("udid");
  ASSERT_NE(udid, nullptr);
  EXPECT_EQ(udid->value.Kind(), KIND_STRING);
  ASSERT_NE(map->FindText("is64bit"), nullptr);
  EXPECT_EQ(map->FindText("is64bit")->value.real, 1.0);
  const DsMapEntry* device = map->FindText("video_d3d11_device");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->value.Kind(), KIND_PTR);
  EXPECT_EQ(device->value.ptr, Window_DeviceHandle());
  EXPECT_EQ(map->FindText("video_d3d11_swapchain")->value.ptr, Window_NativeHandle());
  // The built-in leaves the map to its caller, so the test destroys it.
  DsMap_Destroy(Value_RefIndex(r.i64));
  Window_Destroy();
  Function_Clear();
}

}  // namespace bw::os_info_test
