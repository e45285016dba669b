#include "runner/main/options_ini.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "runner/io/file_sandbox.h"
#include "runner/io/ini_file.h"
#include "runner/extensions/native_calls.h"
#include "runner/io/platform_support.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/main/startup_settings.h"
#include "runner/net/vx_socket.h"

namespace bw {
namespace {

std::unique_ptr<IniFile> g_startupIni;

// The key's value as a decimal integer; false when the key is absent.
bool ReadInt(IniFile* ini, const char* section, const char* key, int32_t* out) {
  const IniKey* k = ini->FindKey(section, key);
  if (k == nullptr) return false;
  *out = static_cast<int32_t>(std::strtol(k->value.c_str(), nullptr, 10));
  return true;
}

}  // namespace

IniFile* Main_OptionsIniCurrent() { return g_startupIni.get(); }

void Main_GameDataUseOptionsIni(const std::string& path) {
  if (File_ExistsUTF8(path.c_str())) {
    Base_ConsoleMain()->Output("INIFile %s Exists, loading....\n", path.c_str());
    g_startupIni = std::make_unique<IniFile>(path.c_str(), true);
  }
  IniFile* ini = Main_OptionsIniCurrent();
  if (ini != nullptr) IniFile_PlatformHook(ini);
  // Applies the runner settings of section "Windows" first, then those of "DEFAULT".
  Ini_ApplyStartupSettings(ini);
}

}  // namespace bw

void bw::Options_ApplyPreGraphicsIni(IniFile* ini) {
  if (ini == nullptr) return;
  // Every section that names pre-graphics libraries, in the ini's section order.
  std::vector<const IniSection*> sections;
  for (const auto& [name, section] : ini->sections) sections.push_back(&section);
  std::sort(sections.begin(), sections.end(),
            [](const IniSection* a, const IniSection* b) { return a->number < b->number; });
  for (const IniSection* section : sections) {
    auto file = section->keys.find("PreGraphicsInitFile");
    if (file == section->keys.end()) continue;
    auto arg = section->keys.find("PreGraphicsInitArg");
    bw::Extension_RunPreGraphicsInit(file->second.value.c_str(), "PreGraphicsInitialisation",
                                      arg == section->keys.end() ? "" : arg->second.value.c_str());
  }
  bw::RunnerSwitches& s = bw::Base_Switches();
  int32_t value = 0;
  if (!s.vertexBufferMethodGiven && bw::ReadInt(ini, "Windows", "VertexBufferMethod", &value)) {
    // The first flag (single vertex buffers) is the one "-multivb" clears, the second the one
    // "-novb" sets; other values change nothing.
    if (value >= 0 && value <= 2) {
      s.vertexBufferMethod = value == 0 ? 0 : 1;
      s.noVertexBuffers = value == 2;
    }
  }
  if (!s.manualVsync && bw::ReadInt(ini, "Windows", "AlternateSyncMethod", &value) && value != 0) {
    s.manualVsync = true;
  }
  if (!s.sleepMarginGiven && bw::ReadInt(ini, "Windows", "SleepMargin", &value)) {
    bw::Io_PlatformSetSleepMargin(std::max(value, 0));
  }
  // The network's limits: what one connection may hold for a message still arriving, and the
  // backlog of connects a stream server's system completes before the server takes them.
  if (bw::ReadInt(ini, "Network", "MaxMessageBytes", &value) && value > 0)
    bw::Net_SetMaxMessageBytes(static_cast<uint32_t>(value));
  if (bw::ReadInt(ini, "Network", "ListenBacklog", &value) && value > 0) bw::Net_SetListenBacklog(value);
}
