/*
 * Lets games that call the Windows 8 and UWP functions run where those features do not exist.
 * Registration walks two tables and binds each name, with its argument count, to one of two shared
 * stubs, which return 0 and print a console line. No state is kept between calls.
 */
#include "runner/io/inert_platform_builtins.h"

#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"

// One function can serve every win8 name because it reads none of its arguments; the count matters
// just to the registration. The result is set to real 0, so a script that uses it gets a number.
void bw::Io_Win8Stub(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RValue_InitReal(&result, 0.0);
  bw::Value_MainConsolePrintf("%s", "Windows8 functionality not supported\n");
}

void bw::Io_UwpStub(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RValue_InitReal(&result, 0.0);
  bw::Value_MainConsolePrintf("%s", "Windows UWP functionality not supported\n");
}

namespace bw {
namespace {

// One table row: the name scripts call and the argument count it is registered with. The names are
// string literals, so the pointers stay valid for the whole run.
struct Inert {
  const char* name;
  int argc;
};

constexpr Inert kWin8[] = {
    {"win8_livetile_tile_notification", 4}, {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1}, {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1}, {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6}, {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3}, {"win8_share_screenshot", 2},
    {"win8_share_file", 3}, {"win8_share_url", 3},
    {"win8_share_text", 3}, {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3}, {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4}, {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1}, {"win8_search_enable", 1},
    {"win8_search_disable", 0}, {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0}, {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1}, {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1}, {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1}, {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1}, {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};

// Not a copy of the win8 table with another prefix: uwp_appbar_add_element takes 7 arguments where
// the win8 one takes 6, and there are no share, search or settings charm names. Change each table
// on its own.
constexpr Inert kUwp[] = {
    {"uwp_livetile_tile_clear", 0}, {"uwp_livetile_badge_notification", 1},
    {"uwp_livetile_badge_clear", 0}, {"uwp_livetile_queue_enable", 1},
    {"uwp_secondarytile_pin", 8}, {"uwp_secondarytile_delete", 1},
    {"uwp_secondarytile_badge_notification", 2}, {"uwp_secondarytile_tile_clear", 1},
    {"uwp_secondarytile_badge_clear", 1}, {"uwp_livetile_notification_begin", 1},
    {"uwp_livetile_notification_secondary_begin", 2}, {"uwp_livetile_notification_expiry", 1},
    {"uwp_livetile_notification_tag", 1}, {"uwp_livetile_notification_text_add", 1},
    {"uwp_livetile_notification_image_add", 1}, {"uwp_livetile_notification_end", 0},
    {"uwp_livetile_notification_template_add", 1}, {"uwp_appbar_enable", 1},
    {"uwp_appbar_add_element", 7}, {"uwp_appbar_remove_element", 1},
    {"uwp_device_touchscreen_available", 0},
};

}  // namespace
}  // namespace bw

void bw::Win8Stubs_Register() {
  // The table decides which message a script sees, so a uwp name placed in kWin8 would report
  // Windows 8.
  for (const auto& e : bw::kWin8) Function_Add(e.name, Io_Win8Stub, e.argc);
  for (const auto& e : bw::kUwp) Function_Add(e.name, Io_UwpStub, e.argc);
}
