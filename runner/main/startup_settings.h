#pragma once
// The start-up settings of the "options.ini" beside the game file (section "DEFAULT"): screen
// orientations, the debug switch and the trace switch.

class IniFile;

namespace bw {

struct StartupSettings {
  // -1: the key is absent and the setting stays as it was; else 0 or 1.
  int orientLandscape = -1, orientLandscapeFlipped = -1;
  int orientPortrait = -1, orientPortraitFlipped = -1;
  int debug = -1, trace = -1;
  // The secure map files' key ("index,even,odd"), null when absent; valid while the lookup's
  // source lives.
  const char* secureMapKey = nullptr;
};

// Reads the settings through lookup(key) -> value text of the DEFAULT key, or null.
StartupSettings Main_ReadStartupSettings(const char* (*lookup)(const char* key, void* context),
                                    void* context);

void Ini_ApplyStartupSettings(IniFile* ini);
}  // namespace bw
