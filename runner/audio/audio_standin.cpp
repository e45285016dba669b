// Stand-in until runner/audio builds the sound table and the audio engine (see audio_standin.h).
#include "runner/audio/audio_standin.h"

#include "runner/main/asset_name_table.h"

namespace bw::audio_standin_detail {
bool g_audioInitialised = false;
}  // namespace bw::audio_standin_detail

namespace bw {
AssetNameTable& Sound_Names() {
  static AssetNameTable names;
  return names;
}
bool Audio_IsInitialised() { return audio_standin_detail::g_audioInitialised; }
void Audio_SetInitialised(bool on) { audio_standin_detail::g_audioInitialised = on; }
void Prepare_AudioAndInput() {}
}  // namespace bw

void Audio_Quit() {}
void Audio_ReportEngineStatus() {}
