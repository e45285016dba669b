#pragma once
// Stand-in until runner/audio builds the readers of its chunks: the sounds (SOND), the audio
// groups (AGRP) and the embedded audio (AUDO), which note on the main console that the chunk
// was passed over.

#include <cstdint>

bool Sounds_LoadChunk(const uint8_t* body);
bool AudioGroups_LoadChunk(const uint8_t* body);
bool AudioData_LoadChunk(const uint8_t* body, const uint8_t* image, int group);
