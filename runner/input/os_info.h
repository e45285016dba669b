#pragma once
// What the system tells scripts about itself. Scripts see the answers the game expects from the
// system it was made for: type 0, that system's version number and its identifier format.

#include <cstdint>
#include <string>

#include "runner/base/os_identity.h"

namespace bw {

// The machine identifier as 8-4-4-4-12 hex digits, or "NOT SUPPORTED".
std::string OS_GetMachineId();
const char* OS_GetLanguageCode();
const char* OS_GetRegionCode();
// A new ds_map of the adapter's description, ids, memories and the drawing context's handles;
// its index.
int32_t OS_FillDeviceInfoMap();
// Registers os_type, os_device, os_version, os_browser, browser_width and browser_height.
void OS_RegisterVariables();
// The start-up and game-end hooks: nothing to prepare or release here.
void OS_Init();
void OS_Shutdown();
// The identifier from the text of a machine-id file (32 hex digits), or "NOT SUPPORTED".
std::string Input_OSMachineIdFromText(const std::string& text);
// The adapter vendor's id from the context's vendor text (Intel, NVIDIA, AMD), else 0.
double Input_OSVendorIdFromText(const std::string& vendor);
// Language and region from a locale name such as "de_AT.UTF-8" ("C" and "POSIX" are "en"/"US").
void Input_OSLocaleCodes(const char* locale, std::string* language, std::string* region);
}  // namespace bw
