// The hero sheet layout, going down the stairs and the two icons. The canvas of a Descending
// sprite is a window the hero moves across, so most draws lie partly outside it and are cut off;
// the sprites that leave a floor end with two fully transparent frames, the ones that arrive on
// the next floor begin with three or four, appended without clearing again. Their masks are
// derived from the pixels. The icons' origin lies below their canvas, as the HUD and the map
// place them; they keep the speed a new sprite starts with.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace descending_icons {

BW_VAR(TavinSpr_Descending_Top1);
BW_VAR(TavinSpr_Descending_Top2);
BW_VAR(TavinSpr_Descending_Bottom1);
BW_VAR(TavinSpr_Descending_Bottom2);
BW_VAR(TavinSpr_DungeonIcon);
BW_VAR(TavinSpr_MapIcon);

// Seen from behind, moving up against the upper edge, then leaving mirrored across the upper
// and left edges.
constexpr Run kDescendingTop1[] = {
    {0, 0, Run::kEach, {Region(16, 32, 16, 16, 0, 2), Region(32, 0, 16, 16, 0, -6)}},
    {1, 1, Run::kEach, {Region(80, 336, 16, 16, 0, 0), Region(32, 0, 16, 16, 0, -7)}},
    {2, 2, Run::kEach, {Region(96, 336, 16, 16, 0, -1), Region(32, 0, 16, 16, 0, -7)}},
    {3, 3, Run::kEach, {Region(16, 32, 16, 16, 0, 0), Region(32, 0, 16, 16, 0, -8)}},
    {4, 4, Run::kEach, {Region(64, 48, 16, 16, 0, -1), Region(32, 0, 16, 16, 0, -8)}},
    {5, 5, Run::kEach, {RegionMirrored(80, 192, 16, 16, 16, -3), Region(32, 0, 16, 16, 0, -9)}},
    {6, 6, Run::kEach, {RegionMirrored(64, 384, 16, 16, 14, -2), RegionMirrored(16, 368, 16, 16, 14, -10)}},
    {7, 7, Run::kEach, {RegionMirrored(48, 384, 16, 16, 14, -2), RegionMirrored(16, 368, 16, 16, 14, -11)}},
    {8, 8, Run::kEach, {RegionMirrored(80, 384, 16, 16, 13, -4), RegionMirrored(16, 368, 16, 16, 13, -11)}},
    {9, 9, Run::kEach, {RegionMirrored(48, 384, 16, 16, 12, -1), RegionMirrored(16, 368, 16, 16, 12, -10)}},
    {10, 10, Run::kEach, {RegionMirrored(64, 384, 16, 16, 12, -3), RegionMirrored(16, 368, 16, 16, 12, -11)}},
    {11, 11, Run::kEach, {RegionMirrored(48, 384, 16, 16, 11, -2), RegionMirrored(16, 368, 16, 16, 11, -11)}},
    {12, 12, Run::kEach, {RegionMirrored(80, 384, 16, 16, 9, -4), RegionMirrored(16, 368, 16, 16, 9, -11)}},
    {13, 13, Run::kEach, {RegionMirrored(0, 16, 16, 16, 9, -2), RegionMirrored(0, 0, 16, 16, 10, -10)}},
    {14, 14, Run::kEach, {RegionMirrored(16, 336, 16, 16, 8, -3), RegionMirrored(0, 0, 16, 16, 9, -10)}},
    {15, 15, Run::kEach, {RegionMirrored(32, 336, 16, 16, 7, -3), RegionMirrored(0, 0, 16, 16, 8, -9)}},
    {16, 16, Run::kEach, {RegionMirrored(16, 336, 16, 16, 6, -3), RegionMirrored(0, 0, 16, 16, 7, -10)}},
    {17, 17, Run::kEach, {RegionMirrored(0, 16, 16, 16, 6, -1), RegionMirrored(0, 0, 16, 16, 7, -9)}},
    {18, 18, Run::kEach, {RegionMirrored(16, 336, 16, 16, 5, -2), RegionMirrored(0, 0, 16, 16, 6, -9)}},
    {19, 19, Run::kEach, {RegionMirrored(32, 336, 16, 16, 3, -2), RegionMirrored(0, 0, 16, 16, 4, -8)}},
    {20, 21, Run::kEach, {}},
};
// Coming in mirrored across the upper and right edges, ending facing down.
constexpr Run kDescendingTop2[] = {
    {0, 3, Run::kTakenAgain, {}},
    {4, 4, Run::kEach, {RegionMirrored(16, 336, 16, 16, 24, -11), RegionMirrored(0, 0, 16, 16, 23, -18)}},
    {5, 5, Run::kEach, {RegionMirrored(32, 336, 16, 16, 23, -10), RegionMirrored(0, 0, 16, 16, 24, -16)}},
    {6, 6, Run::kEach, {RegionMirrored(16, 384, 16, 16, 21, -8), RegionMirrored(112, 16, 16, 16, 21, -16)}},
    {7, 7, Run::kEach, {RegionMirrored(0, 384, 16, 16, 20, -7), RegionMirrored(112, 16, 16, 16, 20, -16)}},
    {8, 8, Run::kEach, {RegionMirrored(32, 384, 16, 16, 19, -7), RegionMirrored(112, 16, 16, 16, 19, -14)}},
    {9, 9, Run::kEach, {RegionMirrored(16, 384, 16, 16, 18, -5), RegionMirrored(112, 16, 16, 16, 18, -13)}},
    {10, 10, Run::kEach, {RegionMirrored(0, 384, 16, 16, 17, -3), RegionMirrored(112, 16, 16, 16, 17, -12)}},
    {11, 11, Run::kEach, {Region(48, 336, 16, 16, 0, -2), Region(16, 0, 16, 16, 0, -9)}},
    {12, 12, Run::kEach, {Region(64, 336, 16, 16, 0, -2), Region(16, 0, 16, 16, 0, -8)}},
};
// Facing down, moving down, then down and right across the lower edge, the head last alone.
constexpr Run kDescendingBottom1[] = {
    {0, 0, Run::kEach, {Region(48, 16, 16, 16, 0, 7), Region(16, 0, 16, 16, 0, -1)}},
    {1, 1, Run::kEach, {Region(48, 336, 16, 16, 0, 7), Region(16, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(64, 336, 16, 16, 0, 7), Region(16, 0, 16, 16, 0, 1)}},
    {3, 3, Run::kEach, {Region(48, 16, 16, 16, 0, 11), Region(16, 0, 16, 16, 0, 3)}},
    {4, 4, Run::kEach, {RegionMirrored(48, 336, 16, 16, 16, 11), Region(16, 0, 16, 16, 0, 4)}},
    {5, 5, Run::kEach, {RegionMirrored(64, 336, 16, 16, 16, 11), Region(16, 0, 16, 16, 0, 5)}},
    {6, 6, Run::kEach, {Region(0, 384, 16, 16, 0, 15), Region(112, 16, 16, 16, 0, 6)}},
    {7, 7, Run::kEach, {Region(16, 384, 16, 16, 1, 16), Region(112, 16, 16, 16, 1, 8)}},
    {8, 8, Run::kEach, {Region(0, 384, 16, 16, 1, 18), Region(112, 16, 16, 16, 1, 9)}},
    {9, 9, Run::kEach, {Region(32, 384, 16, 16, 2, 18), Region(112, 16, 16, 16, 2, 11)}},
    {10, 10, Run::kEach, {Region(0, 384, 16, 16, 3, 21), Region(112, 16, 16, 16, 3, 12)}},
    {11, 11, Run::kEach, {Region(16, 384, 16, 16, 4, 22), Region(112, 16, 16, 16, 4, 14)}},
    {12, 12, Run::kEach, {Region(0, 384, 16, 16, 6, 23), Region(112, 16, 16, 16, 6, 14)}},
    {13, 13, Run::kEach, {Region(32, 336, 16, 16, 7, 22), Region(0, 0, 16, 16, 6, 16)}},
    {14, 14, Run::kEach, {Region(0, 16, 16, 16, 8, 25), Region(0, 0, 16, 16, 7, 17)}},
    {15, 15, Run::kEach, {Region(0, 0, 16, 16, 8, 18)}},
    {16, 16, Run::kEach, {Region(0, 0, 16, 16, 9, 18)}},
    {17, 17, Run::kEach, {Region(0, 0, 16, 16, 10, 19)}},
    {18, 18, Run::kEach, {Region(0, 0, 16, 16, 11, 20)}},
    {19, 19, Run::kEach, {Region(0, 0, 16, 16, 13, 20)}},
    {20, 21, Run::kEach, {}},
};
// Coming in across the left edge, ending seen from behind.
constexpr Run kDescendingBottom2[] = {
    {0, 2, Run::kTakenAgain, {}},
    {3, 3, Run::kEach, {Region(16, 368, 16, 16, -12, 4)}},
    {4, 4, Run::kEach, {Region(48, 384, 16, 16, -11, 13), Region(16, 368, 16, 16, -11, 4)}},
    {5, 5, Run::kEach, {Region(80, 384, 16, 16, -10, 10), Region(16, 368, 16, 16, -10, 3)}},
    {6, 6, Run::kEach, {Region(64, 384, 16, 16, -8, 11), Region(16, 368, 16, 16, -8, 3)}},
    {7, 7, Run::kEach, {Region(64, 384, 16, 16, -8, 11), Region(16, 368, 16, 16, -8, 3)}},
    {8, 8, Run::kEach, {Region(80, 384, 16, 16, -5, 9), Region(16, 368, 16, 16, -5, 2)}},
    {9, 9, Run::kEach, {Region(64, 384, 16, 16, -3, 10), Region(16, 368, 16, 16, -3, 2)}},
    {10, 10, Run::kEach, {Region(64, 384, 16, 16, -1, 9), Region(16, 368, 16, 16, -1, 3)}},
    {11, 11, Run::kEach, {Region(80, 336, 16, 16, 0, 7), Region(32, 0, 16, 16, 0, 0)}},
    {12, 12, Run::kEach, {Region(96, 336, 16, 16, 0, 5), Region(32, 0, 16, 16, 0, -1)}},
};
constexpr Run kDungeonIcon[] = {{0, 0, Run::kEach, {Region(112, 160, 16, 16, 0, 0)}}};
// The head of the first standing frame, where that frame places it.
constexpr Run kMapIcon[] = {{0, 0, Run::kEach, {Region(16, 0, 16, 16, 0, 0)}}};

// Bounding-box mode 0 takes the box from the pixels; the four values are passed as they stand.
constexpr Sprite kSprites[] = {
    Make(TavinSpr_Descending_Top1, 16, 16, 8, 15, 12, 0, 0, 0, 15, 14, kDescendingTop1),
    Make(TavinSpr_Descending_Top2, 16, 16, 8, 15, 12, 0, 0, 0, 15, 13, kDescendingTop2),
    Make(TavinSpr_Descending_Bottom1, 16, 32, 8, 19, 12, 0, 0, 0, 15, 14, kDescendingBottom1),
    Make(TavinSpr_Descending_Bottom2, 16, 21, 8, 20, 12, 0, 0, 0, 15, 13, kDescendingBottom2),
    Make(TavinSpr_DungeonIcon, 16, 16, 8, 21, kNoSpeed, 0, 0, 7, 15, 22, kDungeonIcon),
    Make(TavinSpr_MapIcon, 16, 16, 8, 21, kNoSpeed, 0, 0, 7, 15, 22, kMapIcon),
};

}  // namespace descending_icons

const Layout kDescendingAndIcons = {descending_icons::kSprites, int(std::size(descending_icons::kSprites))};

}  // namespace bw::game::tavin_sheet
