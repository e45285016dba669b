#pragma once
// Stand-in until runner/sprite builds the sprites and the skeleton runtime: shutdown empties the
// stand-in sprite table, and no skeletal sprites load, so none report errors.

#include <cstdint>

void Sprites_Free();
// Errors counted while skeletal sprites loaded, and the last.
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
