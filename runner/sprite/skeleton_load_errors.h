#pragma once
// Skeleton sprites of the game data file whose skeleton could not be built: each is reported on
// the console as it is met, and start-up reports how many there were with the last one's text.

#include <cstdint>

namespace bw {
// Formats "Spine Error Detected: <sprite> - <last error>" (the last error text being the one
// recorded before), records it as the new last error text, counts it and writes it between
// two rule lines, twice each, to the console.
void Skeleton_ReportLoadError(const char* spriteName);
int32_t Skeleton_LoadErrorCount();
// The last error text: set by a skeleton load that fails (the kit's reason) and by each report.
void Skeleton_SetLastError(const char* text);
const char* Skeleton_LastLoadError();

void Skeleton_ResetLoadErrors();  // a new game's load starts with none
}  // namespace bw
