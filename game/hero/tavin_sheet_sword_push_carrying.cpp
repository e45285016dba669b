// The hero sheet layout, sword swing, sword poke, pushing and carrying. The sword object places
// its blade by the hero's frame number, so the frame counts and orders of the swing and poke
// sprites are its contract: each swing holds 14 frames made from six images taken 2, 2, 1, 4, 1
// and 4 times (images are held by repeating frames, not by the speed). A run of identical frames
// here is drawn once and taken once per frame. The Left sprites mirror the Right ones about the
// mirrored origin, so every Left frame is the exact mirror of its Right frame.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace sword_push_carrying {

BW_VAR(TavinSpr_Sword_Down);
BW_VAR(TavinSpr_Sword_Up);
BW_VAR(TavinSpr_Sword_Right);
BW_VAR(TavinSpr_Sword_Left);
BW_VAR(TavinSpr_SwordPoke_Down);
BW_VAR(TavinSpr_SwordPoke_Up);
BW_VAR(TavinSpr_SwordPoke_Right);
BW_VAR(TavinSpr_SwordPoke_Left);
BW_VAR(TavinSpr_Push_Down);
BW_VAR(TavinSpr_Push_Up);
BW_VAR(TavinSpr_Push_Right);
BW_VAR(TavinSpr_Push_Left);
BW_VAR(TavinSpr_Carrying_Down);
BW_VAR(TavinSpr_Carrying_Up);
BW_VAR(TavinSpr_Carrying_Right);
BW_VAR(TavinSpr_Carrying_Left);

// The 16 x 32 region lands on the 24-row canvas with its top 24 rows only.
constexpr Run kSwordDown[] = {
    {0, 1, Run::kTakenAgain, {Region(0, 80, 16, 32, 0, 0)}},
    {2, 3, Run::kTakenAgain, {Region(96, 32, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {4, 4, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(64, 0, 16, 16, 0, 2)}},
    {5, 8, Run::kTakenAgain, {Region(0, 432, 16, 16, 0, 8), Region(64, 0, 16, 16, 0, 5)}},
    {9, 9, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(64, 0, 16, 16, 0, 2)}},
    {10, 13, Run::kTakenAgain, {Region(48, 176, 16, 16, 0, 8), Region(48, 0, 16, 16, 0, 1)}},
};
constexpr Run kSwordUp[] = {
    {0, 1, Run::kTakenAgain, {Region(16, 80, 16, 24, 0, 5)}},
    {2, 3, Run::kTakenAgain, {Region(16, 48, 16, 16, 0, 13), Region(32, 0, 16, 16, 0, 4)}},
    {4, 4, Run::kEach, {Region(32, 48, 16, 16, 0, 13), Region(32, 0, 16, 16, 0, 3)}},
    {5, 8, Run::kTakenAgain, {Region(16, 432, 16, 16, 0, 13), Region(32, 0, 16, 16, 0, 0)}},
    {9, 9, Run::kEach, {Region(32, 48, 16, 16, 0, 13), Region(32, 0, 16, 16, 0, 3)}},
    {10, 13, Run::kTakenAgain, {Region(64, 176, 16, 16, 0, 13), Region(32, 0, 16, 16, 0, 5)}},
};
// The 8 x 8 region is drawn last, over both others.
constexpr Run kSwordRight[] = {
    {0, 1, Run::kTakenAgain, {Region(32, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 1)}},
    {2, 3, Run::kTakenAgain, {Region(48, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 1)}},
    {4, 4, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 2, 2), Region(96, 408, 8, 8, 12, 12)}},
    {5, 8, Run::kTakenAgain,
     {Region(112, 416, 16, 16, 1, 8), Region(0, 0, 16, 16, 5, 2), Region(96, 408, 8, 8, 16, 12)}},
    {9, 9, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 2, 2), Region(96, 408, 8, 8, 12, 12)}},
    {10, 13, Run::kTakenAgain, {Region(80, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
};
constexpr Run kSwordLeft[] = {
    {0, 13, Run::kEach, {FrameMirrored(TavinSpr_Sword_Right, kThisFrame, 14, 21)}},
};
constexpr Run kSwordPokeDown[] = {
    {0, 0, Run::kEach, {Region(16, 208, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 2)}},
    {1, 1, Run::kEach, {Region(112, 96, 16, 16, 0, 8), Region(48, 64, 16, 16, 0, 2)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_SwordPoke_Down, 0, 8, 21)}},
};
constexpr Run kSwordPokeUp[] = {
    {0, 0, Run::kEach, {Region(64, 176, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
    {1, 1, Run::kEach, {Region(32, 48, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(112, 80, 16, 16, 0, 10), Region(32, 0, 16, 16, 0, 2)}},
};
constexpr Run kSwordPokeRight[] = {
    {0, 0, Run::kEach, {Region(32, 208, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
    {1, 1, Run::kEach, {Region(96, 80, 16, 16, 1, 8), Region(0, 0, 16, 16, 2, 2)}},
    {2, 2, Run::kEach, {Region(48, 208, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
};
constexpr Run kSwordPokeLeft[] = {
    {0, 2, Run::kEach, {FrameMirrored(TavinSpr_SwordPoke_Right, kThisFrame, 9, 21)}},
};
constexpr Run kPushDown[] = {
    {0, 0, Run::kEach, {Region(80, 368, 16, 16, 1, 9), Region(0, 320, 16, 16, 1, 3)}},
    {1, 1, Run::kEach, {Region(96, 368, 16, 16, 1, 9), Region(0, 320, 16, 16, 1, 4)}},
    {2, 2, Run::kEach, {Region(112, 368, 16, 16, 1, 9), Region(0, 320, 16, 16, 1, 5)}},
};
// The region near the top comes first here, and the one at y 9 is drawn over it.
constexpr Run kPushUp[] = {
    {0, 0, Run::kEach, {Region(64, 64, 16, 16, 1, 2), Region(48, 192, 16, 16, 1, 9)}},
    {1, 1, Run::kEach, {Region(64, 64, 16, 16, 1, 3), Region(64, 192, 16, 16, 1, 9)}},
    {2, 2, Run::kEach, {Region(64, 64, 16, 16, 1, 4), Region(80, 192, 16, 16, 1, 9)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_Push_Up, 0, 9, 21)}},
    {4, 4, Run::kEach, {FrameMirrored(TavinSpr_Push_Up, 1, 9, 21)}},
    {5, 5, Run::kEach, {FrameMirrored(TavinSpr_Push_Up, 2, 9, 21)}},
};
// The cycle 0, 1, 2, 0, 1.
constexpr Run kPushRight[] = {
    {0, 0, Run::kEach, {Region(32, 368, 16, 16, 1, 8), Region(16, 320, 16, 16, 1, 0)}},
    {1, 1, Run::kEach, {Region(48, 368, 16, 16, 1, 8), Region(16, 320, 16, 16, 1, 1)}},
    {2, 2, Run::kEach, {Region(64, 368, 16, 16, 1, 8), Region(16, 320, 16, 16, 1, 2)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_Push_Right, 0, 9, 22)}},
    {4, 4, Run::kEach, {Frame(TavinSpr_Push_Right, 1, 9, 22)}},
};
constexpr Run kPushLeft[] = {
    {0, 4, Run::kWhileSource, {FrameMirrored(TavinSpr_Push_Right, kThisFrame, 9, 22)}},
};
// Three drawn poses, a copy of the first, then the second and third with the body mirrored.
constexpr Run kCarryingDown[] = {
    {0, 0, Run::kEach, {Region(112, 208, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(0, 224, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(16, 224, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 2)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_Carrying_Down, 0, 8, 21)}},
    {4, 4, Run::kEach, {RegionMirrored(0, 224, 16, 16, 16, 8), Region(80, 176, 16, 16, 0, 1)}},
    {5, 5, Run::kEach, {RegionMirrored(16, 224, 16, 16, 16, 8), Region(80, 176, 16, 16, 0, 2)}},
};
constexpr Run kCarryingUp[] = {
    {0, 0, Run::kEach, {Region(80, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(96, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(112, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 2)}},
    {3, 3, Run::kEach, {Frame(TavinSpr_Carrying_Up, 0, 8, 21)}},
    {4, 4, Run::kEach, {RegionMirrored(96, 224, 16, 16, 16, 8), Region(112, 176, 16, 16, 0, 1)}},
    {5, 5, Run::kEach, {RegionMirrored(112, 224, 16, 16, 16, 8), Region(112, 176, 16, 16, 0, 2)}},
};
constexpr Run kCarryingRight[] = {
    {0, 0, Run::kEach, {Region(32, 224, 16, 16, 1, 8), Region(96, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(48, 224, 16, 16, 1, 8), Region(96, 176, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(64, 224, 16, 16, 1, 8), Region(96, 176, 16, 16, 0, 2)}},
};
constexpr Run kCarryingLeft[] = {
    {0, 2, Run::kWhileSource, {FrameMirrored(TavinSpr_Carrying_Right, kThisFrame, 9, 21)}},
};

constexpr Sprite kSprites[] = {
    Make(TavinSpr_Sword_Down, 16, 24, 8, 21, 60, 2, 0, 7, 15, 22, kSwordDown),
    Make(TavinSpr_Sword_Up, 16, 29, 8, 26, 60, 2, 0, 12, 15, 27, kSwordUp),
    Make(TavinSpr_Sword_Right, 23, 24, 9, 21, 60, 2, 1, 7, 16, 22, kSwordRight),
    Make(TavinSpr_Sword_Left, 23, 24, 14, 21, 60, 2, 6, 7, 21, 22, kSwordLeft),
    Make(TavinSpr_SwordPoke_Down, 16, 24, 8, 21, 16, 2, 0, 7, 15, 22, kSwordPokeDown),
    Make(TavinSpr_SwordPoke_Up, 16, 26, 8, 23, 16, 2, 0, 9, 15, 24, kSwordPokeUp),
    Make(TavinSpr_SwordPoke_Right, 18, 24, 9, 21, 16, 2, 1, 7, 16, 22, kSwordPokeRight),
    Make(TavinSpr_SwordPoke_Left, 18, 24, 9, 21, 16, 2, 1, 7, 16, 22, kSwordPokeLeft),
    Make(TavinSpr_Push_Down, 18, 25, 9, 23, 8, 2, 1, 9, 16, 24, kPushDown),
    Make(TavinSpr_Push_Up, 18, 25, 9, 21, 8, 2, 1, 7, 16, 22, kPushUp),
    Make(TavinSpr_Push_Right, 18, 25, 9, 22, 8, 2, 1, 8, 16, 23, kPushRight),
    Make(TavinSpr_Push_Left, 18, 25, 9, 22, 8, 2, 1, 8, 16, 23, kPushLeft),
    Make(TavinSpr_Carrying_Down, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kCarryingDown),
    Make(TavinSpr_Carrying_Up, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kCarryingUp),
    Make(TavinSpr_Carrying_Right, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kCarryingRight),
    Make(TavinSpr_Carrying_Left, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kCarryingLeft),
};

}  // namespace sword_push_carrying

const Layout kSwordPokePushAndCarrying = {sword_push_carrying::kSprites, int(std::size(sword_push_carrying::kSprites))};

}  // namespace bw::game::tavin_sheet
