// Stand-in until runner/sprite builds the sprites and the skeleton runtime (see
// sprites_standin.h).
#include "runner/sprite/sprites_standin.h"

#include "runner/sprite/sprite_table.h"

void Sprites_Free() { bw::SpriteTable_Clear(); }
int32_t Skeleton_LoadErrorCount() { return 0; }
const char* Skeleton_LastLoadError() { return ""; }
