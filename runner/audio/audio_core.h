#pragma once
// The audio engine manager: the voice limit, whether the library runs, and the sync-group table
// (plus the decoding work that feeds voices decoded while playing).
#include <cstdint>

void AudioCore_Create();
void AudioCore_Destroy();
bool AudioCore_Enabled();
int32_t AudioCore_GetVoiceCount();
void AudioCore_SetVoiceCount(int32_t count);
