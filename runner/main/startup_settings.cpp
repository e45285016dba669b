#include "runner/main/startup_settings.h"

#include <cstdlib>
#include <cstring>

#include "runner/main/seams_data.h"

namespace bw {

namespace startup_settings_detail {
// "True" and "False" exactly; any other text by its integer value.
int Orientation(const char* value) {
  if (value == nullptr) return -1;
  if (std::strcmp(value, "True") == 0) return 1;
  if (std::strcmp(value, "False") == 0) return 0;
  return std::atoi(value) != 0;
}
int Switch(const char* value) { return value == nullptr ? -1 : std::atoi(value) != 0; }

const char* LookupIni(const char* key, void* context) {
  return GameData_IniDefaultValue(static_cast<IniFile*>(context), key);
}
}  // namespace startup_settings_detail

StartupSettings ReadStartupSettings(const char* (*lookup)(const char*, void*), void* context) {
  using namespace startup_settings_detail;
  StartupSettings s;
  s.orientLandscape = Orientation(lookup("OrientLandscape", context));
  s.orientLandscapeFlipped = Orientation(lookup("OrientLandscapeFlipped", context));
  s.orientPortrait = Orientation(lookup("OrientPortrait", context));
  s.orientPortraitFlipped = Orientation(lookup("OrientPortraitFlipped", context));
  s.debug = Switch(lookup("Debug", context));
  s.trace = Switch(lookup("Trace", context));
  return s;
}

}  // namespace bw

void Ini_ApplyStartupSettings(IniFile* ini) {
  bw::GameData_ApplyRunnerIni(ini);
  if (ini == nullptr) return;
  const bw::StartupSettings s =
      bw::ReadStartupSettings(bw::startup_settings_detail::LookupIni, ini);
  // Orientation has no effect on this platform: the values are read and dropped, as the
  // platform hook does nothing.
  if (s.debug >= 0) bw::GameData_SetDebugSwitch(s.debug == 1);
  if (s.trace >= 0) bw::GameData_SetTraceSwitch(s.trace == 1);
}
