// The hero sheet layout, walking with a charged sword, the spin attack and holding an item up.
// The sword object places its blade by the whole-number frame of the spin: each spin sprite has
// 13 frames holding six poses, P0 P1 P1 P0 P4 P4 P6 P6 P8 P8 P10 P10 P0, the poses 4 to 10 turning
// the hero a quarter turn clockwise each from his own facing. Repeats are copies of the sprite's
// own frames; a mirrored copy flips a frame about the origin column, which on the 19-wide spin
// canvases is not the canvas middle.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace charge_spin_holding {

BW_VAR(TavinSpr_Walk_SwordCharge_Down);
BW_VAR(TavinSpr_Walk_SwordCharge_Up);
BW_VAR(TavinSpr_Walk_SwordCharge_Right);
BW_VAR(TavinSpr_Walk_SwordCharge_Left);
BW_VAR(TavinSpr_SwordSpin_Down);
BW_VAR(TavinSpr_SwordSpin_Up);
BW_VAR(TavinSpr_SwordSpin_Right);
BW_VAR(TavinSpr_SwordSpin_Left);
BW_VAR(TavinSpr_HoldingItem);
BW_VAR(TavinSpr_HoldingItem2);

// The head's height runs 1, 2, 0 and again 1, 2, 0.
constexpr Run kWalkSwordChargeDown[] = {
    {0, 0, Run::kEach, {Region(16, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {1, 1, Run::kEach, {Region(32, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 2)}},
    {2, 2, Run::kEach, {Region(0, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
    {3, 3, Run::kEach, {Region(32, 432, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {4, 4, Run::kEach, {Region(48, 432, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 2)}},
    {5, 5, Run::kEach, {Region(0, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
};
constexpr Run kWalkSwordChargeUp[] = {
    {0, 0, Run::kEach, {Region(64, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 1)}},
    {1, 1, Run::kEach, {Region(80, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 2)}},
    {2, 2, Run::kEach, {Region(48, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {3, 3, Run::kEach, {RegionMirrored(64, 192, 16, 16, 16, 8), Region(32, 0, 16, 16, 0, 1)}},
    {4, 4, Run::kEach, {RegionMirrored(80, 192, 16, 16, 16, 8), Region(32, 0, 16, 16, 0, 2)}},
    {5, 5, Run::kEach, {RegionMirrored(48, 192, 16, 16, 16, 8), Region(32, 0, 16, 16, 0, 0)}},
};
constexpr Run kWalkSwordChargeRight[] = {
    {0, 0, Run::kEach, {Region(16, 336, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 1)}},
    {1, 1, Run::kEach, {Region(112, 192, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 2)}},
    {2, 2, Run::kEach, {Region(96, 192, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
};
// The loop's bound is the constant 3.
constexpr Run kWalkSwordChargeLeft[] = {
    {0, 2, Run::kEach, {FrameMirrored(TavinSpr_Walk_SwordCharge_Right, kThisFrame, 9, 21)}},
};
// Down, left, up, right; the right-facing pose is the left-facing one mirrored.
constexpr Run kSwordSpinDown[] = {
    {0, 0, Run::kEach, {RegionMirrored(96, 32, 16, 16, 17, 8), Region(16, 0, 16, 16, 1, 1)}},
    {1, 1, Run::kEach, {RegionMirrored(0, 80, 16, 24, 17, 0)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 1, 9, 21)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 0, 9, 21)}},
    {4, 4, Run::kEach, {Region(48, 240, 16, 16, 1, 8), Region(16, 0, 16, 16, 1, 0)}},
    {5, 5, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 4, 9, 21)}},
    {6, 6, Run::kEach, {RegionMirrored(0, 16, 16, 16, 17, 8), RegionMirrored(0, 0, 16, 16, 18, 0)}},
    {7, 7, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 6, 9, 21)}},
    {8, 8, Run::kEach, {Region(32, 240, 16, 16, 1, 8), Region(32, 0, 16, 16, 1, 0)}},
    {9, 9, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 8, 9, 21)}},
    {10, 10, Run::kEach, {FrameMirrored(TavinSpr_SwordSpin_Down, 6, 9, 21)}},
    {11, 11, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 10, 9, 21)}},
    {12, 12, Run::kEach, {Frame(TavinSpr_SwordSpin_Down, 0, 9, 21)}},
};
// Up, right, down, left; every pose from the sheet.
constexpr Run kSwordSpinUp[] = {
    {0, 0, Run::kEach, {RegionMirrored(16, 48, 16, 16, 17, 8), Region(32, 0, 16, 16, 1, 0)}},
    {1, 1, Run::kEach, {RegionMirrored(16, 80, 16, 24, 17, 0)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 1, 9, 21)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 0, 9, 21)}},
    {4, 4, Run::kEach, {Region(32, 240, 16, 16, 1, 8), Region(32, 0, 16, 16, 1, 0)}},
    {5, 5, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 4, 9, 21)}},
    {6, 6, Run::kEach, {Region(0, 16, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
    {7, 7, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 6, 9, 21)}},
    {8, 8, Run::kEach, {Region(48, 240, 16, 16, 1, 8), Region(16, 0, 16, 16, 1, 0)}},
    {9, 9, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 8, 9, 21)}},
    {10, 10, Run::kEach, {RegionMirrored(0, 16, 16, 16, 17, 8), RegionMirrored(0, 0, 16, 16, 18, 0)}},
    {11, 11, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 10, 9, 21)}},
    {12, 12, Run::kEach, {Frame(TavinSpr_SwordSpin_Up, 0, 9, 21)}},
};
// Right, down, left, up; the left-facing pose is the right-facing one mirrored about column 10.
constexpr Run kSwordSpinRight[] = {
    {0, 0, Run::kEach, {Region(0, 128, 16, 16, 2, 8), Region(0, 0, 16, 16, 1, 0)}},
    {1, 1, Run::kEach, {Region(16, 240, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 1, 10, 21)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 0, 10, 21)}},
    {4, 4, Run::kEach, {Region(0, 16, 16, 16, 2, 8), Region(0, 0, 16, 16, 1, 0)}},
    {5, 5, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 4, 10, 21)}},
    {6, 6, Run::kEach, {Region(48, 240, 16, 16, 2, 8), Region(16, 0, 16, 16, 2, 0)}},
    {7, 7, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 6, 10, 21)}},
    {8, 8, Run::kEach, {FrameMirrored(TavinSpr_SwordSpin_Right, 4, 10, 21)}},
    {9, 9, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 8, 10, 21)}},
    {10, 10, Run::kEach, {Region(32, 240, 16, 16, 2, 8), Region(32, 0, 16, 16, 2, 0)}},
    {11, 11, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 10, 10, 21)}},
    {12, 12, Run::kEach, {Frame(TavinSpr_SwordSpin_Right, 0, 10, 21)}},
};
// Left, up, right, down; the right-facing pose is the left-facing one mirrored about column 9.
constexpr Run kSwordSpinLeft[] = {
    {0, 0, Run::kEach, {Region(16, 128, 16, 16, 1, 8), RegionMirrored(0, 0, 16, 16, 18, 0)}},
    {1, 1, Run::kEach, {Region(32, 128, 16, 16, 2, 8), RegionMirrored(0, 0, 16, 16, 19, 0)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 1, 9, 21)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 0, 9, 21)}},
    {4, 4, Run::kEach, {RegionMirrored(0, 16, 16, 16, 17, 8), RegionMirrored(0, 0, 16, 16, 18, 0)}},
    {5, 5, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 4, 9, 21)}},
    {6, 6, Run::kEach, {Region(32, 240, 16, 16, 1, 8), Region(32, 0, 16, 16, 1, 0)}},
    {7, 7, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 6, 9, 21)}},
    {8, 8, Run::kEach, {FrameMirrored(TavinSpr_SwordSpin_Left, 4, 9, 21)}},
    {9, 9, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 8, 9, 21)}},
    {10, 10, Run::kEach, {Region(48, 240, 16, 16, 1, 8), Region(16, 0, 16, 16, 1, 0)}},
    {11, 11, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 10, 9, 21)}},
    {12, 12, Run::kEach, {Frame(TavinSpr_SwordSpin_Left, 0, 9, 21)}},
};
// The upper regions come from rows 176 and 400, not from the sheet's row of heads.
constexpr Run kHoldingItem[] = {
    {0, 0, Run::kEach, {Region(32, 176, 16, 16, 0, 8), Region(16, 176, 16, 16, 0, 0)}},
};
constexpr Run kHoldingItem2[] = {
    {0, 0, Run::kEach, {Region(64, 432, 16, 16, 0, 8), Region(32, 400, 16, 16, 0, 0)}},
};

constexpr Sprite kSprites[] = {
    Make(TavinSpr_Walk_SwordCharge_Down, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kWalkSwordChargeDown),
    Make(TavinSpr_Walk_SwordCharge_Up, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kWalkSwordChargeUp),
    Make(TavinSpr_Walk_SwordCharge_Right, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kWalkSwordChargeRight),
    Make(TavinSpr_Walk_SwordCharge_Left, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kWalkSwordChargeLeft),
    Make(TavinSpr_SwordSpin_Down, 18, 24, 9, 21, 32, 2, 1, 7, 16, 22, kSwordSpinDown),
    Make(TavinSpr_SwordSpin_Up, 18, 24, 9, 21, 32, 2, 1, 7, 16, 22, kSwordSpinUp),
    Make(TavinSpr_SwordSpin_Right, 19, 24, 10, 21, 32, 2, 2, 7, 17, 22, kSwordSpinRight),
    Make(TavinSpr_SwordSpin_Left, 19, 24, 9, 21, 32, 2, 1, 7, 16, 22, kSwordSpinLeft),
    Make(TavinSpr_HoldingItem, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHoldingItem),
    Make(TavinSpr_HoldingItem2, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHoldingItem2),
};

}  // namespace charge_spin_holding

const Layout kWalkingChargeSpinAndHolding = {charge_spin_holding::kSprites,
                                             int(std::size(charge_spin_holding::kSprites))};

}  // namespace bw::game::tavin_sheet
