#pragma once
// The audio library's audio-group entry points: creating groups and attaching their assets,
// handing loaded data to assets, the group queries and controls, and the two notice queues the
// engine drains each tick (finished loads, data blocks no longer needed).
#include <cstdint>

namespace bw {
int32_t VxAL_GroupCreate(const char* name, int32_t* out_id);
int32_t VxAL_GroupGetCount(int32_t* out_count);
int32_t VxAL_GroupGetAssetIds(int32_t group, int32_t* out_ids);
int32_t VxAL_GroupGetNumAssets(int32_t group, int32_t* out_count);
int32_t VxAL_GroupGetGain(int32_t group, float* out_gain);
int32_t VxAL_GroupSetGain(int32_t group, double gain, double ms);
int32_t VxAL_GroupGetLoadProgress(int32_t group, double* out_percent);
int32_t VxAL_GroupGetState(int32_t group, int32_t* out_state);
int32_t VxAL_GroupGetName(int32_t group, const char** out_name);
int32_t VxAL_GroupLoad(int32_t group, const void* data);
int32_t VxAL_GroupUnload(int32_t group);
int32_t VxAL_GroupStopAll(int32_t group);
int32_t VxAL_GroupSetAssetData(int32_t group, int32_t index, const uint8_t* image);
int32_t VxAL_GroupNextLoaded(int32_t* out_group);
int32_t VxAL_GroupNextReleasedData(const void** out_data);

// The tick's step: group gains move, finished loads are noted, and an unloading group whose
// voices have all ended lets its data go.
void Audio_GroupsTick();
}  // namespace bw
