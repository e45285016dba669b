#pragma once
// The audio library's entry points on sound assets: registration and lookup, buffer sounds made
// from script buffers, and the loop points of assets. Ids below 400,000 are assets; ids from
// 400,000 up are voices.
#include <cstdint>

struct AudioSoundDesc;

namespace bw {
int32_t VxAL_AudioCreate(const AudioSoundDesc* desc, int32_t* out_index);
int32_t VxAL_AudioFind(const char* name, int32_t* out_index);
int32_t VxAL_AudioGetCount(int32_t* out_count);
// Writes VxAL_AudioGetCount ids: registered sounds, then buffer sounds, queues and streams.
int32_t VxAL_AudioList(int32_t* out_ids);
int32_t VxAL_AudioExists(int32_t id, int32_t* out_flag);
int32_t VxAL_AudioGetDuration(int32_t id, float* out_seconds);
int32_t VxAL_AudioGetGroupId(int32_t id, int32_t* out_group);
int32_t VxAL_AudioGetName(int32_t id, const char** out_name);
int32_t VxAL_AudioGetFilePath(int32_t id, const char** out_path);
int32_t VxAL_AudioGetType(int32_t id, int32_t* out_type);

// Sample format 1 is unsigned 8-bit, any other signed 16-bit; channels 1 is stereo, else mono.
// The data is referenced, not copied: it must outlive the buffer sound.
int32_t VxAL_BufferSoundCreate(const void* data, int32_t buffer_id, int32_t sample_format,
                                    int32_t sample_rate, int32_t byte_offset, int32_t byte_length,
                                    int32_t channels, int32_t* out_id);
int32_t VxAL_BufferSoundFree(int32_t id, int32_t* out_buffer_id);

// A sound streamed from an Ogg Vorbis file; its length, rate and channels are read once here.
// The path is not tested: the engine tests that the file exists first.
int32_t VxAL_StreamCreate(const char* path, int32_t* out_id);
int32_t VxAL_StreamFree(int32_t id);

int32_t VxAL_LoopSetStart(int32_t id, double seconds);
int32_t VxAL_LoopSetEnd(int32_t id, double seconds);
int32_t VxAL_LoopGetStart(int32_t id, double* out_seconds);
int32_t VxAL_LoopGetEnd(int32_t id, double* out_seconds);
}  // namespace bw
