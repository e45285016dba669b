// The hero sheet layout, the rod, the powder, hurt, dead, falling, shock, the star and standing
// with a charged sword. The rod and powder sprites end with two copies of their last drawn frame;
// the Left sprites mirror their Right sprites about the mirrored origin (the 17-wide powder canvas
// moves the origin from 9 to 8). Dead draws one sprite of the data file besides the sheet, and
// Dead and Falling keep the collision mask a new sprite starts with. The Star turns the hero
// through down, left, up and right, two frames each.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace rod_to_sword_charge {

// Rows and the sprite table hold the addresses of these variables, not sprites, so a row can name
// a sprite that does not exist until the build reaches it.
BW_VAR(TavinSpr_Rod_Down);
BW_VAR(TavinSpr_Rod_Up);
BW_VAR(TavinSpr_Rod_Right);
BW_VAR(TavinSpr_Rod_Left);
BW_VAR(TavinSpr_Powder_Down);
BW_VAR(TavinSpr_Powder_Up);
BW_VAR(TavinSpr_Powder_Right);
BW_VAR(TavinSpr_Powder_Left);
BW_VAR(TavinSpr_Hurt_Down);
BW_VAR(TavinSpr_Hurt_Up);
BW_VAR(TavinSpr_Hurt_Right);
BW_VAR(TavinSpr_Hurt_Left);
BW_VAR(TavinSpr_Dead);
BW_VAR(TavinSpr_Falling);
BW_VAR(TavinSpr_Shock);
BW_VAR(TavinSpr_Star);
BW_VAR(TavinSpr_Stand_SwordCharge_Down);
BW_VAR(TavinSpr_Stand_SwordCharge_Up);
BW_VAR(TavinSpr_Stand_SwordCharge_Right);
BW_VAR(TavinSpr_Stand_SwordCharge_Left);

// The data file's sprite that Dead's frame 1 lays under the lying pose.
constexpr int kDeadUnderlay = 506;

// Frames 3 and 4 copy frame 2 of the sprite being built, so frame 2 must already be in it by then.
// The copy is placed by its origin: drawn at 8, 21 with origin 8, 21, its top-left corner lands on
// 0, 0 and the picture does not shift.
constexpr Run kRodDown[] = {
    {0, 0, Run::kEach, {Region(24, 104, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(96, 208, 16, 16, 0, 8), Region(48, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(48, 0, 16, 16, 0, 2)}},
    {3, 4, Run::kEach, {Frame(TavinSpr_Rod_Down, 2, 8, 21)}},
};
// The origin here is 8, 20, one row higher than in the other rod sprites, and the copies are drawn
// at 20 to match; at 21 they would sit a row too low. The head at y -1 loses its top row to the
// canvas edge.
constexpr Run kRodUp[] = {
    {0, 0, Run::kEach, {Region(56, 104, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(32, 48, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, -1)}},
    {2, 2, Run::kEach, {Region(80, 208, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, -1)}},
    {3, 4, Run::kEach, {Frame(TavinSpr_Rod_Up, 2, 8, 20)}},
};
constexpr Run kRodRight[] = {
    {0, 0, Run::kEach, {Region(40, 104, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
    {2, 2, Run::kEach, {Region(64, 208, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
    {3, 4, Run::kEach, {Frame(TavinSpr_Rod_Right, 2, 9, 21)}},
};
// The frame count of Rod_Right is asked while this sprite is made, so Rod_Right must be complete
// first. It has five frames, so 0 to 4 are all drawn. Mirrored at x 9, source column c lands on 17
// - c: the body's columns 1 to 16 map onto themselves.
constexpr Run kRodLeft[] = {
    {0, 4, Run::kWhileSource, {FrameMirrored(TavinSpr_Rod_Right, kThisFrame, 9, 21)}},
};
constexpr Run kPowderDown[] = {
    {0, 0, Run::kEach, {Region(0, 80, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(96, 32, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(48, 0, 16, 16, 0, 1)}},
    {3, 3, Run::kEach, {Region(48, 176, 16, 16, 0, 8), Region(48, 0, 16, 16, 0, 1)}},
    {4, 5, Run::kEach, {Frame(TavinSpr_Powder_Down, 3, 8, 21)}},
};
// The head comes down from -1 to 0 in frame 3, and frames 4 and 5 hold that lower position because
// they copy frame 3, not frame 2.
constexpr Run kPowderUp[] = {
    {0, 0, Run::kEach, {Region(16, 80, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(16, 48, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, -1)}},
    {2, 2, Run::kEach, {Region(32, 48, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, -1)}},
    {3, 3, Run::kEach, {Region(64, 176, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {4, 5, Run::kEach, {Frame(TavinSpr_Powder_Up, 3, 8, 21)}},
};
// This canvas is two rows shorter than the 24-row ones, and the pieces and the origin both sit two
// rows higher. The body's lower edge therefore stays 3 rows below the origin: 6 + 16 - 19 here, 8
// + 16 - 21 in the rod sprites.
constexpr Run kPowderRight[] = {
    {0, 0, Run::kEach, {Region(32, 32, 16, 16, 1, 6), Region(0, 0, 16, 16, 0, -1)}},
    {1, 1, Run::kEach, {Region(48, 32, 16, 16, 1, 6), Region(0, 0, 16, 16, 0, -1)}},
    {2, 2, Run::kEach, {Region(64, 32, 16, 16, 1, 6), Region(0, 0, 16, 16, 1, -1)}},
    {3, 3, Run::kEach, {Region(80, 32, 16, 16, 1, 6), Region(0, 0, 16, 16, 1, -1)}},
    {4, 5, Run::kEach, {Frame(TavinSpr_Powder_Right, 3, 9, 19)}},
};
// Drawn at x 8 from a source with origin 9, column c lands on 16 - c, so columns 0 to 16 fill the
// 17-wide canvas exactly. At x 9 the picture would move one column right and source column 0 would
// be cut off.
constexpr Run kPowderLeft[] = {
    {0, 5, Run::kWhileSource, {FrameMirrored(TavinSpr_Powder_Right, kThisFrame, 8, 19)}},
};
// The hurt and shock regions fill their 16 x 24 canvas.
constexpr Run kHurtDown[] = {{0, 0, Run::kEach, {Region(32, 80, 16, 24, 0, 0)}}};
constexpr Run kHurtUp[] = {{0, 0, Run::kEach, {Region(64, 80, 16, 24, 0, 0)}}};
constexpr Run kHurtRight[] = {{0, 0, Run::kEach, {Region(48, 80, 16, 24, 0, 0)}}};
// On a 16-wide canvas with origin 8, column c lands on 15 - c, so nothing is cut off.
constexpr Run kHurtLeft[] = {{0, 0, Run::kEach, {FrameMirrored(TavinSpr_Hurt_Right, 0, 8, 21)}}};
// Draw order matters in frame 1: the underlay goes first so that the lying pose covers it. Frame 2
// is the same pose at the same place without it. The underlay does not come from the sheet, so it
// looks the same for every character.
constexpr Run kDead[] = {
    {0, 0, Run::kEach, {Region(88, 144, 16, 16, 0, 8), Region(32, 64, 16, 16, 2, 0)}},
    {1, 1, Run::kEach, {AssetFrame(kDeadUnderlay, 0, 15, 22), Region(104, 144, 24, 16, 0, 7)}},
    {2, 2, Run::kEach, {Region(104, 144, 24, 16, 0, 7)}},
};
// Poses shrinking from 24 x 24 to 8 x 8, each centred on the canvas.
constexpr Run kFalling[] = {
    {0, 0, Run::kEach, {Region(0, 104, 24, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(80, 64, 16, 16, 4, 4)}},
    {2, 2, Run::kEach, {Region(96, 64, 16, 16, 4, 4)}},
    {3, 3, Run::kEach, {Region(72, 112, 8, 8, 8, 8)}},
    {4, 4, Run::kEach, {Region(72, 120, 8, 8, 8, 8)}},
    {5, 5, Run::kEach, {Region(72, 104, 8, 8, 8, 8)}},
};
constexpr Run kShock[] = {
    {0, 0, Run::kEach, {Region(0, 296, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(0, 272, 16, 24, 0, 0)}},
    {2, 2, Run::kEach, {Region(0, 296, 16, 24, 0, 0)}},
    {3, 3, Run::kEach, {Region(0, 272, 16, 24, 0, 0)}},
};
// Odd frames repeat the even frame before them, and frame 6 mirrors frame 2, so the rows depend on
// their order. Frame 2 covers columns 1 to 16 with the body and 2 to 17 with the head; mirrored
// back at x 9, the head lands on 0 to 15. At speed 32 the eight frames last a quarter of a second.
constexpr Run kStar[] = {
    {0, 0, Run::kEach, {Region(48, 240, 16, 16, 1, 8), Region(16, 0, 16, 16, 1, 0)}},
    {1, 1, Run::kEach, {Frame(TavinSpr_Star, 0, 9, 21)}},
    {2, 2, Run::kEach, {RegionMirrored(0, 16, 16, 16, 17, 8), RegionMirrored(0, 0, 16, 16, 18, 0)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_Star, 2, 9, 21)}},
    {4, 4, Run::kEach, {Region(32, 240, 16, 16, 1, 8), Region(32, 0, 16, 16, 1, 0)}},
    {5, 5, Run::kEach, {Frame(TavinSpr_Star, 4, 9, 21)}},
    {6, 6, Run::kEach, {FrameMirrored(TavinSpr_Star, 2, 9, 21)}},
    {7, 7, Run::kEach, {Frame(TavinSpr_Star, 6, 9, 21)}},
};
// The charge poses keep the head piece, head position and origin of frame 0 of the matching
// standing sprite; only the body piece differs.
constexpr Run kStandSwordChargeDown[] = {
    {0, 0, Run::kEach, {Region(0, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
};
constexpr Run kStandSwordChargeUp[] = {
    {0, 0, Run::kEach, {Region(48, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
};
constexpr Run kStandSwordChargeRight[] = {
    {0, 0, Run::kEach, {Region(96, 192, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
};
constexpr Run kStandSwordChargeLeft[] = {
    {0, 0, Run::kEach, {FrameMirrored(TavinSpr_Stand_SwordCharge_Right, 0, 9, 21)}},
};

// Each Right sprite must stay ahead of its Left, which draws from it. Every mask given here is the
// same box about the origin, from 8 columns left to 7 right and 14 rows above to 1 below; Rod_Up
// has rows 6 to 21 because its origin is at 20. Moving an origin means moving its box and the
// positions of its copies too. Speed 0 is still a speed that gets set, unlike kNoSpeed.
constexpr Sprite kSprites[] = {
    Make(TavinSpr_Rod_Down, 16, 24, 8, 21, 16, 2, 0, 7, 15, 22, kRodDown),
    Make(TavinSpr_Rod_Up, 16, 24, 8, 20, 16, 2, 0, 6, 15, 21, kRodUp),
    Make(TavinSpr_Rod_Right, 18, 24, 9, 21, 16, 2, 1, 7, 16, 22, kRodRight),
    Make(TavinSpr_Rod_Left, 18, 24, 9, 21, 16, 2, 1, 7, 16, 22, kRodLeft),
    Make(TavinSpr_Powder_Down, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kPowderDown),
    Make(TavinSpr_Powder_Up, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kPowderUp),
    Make(TavinSpr_Powder_Right, 17, 22, 9, 19, 12, 2, 1, 5, 16, 20, kPowderRight),
    Make(TavinSpr_Powder_Left, 17, 22, 8, 19, 12, 2, 0, 5, 15, 20, kPowderLeft),
    Make(TavinSpr_Hurt_Down, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHurtDown),
    Make(TavinSpr_Hurt_Up, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHurtUp),
    Make(TavinSpr_Hurt_Right, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHurtRight),
    Make(TavinSpr_Hurt_Left, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHurtLeft),
    Make(TavinSpr_Dead, 24, 32, 8, 22, 12, kNoMask, 0, 0, 0, 0, kDead),
    Make(TavinSpr_Falling, 24, 24, 12, 12, 6, kNoMask, 0, 0, 0, 0, kFalling),
    Make(TavinSpr_Shock, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kShock),
    Make(TavinSpr_Star, 18, 24, 9, 21, 32, 2, 1, 7, 16, 22, kStar),
    Make(TavinSpr_Stand_SwordCharge_Down, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kStandSwordChargeDown),
    Make(TavinSpr_Stand_SwordCharge_Up, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kStandSwordChargeUp),
    Make(TavinSpr_Stand_SwordCharge_Right, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kStandSwordChargeRight),
    Make(TavinSpr_Stand_SwordCharge_Left, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kStandSwordChargeLeft),
};

}  // namespace rod_to_sword_charge

// The header's extern declaration gives this const object external linkage. Its 20 entries are
// build indexes 44 to 63, so adding or removing one shifts the later stretches and must be matched
// in kSpriteCount.
const Layout kRodToStandingSwordCharge = {rod_to_sword_charge::kSprites, int(std::size(rod_to_sword_charge::kSprites))};

}  // namespace bw::game::tavin_sheet
