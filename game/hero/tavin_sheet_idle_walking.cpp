// The hero sheet layout, standing and walking. Each frame is a body piece with the head piece
// drawn 8 to 10 rows above it, over the body's upper rows; the head's height changes frame to
// frame in the walking cycles. The Left sprites are the Right ones mirrored about their origin.
// Every mask is the same 16 x 16 box about the origin, so the hero's collision box never changes
// with his facing or frame.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace standing_walking {

BW_VAR(TavinSpr_Stand_Down);
BW_VAR(TavinSpr_Stand_Up);
BW_VAR(TavinSpr_Stand_Right);
BW_VAR(TavinSpr_Stand_Left);
BW_VAR(TavinSpr_Walk_Down);
BW_VAR(TavinSpr_Walk_Up);
BW_VAR(TavinSpr_Walk_Right);
BW_VAR(TavinSpr_Walk_Left);

constexpr Run kStandDown[] = {
    {0, 0, Run::kEach, {Region(48, 16, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
    // Frame 1, the holding pose: frame 0 of the carrying sprite.
    {1, 1, Run::kEach, {Region(112, 208, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 0)}},
};
constexpr Run kStandUp[] = {
    {0, 0, Run::kEach, {Region(16, 32, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(80, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 0)}},
};
constexpr Run kStandRight[] = {
    {0, 0, Run::kEach, {Region(0, 16, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(32, 224, 16, 16, 1, 8), Region(96, 176, 16, 16, 0, 0)}},
};
constexpr Run kStandLeft[] = {
    {0, 0, Run::kEach, {FrameMirrored(TavinSpr_Stand_Right, 0, 9, 21)}},
    {1, 1, Run::kEach, {FrameMirrored(TavinSpr_Stand_Right, 1, 9, 21)}},
};
// Four bodies, each once as drawn and once mirrored; the head is never mirrored.
constexpr Run kWalkDown[] = {
    {0, 0, Run::kEach, {RegionMirrored(64, 16, 16, 16, 16, 10), Region(16, 0, 16, 16, 0, 2)}},
    {1, 1, Run::kEach, {Region(80, 16, 16, 16, 0, 10), Region(16, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(80, 288, 16, 16, 0, 10), Region(16, 0, 16, 16, 0, 0)}},
    {3, 3, Run::kEach, {Region(96, 288, 16, 16, 0, 10), Region(16, 0, 16, 16, 0, 2)}},
    {4, 4, Run::kEach, {Region(64, 16, 16, 16, 0, 10), Region(16, 0, 16, 16, 0, 2)}},
    {5, 5, Run::kEach, {RegionMirrored(80, 16, 16, 16, 16, 10), Region(16, 0, 16, 16, 0, 1)}},
    {6, 6, Run::kEach, {RegionMirrored(80, 288, 16, 16, 16, 10), Region(16, 0, 16, 16, 0, 0)}},
    {7, 7, Run::kEach, {RegionMirrored(96, 288, 16, 16, 16, 10), Region(16, 0, 16, 16, 0, 2)}},
};
constexpr Run kWalkUp[] = {
    {0, 0, Run::kEach, {Region(96, 16, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
    {1, 1, Run::kEach, {Region(0, 32, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(112, 288, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 0)}},
    {3, 3, Run::kEach, {Region(48, 304, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
    {4, 4, Run::kEach, {Region(112, 304, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
    {5, 5, Run::kEach, {Region(64, 304, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 1)}},
    {6, 6, Run::kEach, {Region(80, 304, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 0)}},
    {7, 7, Run::kEach, {Region(96, 304, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
};
constexpr Run kWalkRight[] = {
    {0, 0, Run::kEach, {Region(0, 16, 16, 16, 1, 9), Region(0, 0, 16, 16, 0, 1)}},
    {1, 1, Run::kEach, {Region(16, 16, 16, 16, 1, 9), Region(0, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(32, 16, 16, 16, 0, 9), Region(48, 160, 16, 16, 0, 0)}},
    {3, 3, Run::kEach, {Region(112, 256, 16, 16, 1, 9), Region(64, 160, 16, 16, 0, 1)}},
    {4, 4, Run::kEach, {Region(64, 288, 16, 16, 1, 9), Region(0, 0, 16, 16, 0, 1)}},
    {5, 5, Run::kEach, {Region(96, 272, 16, 16, 1, 9), Region(0, 0, 16, 16, 0, 0)}},
    {6, 6, Run::kEach, {Region(112, 272, 16, 16, 0, 9), Region(48, 160, 16, 16, 0, 0)}},
    {7, 7, Run::kEach, {Region(48, 288, 16, 16, 0, 9), Region(64, 160, 16, 16, 0, 1)}},
};
// The loop's bound is the constant 8, not the frame count of Walk_Right.
constexpr Run kWalkLeft[] = {
    {0, 0, Run::kEach, {FrameMirrored(TavinSpr_Walk_Right, 0, 9, 22)}},
    {1, 7, Run::kEach, {FrameMirrored(TavinSpr_Walk_Right, kThisFrame, 9, 22)}},
};

constexpr Sprite kSprites[] = {
    Make(TavinSpr_Stand_Down, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kStandDown),
    Make(TavinSpr_Stand_Up, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kStandUp),
    Make(TavinSpr_Stand_Right, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kStandRight),
    Make(TavinSpr_Stand_Left, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kStandLeft),
    Make(TavinSpr_Walk_Down, 16, 26, 8, 21, 25, 2, 0, 7, 15, 22, kWalkDown),
    Make(TavinSpr_Walk_Up, 16, 26, 8, 21, 25, 2, 0, 7, 15, 22, kWalkUp),
    Make(TavinSpr_Walk_Right, 18, 25, 9, 22, 25, 2, 1, 8, 16, 23, kWalkRight),
    Make(TavinSpr_Walk_Left, 18, 25, 9, 22, 25, 2, 1, 8, 16, 23, kWalkLeft),
};

}  // namespace standing_walking

const Layout kStandingAndWalking = {standing_walking::kSprites, int(std::size(standing_walking::kSprites))};

}  // namespace bw::game::tavin_sheet
