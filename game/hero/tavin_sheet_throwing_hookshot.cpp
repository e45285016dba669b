// The hero sheet layout, throwing, picking up, the boomerang, the bow and the hookshot. Runs of
// identical frames are counted repetitions, each frame cleared and drawn by itself; some frames
// copy an earlier frame of the sprite being built. Every Left sprite mirrors its Right sprite
// frame by frame for as many frames as the Right sprite has when it is built.

#include <iterator>

#include "game/hero/tavin_sheet_layout.h"

namespace bw::game::tavin_sheet {

namespace throwing_hookshot {

// Static tables that BuildSprite turns into sprites: a Make row ties a global to its canvas and
// runs, and DrawRow paints a run's pieces in order, later ones over earlier ones. The globals
// declared here are where a finished sprite is stored and also where later rows read it back, so a
// source has to be built before its mirror. In the wrong order a rebuild would copy from the set
// being replaced.
BW_VAR(TavinSpr_Throwing_Down);
BW_VAR(TavinSpr_Throwing_Up);
BW_VAR(TavinSpr_Throwing_Right);
BW_VAR(TavinSpr_Throwing_Left);
BW_VAR(TavinSpr_PickUp_Down);
BW_VAR(TavinSpr_PickUp_Up);
BW_VAR(TavinSpr_PickUp_Right);
BW_VAR(TavinSpr_PickUp_Left);
BW_VAR(TavinSpr_Boomerang_Down);
BW_VAR(TavinSpr_Boomerang_Up);
BW_VAR(TavinSpr_Boomerang_Right);
BW_VAR(TavinSpr_Boomerang_Left);
BW_VAR(TavinSpr_Bow_Down);
BW_VAR(TavinSpr_Bow_Up);
BW_VAR(TavinSpr_Bow_Right);
BW_VAR(TavinSpr_Bow_Left);
BW_VAR(TavinSpr_Hookshot_Down);
BW_VAR(TavinSpr_Hookshot_Up);
BW_VAR(TavinSpr_Hookshot_Right);
BW_VAR(TavinSpr_Hookshot_Left);

// A Region gives left, top, width and height on the sheet, then x and y on the canvas. The piece
// at y 8 covers rows 8 to 23 and the one at y 0 rows 0 to 15, so the second is painted over the
// first in rows 8 to 15. Frame 0 uses the same pieces as frame 0 of TavinSpr_Carrying_Down.
constexpr Run kThrowingDown[] = {
    {0, 0, Run::kEach, {Region(112, 208, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(0, 192, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(48, 16, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
};
constexpr Run kThrowingUp[] = {
    {0, 0, Run::kEach, {Region(80, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(48, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(16, 32, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
};
constexpr Run kThrowingRight[] = {
    {0, 0, Run::kEach, {Region(32, 224, 16, 16, 1, 8), Region(96, 176, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(96, 192, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Region(0, 16, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
};
// A kWhileSource run does not read its last frame number, 2 here; the Right sprite's frame count
// ends it. The source's origin is placed at x 9 and flipped, so source column c lands on 17 - c:
// column 1 goes to 16, and all 18 columns stay on the canvas.
constexpr Run kThrowingLeft[] = {
    {0, 2, Run::kWhileSource, {FrameMirrored(TavinSpr_Throwing_Right, kThisFrame, 9, 21)}},
};
// The three images are held for 1, 3 and 2 frames. At speed 16, in frames per second, the middle
// one lasts 3/16 of a second.
constexpr Run kPickUpDown[] = {
    {0, 0, Run::kEach, {Region(48, 16, 16, 16, 0, 8), Region(48, 64, 16, 16, 0, 3)}},
    {1, 3, Run::kEach, {Region(48, 16, 16, 16, 0, 8), Region(0, 320, 16, 16, 0, 4)}},
    {4, 5, Run::kEach, {Region(112, 208, 16, 16, 0, 8), Region(80, 176, 16, 16, 0, 0)}},
};
constexpr Run kPickUpUp[] = {
    {0, 0, Run::kEach, {Region(112, 320, 16, 16, 0, 8), Region(32, 320, 16, 16, 0, 2)}},
    {1, 3, Run::kEach, {Region(0, 336, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 2)}},
    {4, 5, Run::kEach, {Region(80, 224, 16, 16, 0, 8), Region(112, 176, 16, 16, 0, 0)}},
};
// A 16-row piece at y 9 would reach row 24, but the canvas ends at row 23, so its bottom row is
// cut off.
constexpr Run kPickUpRight[] = {
    {0, 0, Run::kEach, {Region(80, 320, 16, 16, 1, 9), Region(32, 64, 16, 16, 2, 3)}},
    {1, 3, Run::kEach, {Region(96, 320, 16, 16, 1, 9), Region(16, 320, 16, 16, 0, 2)}},
    {4, 5, Run::kEach, {Region(32, 224, 16, 16, 1, 9), Region(96, 176, 16, 16, 0, 1)}},
};
// The flip is placed at x 10, not 9, because the canvas is 19 wide and the Right origin is 9: 19 -
// 9 = 10.
constexpr Run kPickUpLeft[] = {
    {0, 5, Run::kWhileSource, {FrameMirrored(TavinSpr_PickUp_Right, kThisFrame, 10, 21)}},
};
// Frame 2 can copy frame 1 because each frame is added to the sprite before the next is drawn. The
// copy is placed at the sprite's own origin, 8 and 21, so it lands unshifted; a changed origin
// must be changed here too.
constexpr Run kBoomerangDown[] = {
    {0, 0, Run::kEach, {Region(80, 256, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {1, 1, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 2)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_Boomerang_Down, 1, 8, 21)}},
};
constexpr Run kBoomerangUp[] = {
    {0, 0, Run::kEach, {Region(32, 272, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(96, 256, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_Boomerang_Up, 1, 8, 21)}},
};
// The single region of frame 0 fills columns 0 to 15 and leaves 16 and 17 transparent; mirrored,
// it fills 2 to 17.
constexpr Run kBoomerangRight[] = {
    {0, 0, Run::kEach, {Region(32, 296, 16, 24, 0, 0)}},
    {1, 1, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
    {2, 2, Run::kEach, {Frame(TavinSpr_Boomerang_Right, 1, 9, 21)}},
};
constexpr Run kBoomerangLeft[] = {
    {0, 2, Run::kWhileSource, {FrameMirrored(TavinSpr_Boomerang_Right, kThisFrame, 9, 21)}},
};
// Frames 3 to 5 all copy frame 2, so the last image fills four of the six frames.
constexpr Run kBowDown[] = {
    {0, 0, Run::kEach, {Region(48, 16, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(64, 16, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(64, 240, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 0)}},
    {3, 5, Run::kEach, {Frame(TavinSpr_Bow_Down, 2, 8, 21)}},
};
constexpr Run kBowUp[] = {
    {0, 0, Run::kEach, {Region(16, 32, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(64, 192, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 1)}},
    {2, 2, Run::kEach, {Region(80, 240, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
    {3, 5, Run::kEach, {Frame(TavinSpr_Bow_Up, 2, 8, 21)}},
};
// Frame 0 draws its body one row higher than the others.
constexpr Run kBowRight[] = {
    {0, 0, Run::kEach, {Region(96, 192, 16, 16, 1, 7), Region(0, 0, 16, 16, 0, 0)}},
    {1, 1, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 1, 1)}},
    {2, 2, Run::kEach, {Region(96, 240, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 0)}},
    {3, 5, Run::kEach, {Frame(TavinSpr_Bow_Right, 2, 9, 21)}},
};
constexpr Run kBowLeft[] = {
    {0, 5, Run::kWhileSource, {FrameMirrored(TavinSpr_Bow_Right, kThisFrame, 9, 21)}},
};
// The same pieces and places as frame 1 of TavinSpr_Boomerang_Down.
constexpr Run kHookshotDown[] = {
    {0, 0, Run::kEach, {Region(0, 48, 16, 16, 0, 8), Region(16, 0, 16, 16, 0, 2)}},
};
constexpr Run kHookshotUp[] = {
    {0, 0, Run::kEach, {Region(96, 256, 16, 16, 0, 8), Region(32, 0, 16, 16, 0, 0)}},
};
constexpr Run kHookshotRight[] = {
    {0, 0, Run::kEach, {Region(64, 32, 16, 16, 1, 8), Region(0, 0, 16, 16, 0, 1)}},
};
// Unlike the other Left runs here this one is kEach, so it stays at one frame even if the Right
// sprite gains more.
constexpr Run kHookshotLeft[] = {
    {0, 0, Run::kEach, {FrameMirrored(TavinSpr_Hookshot_Right, 0, 9, 21)}},
};

// Rows are built from top to bottom, so each Right row must stay above its Left row. Mirroring
// also turns the mask round: on the 19-wide PickUp canvas, columns 1 to 16 become 18 - 16 = 2 and
// 18 - 1 = 17.
constexpr Sprite kSprites[] = {
    Make(TavinSpr_Throwing_Down, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kThrowingDown),
    Make(TavinSpr_Throwing_Up, 16, 24, 8, 21, 12, 2, 0, 7, 15, 22, kThrowingUp),
    Make(TavinSpr_Throwing_Right, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kThrowingRight),
    Make(TavinSpr_Throwing_Left, 18, 24, 9, 21, 12, 2, 1, 7, 16, 22, kThrowingLeft),
    Make(TavinSpr_PickUp_Down, 16, 24, 8, 21, 16, 2, 0, 7, 15, 22, kPickUpDown),
    Make(TavinSpr_PickUp_Up, 16, 24, 8, 21, 16, 2, 0, 7, 15, 22, kPickUpUp),
    Make(TavinSpr_PickUp_Right, 19, 24, 9, 21, 16, 2, 1, 7, 16, 22, kPickUpRight),
    Make(TavinSpr_PickUp_Left, 19, 24, 10, 21, 16, 2, 2, 7, 17, 22, kPickUpLeft),
    Make(TavinSpr_Boomerang_Down, 16, 24, 8, 21, 8, 2, 0, 7, 15, 22, kBoomerangDown),
    Make(TavinSpr_Boomerang_Up, 16, 24, 8, 21, 8, 2, 0, 7, 15, 22, kBoomerangUp),
    Make(TavinSpr_Boomerang_Right, 18, 24, 9, 21, 8, 2, 1, 7, 16, 22, kBoomerangRight),
    Make(TavinSpr_Boomerang_Left, 18, 24, 9, 21, 8, 2, 1, 7, 16, 22, kBoomerangLeft),
    Make(TavinSpr_Bow_Down, 16, 24, 8, 21, 32, 2, 0, 7, 15, 22, kBowDown),
    Make(TavinSpr_Bow_Up, 16, 24, 8, 21, 32, 2, 0, 7, 15, 22, kBowUp),
    Make(TavinSpr_Bow_Right, 18, 24, 9, 21, 32, 2, 1, 7, 16, 22, kBowRight),
    Make(TavinSpr_Bow_Left, 18, 24, 9, 21, 32, 2, 1, 7, 16, 22, kBowLeft),
    Make(TavinSpr_Hookshot_Down, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHookshotDown),
    Make(TavinSpr_Hookshot_Up, 16, 24, 8, 21, 0, 2, 0, 7, 15, 22, kHookshotUp),
    Make(TavinSpr_Hookshot_Right, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kHookshotRight),
    Make(TavinSpr_Hookshot_Left, 18, 24, 9, 21, 0, 2, 1, 7, 16, 22, kHookshotLeft),
};

}  // namespace throwing_hookshot

// The count follows the table, but TavinSprites_Construct keeps the replaced sprites in an array
// of kSpriteCount entries, which must hold the sprites of all parts in kBuildOrder together.
const Layout kThrowingToHookshot = {throwing_hookshot::kSprites, int(std::size(throwing_hookshot::kSprites))};

}  // namespace bw::game::tavin_sheet
