#pragma once
// The readers of the sound chunks (SOND: the sound assets, AGRP: the audio groups, AUDO: the
// encoded audio of group 0) and the loading of the other groups' audio from their own files
// ("audiogroup<N>.dat" beside the game data). Each reader returns false when audio is disabled
// (the chunk is ignored), true otherwise.
#include <cstdint>

namespace bw {
class ChunkView;

bool Audio_LoadSounds(const bw::ChunkView& c);
bool Audio_LoadSoundData(const bw::ChunkView& c, int32_t group);
bool Audio_LoadGroups(const bw::ChunkView& c);
// Hands every group file read into memory to the library (or discards a damaged one).
void AudioGroupFile_ProcessPending();

// Whether the group file image holds an AUDO table whose every block lies inside it.
bool Audio_GroupFileIsSound(const uint8_t* image, int32_t size);
// Lets go of a group file image the library handed back (or refused): unmapped when it was
// mapped from its file, freed otherwise.
void Audio_GroupImageRelease(const void* image);
// Once a group has loaded (its sounds' headers read), the pages of its file that the reading
// brought in are let go: they come back from the file cache as its sounds play.
void Audio_GroupImageDropReadPages(int32_t group);
// Group file images now mapped from their files (test support).
int32_t Audio_GroupImageMappedCount();
}  // namespace bw
