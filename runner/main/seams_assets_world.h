#pragma once
// Stand-ins for the asset tables that the asset-id built-ins reach in subsystems not built yet.
// Each entry names its owner; when the owner's table arrives, its entry goes. They are small but
// real: name tables by index that the owner (or a test) fills, an empty slot having no name.

#include <cstdint>
#include <vector>

namespace bw {

// owner: sprites (1), audio (2 sounds), drawing (6 fonts, 8 shaders, 11 particle systems),
// sequences (9 sequences, 10 animation curves): the name of slot `index` of the table of that
// asset type; null clears the slot.
void AssetSeam_Set(int32_t assetType, int32_t index, const char* name);
void AssetSeam_ClearAll();
// The name of an existing asset, null when the slot is empty or outside the table.
const char* AssetSeam_GetName(int32_t assetType, int32_t index);
// The first used slot whose name equals the text exactly, -1 when none.
int32_t AssetSeam_FindByName(int32_t assetType, const char* name);
// Every used slot from 0 upwards.
void AssetSeam_ListIds(int32_t assetType, std::vector<int32_t>& out);

// owner: audio. Whether the audio system is initialised (sound names are only searched then).
bool Audio_IsInitialised();
void Audio_SetInitialised(bool on);

}  // namespace bw

#include "runner/value/rvalue.h"

// owner: core built-ins. The function a method value calls: the script index plus 100000 for a
// script function, the built-in index for a built-in, else -1 (also for a value that is not a
// method).
int32_t Method_GetFunctionIndex(const RValue* method);
namespace bw {
// Whether the value is a method value (kind 6 over a method object).
bool IsMethodValue(const RValue* v);
}  // namespace bw
