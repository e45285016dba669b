/*
 * Holds the audio engine's created flag and voice limit; repeated create or destroy calls do
 * nothing, and destroying also clears the sync groups.
 */
#include "runner/audio/audio_core.h"

#include "runner/audio/sync_group.h"

namespace bw::audio_core {
bool g_created = false;
int32_t g_voice_count = 128;
}  // namespace bw::audio_core

using namespace bw::audio_core;

void AudioCore_Create() {
  if (g_created) return;
  g_created = true;
  // A limit set before creation is lost here.
  g_voice_count = 128;
}

void AudioCore_Destroy() {
  if (!g_created) return;
  SyncGroup_Clear();
  g_created = false;
}

bool AudioCore_Enabled() { return g_created; }
int32_t AudioCore_GetVoiceCount() { return g_voice_count; }
void AudioCore_SetVoiceCount(int32_t count) { g_voice_count = count < 0 ? 0 : count; }
