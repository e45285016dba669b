/*
 * Answers what scripts ask about the system: variable getters, locale codes, a machine identifier
 * and a map describing the video adapter. The functions that gather text from the environment,
 * files or drawing context pass it to the Input_OS functions, which work on plain text alone and
 * so can be tested without the system. Language and region codes are returned in static buffers,
 * so a later call for the same code overwrites the text behind an earlier pointer.
 */
#include "runner/input/os_info.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/gl_info.h"
#include "platform/sdl_window.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/rvalue.h"

namespace bw {
namespace {

// Room for 15 characters and the terminator, matching the cut to 15 in Input_OSLocaleCodes.
char g_language[16];
char g_region[16];

bool OsInfoReal(RValue* o, double v) {
  o->real = v;
  o->flags = 0;
  o->kind = KIND_REAL;
  return true;
}
bool GetOsType(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, OS_GetType()); }
bool GetOsDevice(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, -1); }
bool GetOsVersion(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, OS_GetVersionNumber()); }
bool GetOsBrowser(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, -1); }
bool GetBrowserWidth(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, Graphics_WindowBlock()->clientWidth); }
bool GetBrowserHeight(CInstance*, int32_t, RValue* o) { return OsInfoReal(o, Graphics_WindowBlock()->clientHeight); }

// The first variable that is set and not empty wins. With LC_ALL empty, LC_MESSAGES unset and LANG
// "de_AT.UTF-8", LANG decides; with none set, locale stays null and the defaults apply.
void Locale(std::string* language, std::string* region) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* locale = nullptr;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (v != nullptr && *v != 0) {
      locale = v;
      break;
    }
  }
  Input_OSLocaleCodes(locale, language, region);
}

}  // namespace

std::string Input_OSMachineIdFromText(const std::string& text) {
  std::string hex;
  for (char c : text) {
    // The cast matters because isxdigit is undefined for negative values, which a plain char above
    // 127 can have.
    if (std::isxdigit(static_cast<unsigned char>(c))) hex += static_cast<char>(std::tolower(c));
    else if (c != '\n' && c != '\r' && c != '-') return "NOT SUPPORTED";
  }
  // Counted after dashes and line ends are dropped, so an identifier that already has dashes
  // passes too.
  if (hex.size() != 32) return "NOT SUPPORTED";
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

double Input_OSVendorIdFromText(const std::string& vendor) {
  std::string v;
  for (char c : vendor) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto has = [&](const char* word) { return v.find(word) != std::string::npos; };
  // The first match wins, whatever the letter case: "NVIDIA Corporation" gives 0x10DE.
  if (has("intel")) return 0x8086;
  if (has("nvidia")) return 0x10DE;
  // The longer "ati technologies" is needed because "ati" alone also occurs inside "corporation".
  if (has("amd") || has("ati technologies") || has("advanced micro devices")) return 0x1002;
  return 0;
}

void Input_OSLocaleCodes(const char* locale, std::string* language, std::string* region) {
  *language = "en";
  *region = "US";
  // These names carry no language, so the defaults set above stand; the "C." prefix test covers
  // names such as "C.UTF-8".
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
      std::strncmp(locale, "C.", 2) == 0)
    return;
  std::string l(locale);
  // Drops encoding and modifier: "de_AT.UTF-8" becomes "de_AT", split at index 2 into "de" and
  // "AT". Without either, find_first_of gives npos and the whole name stays.
  l = l.substr(0, l.find_first_of(".@"));
  const size_t cut = l.find('_');
  if (cut == std::string::npos) {
    // "fr" gives "fr" with an empty region; a name with nothing before the dot keeps "en", also
    // with an empty region.
    if (!l.empty()) *language = l.substr(0, 15);
    *region = "";
    return;
  }
  *language = l.substr(0, cut).substr(0, 15);
  *region = l.substr(cut + 1).substr(0, 15);
}

}  // namespace bw


std::string bw::OS_GetMachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string text;
    // The first file that yields a line decides, even if its text is then refused. The second path
    // is tried only when the first cannot be opened or is empty.
    if (in && std::getline(in, text)) return bw::Input_OSMachineIdFromText(text);
  }
  return "NOT SUPPORTED";
}

const char* bw::OS_GetLanguageCode() {
  std::string language, region;
  bw::Locale(&language, &region);
  std::snprintf(bw::g_language, sizeof bw::g_language, "%s", language.c_str());
  return bw::g_language;
}

const char* bw::OS_GetRegionCode() {
  std::string language, region;
  bw::Locale(&language, &region);
  std::snprintf(bw::g_region, sizeof bw::g_region, "%s", region.c_str());
  return bw::g_region;
}

// Builds a map of eleven keys: description, vendor id, six zeros and three pointers. The caller
// receives its index and has to destroy the map.
int32_t bw::OS_FillDeviceInfoMap() {
  std::string renderer, vendor;
  bw::GlInfo_Read(&renderer, &vendor);
  // Taken after the adapter texts are read and held until return, so it spans the map's creation
  // and every addition.
  bw::DsLock hold;
  const int32_t map = DsMap_CreateFromTriples(0);
  DsMap_AddString(map, "video_adapter_description", renderer.c_str());
  DsMap_AddReal(map, "video_adapter_vendorid", bw::Input_OSVendorIdFromText(vendor));
  // The system tells nothing of the adapter's device, subsystem, revision or memories.
  for (const char* key : {"video_adapter_deviceid", "video_adapter_subsysid", "video_adapter_revision",
                          "video_adapter_dedicatedvideomemory", "video_adapter_dedicatedsystemmemory",
                          "video_adapter_sharedsystemmemory"})
    DsMap_AddReal(map, key, 0);
  // The drawing context stands for the device and its immediate context, the window for what
  // presents the frames.
  const std::pair<const char*, void*> pointers[] = {{"video_d3d11_device", bw::Window_DeviceHandle()},
                                                    {"video_d3d11_context", bw::Window_DeviceHandle()},
                                                    {"video_d3d11_swapchain", bw::Window_NativeHandle()}};
  for (const auto& [key, pointer] : pointers) {
    RValue p;
    p.ptr = pointer;
    p.flags = 0;
    p.kind = KIND_PTR;
    DsMap_AddValue(map, key, &p);
  }
  return map;
}

void bw::OS_RegisterVariables() {
  Variable_Add("os_type", bw::GetOsType, nullptr);
  Variable_Add("os_device", bw::GetOsDevice, nullptr);
  Variable_Add("os_version", bw::GetOsVersion, nullptr);
  Variable_Add("os_browser", bw::GetOsBrowser, nullptr);
  Variable_Add("browser_width", bw::GetBrowserWidth, nullptr);
  Variable_Add("browser_height", bw::GetBrowserHeight, nullptr);
}

void bw::OS_Init() {}
void bw::OS_Shutdown() {}
