#pragma once
// The audio library's audio-group entry points: creating groups and attaching their assets,
// handing loaded data to assets, the group queries and controls, and the two notice queues the
// engine drains each tick (finished loads, data blocks no longer needed).
#include <cstdint>

namespace bw {
int32_t Audio_VxALGroupCreate(const char* name, int32_t* out_id);
int32_t Audio_VxALGroupGetCount(int32_t* out_count);
int32_t Audio_VxALGroupGetAssetIds(int32_t group, int32_t* out_ids);
int32_t Audio_VxALGroupGetNumAssets(int32_t group, int32_t* out_count);
int32_t Audio_VxALGroupGetGain(int32_t group, float* out_gain);
int32_t Audio_VxALGroupSetGain(int32_t group, double gain, double ms);
int32_t Audio_VxALGroupGetLoadProgress(int32_t group, double* out_percent);
int32_t Audio_VxALGroupGetState(int32_t group, int32_t* out_state);
int32_t Audio_VxALGroupGetName(int32_t group, const char** out_name);
int32_t Audio_VxALGroupLoad(int32_t group, const void* data);
int32_t Audio_VxALGroupUnload(int32_t group);
int32_t Audio_VxALGroupStopAll(int32_t group);
int32_t Audio_VxALGroupSetAssetData(int32_t group, int32_t index, const uint8_t* image);
int32_t Audio_VxALGroupNextLoaded(int32_t* out_group);
int32_t Audio_VxALGroupNextReleasedData(const void** out_data);

// The tick's step: group gains move, finished loads are noted, and an unloading group whose
// voices have all ended lets its data go.
void Audio_GroupsTick();
}  // namespace bw
