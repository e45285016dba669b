#include "runner/main/startup_settings.h"

#include <cstdlib>
#include <cstring>

#include "runner/builtins/ds_secure_map.h"
#include "runner/io/ini_file.h"
#include "runner/base/command_line.h"
#include "runner/main/options_ini.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

namespace {
// "True" and "False" exactly; any other text by its integer value.
int Orientation(const char* value) {
  if (value == nullptr) return -1;
  if (std::strcmp(value, "True") == 0) return 1;
  if (std::strcmp(value, "False") == 0) return 0;
  return std::atoi(value) != 0;
}
int Switch(const char* value) { return value == nullptr ? -1 : std::atoi(value) != 0; }

const char* LookupIni(const char* key, void* context) {
  const IniKey* k = static_cast<IniFile*>(context)->FindKey("DEFAULT", key);
  return k != nullptr ? k->value.c_str() : nullptr;
}
}  // namespace

StartupSettings Main_ReadStartupSettings(const char* (*lookup)(const char*, void*), void* context) {
  StartupSettings s;
  s.orientLandscape = Orientation(lookup("OrientLandscape", context));
  s.orientLandscapeFlipped = Orientation(lookup("OrientLandscapeFlipped", context));
  s.orientPortrait = Orientation(lookup("OrientPortrait", context));
  s.orientPortraitFlipped = Orientation(lookup("OrientPortraitFlipped", context));
  s.debug = Switch(lookup("Debug", context));
  s.trace = Switch(lookup("Trace", context));
  s.secureMapKey = lookup("SecureMapKey", context);
  return s;
}

}  // namespace bw

void bw::Ini_ApplyStartupSettings(IniFile* ini) {
  Options_ApplyPreGraphicsIni(ini);
  if (ini == nullptr) return;
  const bw::StartupSettings s =
      bw::Main_ReadStartupSettings(bw::LookupIni, ini);
  // Orientation has no effect on this platform: the values are read and dropped, as the
  // platform hook does nothing.
  bw::RunnerSwitches& switches = bw::Base_Switches();
  if (s.debug >= 0) {
    // As "-debug" does, without touching the debug-output flags. The physics assertion handler
    // that "-debug" also installs comes with the physics world.
    switches.debug = s.debug == 1;
    if (switches.debug) switches.debugOverlayFlags = 0x40000002;
  }
  if (s.trace >= 0) switches.trace = s.trace == 1;
  if (s.secureMapKey != nullptr) {
    DsSecureKey key;
    if (bw::Builtins_DsMapParseSecureKey(s.secureMapKey, &key)) {
      bw::Builtins_DsMapSetSecureKey(key);
    } else {
      bw::Value_MainConsolePrintf("options.ini: SecureMapKey \"%s\" is not index,even,odd (even and odd 0 to 255); the "
                             "key stays as it was\n",
                             s.secureMapKey);
    }
  }
}
