#pragma once
// Skeleton sprites of the game data file whose skeleton could not be built: each is reported on
// the console as it is met, and start-up reports how many there were with the last one's text.

#include <cstdint>

namespace bw {
// Formats "Spine Error Detected: <sprite> - <last error>" (the last error text being the one
// recorded before), records it as the new last error text, counts it and writes it between
// two rule lines, twice each, to the console.
void Sprite_SkeletonReportLoadError(const char* spriteName);
int32_t Sprite_SkeletonLoadErrorCount();
// The last error text: set by a skeleton load that fails (the kit's reason) and by each report.
void Sprite_SkeletonSetLastError(const char* text);
const char* Sprite_SkeletonLastLoadError();

void Sprite_SkeletonResetLoadErrors();  // a new game's load starts with none
}  // namespace bw
