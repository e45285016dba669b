#pragma once
// The audio library's entry points on sound assets: registration and lookup, buffer sounds made
// from script buffers, and the loop points of assets. Ids below 400,000 are assets; ids from
// 400,000 up are voices.
#include <cstdint>

struct AudioSoundDesc;

namespace bw {
int32_t Audio_VxALAudioCreate(const AudioSoundDesc* desc, int32_t* out_index);
int32_t Audio_VxALAudioFind(const char* name, int32_t* out_index);
int32_t Audio_VxALAudioGetCount(int32_t* out_count);
// Writes Audio_VxALAudioGetCount ids: registered sounds, then buffer sounds, queues and streams.
int32_t Audio_VxALAudioList(int32_t* out_ids);
int32_t Audio_VxALAudioExists(int32_t id, int32_t* out_flag);
int32_t Audio_VxALAudioGetDuration(int32_t id, float* out_seconds);
int32_t Audio_VxALAudioGetGroupId(int32_t id, int32_t* out_group);
int32_t Audio_VxALAudioGetName(int32_t id, const char** out_name);
int32_t Audio_VxALAudioGetFilePath(int32_t id, const char** out_path);
int32_t Audio_VxALAudioGetType(int32_t id, int32_t* out_type);

// Sample format 1 is unsigned 8-bit, any other signed 16-bit; channels 1 is stereo, else mono.
// The data is referenced, not copied: it must outlive the buffer sound.
int32_t Audio_VxALBufferSoundCreate(const void* data, int32_t buffer_id, int32_t sample_format,
                                    int32_t sample_rate, int32_t byte_offset, int32_t byte_length,
                                    int32_t channels, int32_t* out_id);
int32_t Audio_VxALBufferSoundFree(int32_t id, int32_t* out_buffer_id);

// A sound streamed from an Ogg Vorbis file; its length, rate and channels are read once here.
// The path is not tested: the engine tests that the file exists first.
int32_t Audio_VxALStreamCreate(const char* path, int32_t* out_id);
int32_t Audio_VxALStreamFree(int32_t id);

int32_t Audio_VxALLoopSetStart(int32_t id, double seconds);
int32_t Audio_VxALLoopSetEnd(int32_t id, double seconds);
int32_t Audio_VxALLoopGetStart(int32_t id, double* out_seconds);
int32_t Audio_VxALLoopGetEnd(int32_t id, double* out_seconds);
}  // namespace bw
