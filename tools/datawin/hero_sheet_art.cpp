#include "tools/datawin/hero_sheet_art.h"

#include <iterator>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

namespace {

// The cells of a hero sheet that the hero's sprites are cut from (the layout tables in
// game/hero/tavin_sheet_*.cpp), each with the piece of the figure it holds: a head drawn over a
// body 8 to 10 rows lower, or a whole figure; the facing and pose of the sprite that first takes
// it, and its frame there (the step of a walk). A swing's outstretched arm is a piece of its own,
// laid over the body where the arm reaches out.
struct HeroCell {
  int16_t l, t, w, h;
  HeroPiece piece;
  Facing facing;
  Pose pose;
  int16_t step;
};
constexpr HeroCell kCells[] = {
    {0, 0, 16, 16, HeroPiece::Head, Facing::Right, Pose::Stand, 0},  // StandRight
    {16, 0, 16, 16, HeroPiece::Head, Facing::Down, Pose::Stand, 0},  // StandDown
    {32, 0, 16, 16, HeroPiece::Head, Facing::Up, Pose::Stand, 0},  // StandUp
    {48, 0, 16, 16, HeroPiece::Head, Facing::Down, Pose::Attack, 1},  // RodDown
    {64, 0, 16, 16, HeroPiece::Head, Facing::Down, Pose::Attack, 4},  // SwordDown
    {0, 16, 16, 16, HeroPiece::Body, Facing::Right, Pose::Stand, 0},  // StandRight
    {16, 16, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 1},  // WalkRight
    {32, 16, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 2},  // WalkRight
    {48, 16, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 0},  // StandDown
    {64, 16, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 0},  // WalkDown
    {80, 16, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 1},  // WalkDown
    {96, 16, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 0},  // WalkUp
    {112, 16, 16, 16, HeroPiece::Head, Facing::Down, Pose::Stand, 6},  // DescendingTop2
    {0, 32, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 1},  // WalkUp
    {16, 32, 16, 16, HeroPiece::Body, Facing::Up, Pose::Stand, 0},  // StandUp
    {32, 32, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 0},  // PowderRight
    {48, 32, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 1},  // PowderRight
    {64, 32, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 1},  // RodRight
    {80, 32, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 3},  // PowderRight
    {96, 32, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 0},  // SwordSpinDown
    {0, 48, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 2},  // RodDown
    {16, 48, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 0},  // SwordSpinUp
    {32, 48, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 1},  // RodUp
    {64, 48, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 4},  // DescendingTop1
    {32, 64, 16, 16, HeroPiece::Head, Facing::Down, Pose::Hurt, 0},  // HurtDown
    {48, 64, 16, 16, HeroPiece::Head, Facing::Down, Pose::Attack, 1},  // SwordPokeDown
    {64, 64, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 0},  // PushUp
    {80, 64, 16, 16, HeroPiece::Whole, Facing::Down, Pose::Die, 1},  // Falling
    {96, 64, 16, 16, HeroPiece::Whole, Facing::Down, Pose::Die, 2},  // Falling
    {0, 80, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Attack, 1},  // SwordSpinDown
    {0, 80, 16, 32, HeroPiece::Whole, Facing::Down, Pose::Attack, 0},  // SwordDown
    {16, 80, 16, 24, HeroPiece::Whole, Facing::Up, Pose::Attack, 1},  // SwordSpinUp
    {32, 80, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Hurt, 0},  // HurtDown
    {48, 80, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Hurt, 0},  // HurtDown
    {64, 80, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Hurt, 0},  // HurtDown
    {96, 80, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 1},  // SwordPokeRight
    {112, 80, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 2},  // SwordPokeUp
    {112, 96, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 1},  // SwordPokeDown
    {0, 104, 24, 24, HeroPiece::Whole, Facing::Down, Pose::Die, 0},  // Falling
    {24, 104, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Attack, 0},  // RodDown
    {40, 104, 16, 24, HeroPiece::Whole, Facing::Right, Pose::Attack, 0},  // RodRight
    {56, 104, 16, 24, HeroPiece::Whole, Facing::Up, Pose::Attack, 0},  // RodUp
    {72, 104, 8, 8, HeroPiece::Whole, Facing::Down, Pose::Die, 5},  // Falling
    {72, 112, 8, 8, HeroPiece::Whole, Facing::Down, Pose::Die, 3},  // Falling
    {72, 120, 8, 8, HeroPiece::Whole, Facing::Down, Pose::Die, 4},  // Falling
    {0, 128, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 0},  // SwordSpinRight
    {16, 128, 16, 16, HeroPiece::Body, Facing::Left, Pose::Attack, 0},  // SwordSpinLeft
    {32, 128, 16, 16, HeroPiece::Body, Facing::Left, Pose::Attack, 1},  // SwordSpinLeft
    {88, 144, 16, 16, HeroPiece::Body, Facing::Down, Pose::Hurt, 0},  // HurtDown
    {104, 144, 24, 16, HeroPiece::Whole, Facing::Down, Pose::Hurt, 1},  // HurtDown
    {48, 160, 16, 16, HeroPiece::Head, Facing::Right, Pose::Walk, 2},  // WalkRight
    {64, 160, 16, 16, HeroPiece::Head, Facing::Right, Pose::Walk, 3},  // WalkRight
    {112, 160, 16, 16, HeroPiece::Whole, Facing::Down, Pose::Stand, 0},  // DungeonIcon
    {16, 176, 16, 16, HeroPiece::Head, Facing::Down, Pose::Hold, 0},  // HoldingItem
    {32, 176, 16, 16, HeroPiece::Body, Facing::Down, Pose::Hold, 0},  // HoldingItem
    {48, 176, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 3},  // PowderDown
    {64, 176, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 3},  // PowderUp
    {80, 176, 16, 16, HeroPiece::Head, Facing::Down, Pose::Stand, 1},  // StandDown
    {96, 176, 16, 16, HeroPiece::Head, Facing::Right, Pose::Stand, 1},  // StandRight
    {112, 176, 16, 16, HeroPiece::Head, Facing::Up, Pose::Stand, 1},  // StandUp
    {0, 192, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 2},  // WalkSwordChargeDown
    {16, 192, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 0},  // WalkSwordChargeDown
    {32, 192, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 1},  // WalkSwordChargeDown
    {48, 192, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 2},  // WalkSwordChargeUp
    {64, 192, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 0},  // WalkSwordChargeUp
    {80, 192, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 1},  // WalkSwordChargeUp
    {96, 192, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 2},  // WalkSwordChargeRight
    {112, 192, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 1},  // WalkSwordChargeRight
    {16, 208, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 0},  // SwordPokeDown
    {32, 208, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 0},  // SwordPokeRight
    {48, 208, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 2},  // SwordPokeRight
    {64, 208, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 2},  // RodRight
    {80, 208, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 2},  // RodUp
    {96, 208, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 1},  // RodDown
    {112, 208, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 1},  // StandDown
    {0, 224, 16, 16, HeroPiece::Body, Facing::Down, Pose::Hold, 1},  // CarryingDown
    {16, 224, 16, 16, HeroPiece::Body, Facing::Down, Pose::Hold, 2},  // CarryingDown
    {32, 224, 16, 16, HeroPiece::Body, Facing::Right, Pose::Stand, 1},  // StandRight
    {48, 224, 16, 16, HeroPiece::Body, Facing::Right, Pose::Hold, 1},  // CarryingRight
    {64, 224, 16, 16, HeroPiece::Body, Facing::Right, Pose::Hold, 2},  // CarryingRight
    {80, 224, 16, 16, HeroPiece::Body, Facing::Up, Pose::Stand, 1},  // StandUp
    {96, 224, 16, 16, HeroPiece::Body, Facing::Up, Pose::Hold, 1},  // CarryingUp
    {112, 224, 16, 16, HeroPiece::Body, Facing::Up, Pose::Hold, 2},  // CarryingUp
    {16, 240, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 1},  // SwordSpinRight
    {32, 240, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 0},  // SwordSpinDown
    {48, 240, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 4},  // SwordSpinDown
    {64, 240, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 2},  // BowDown
    {80, 240, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 2},  // BowUp
    {96, 240, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 2},  // BowRight
    {80, 256, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 0},  // BoomerangDown
    {96, 256, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 1},  // BoomerangUp
    {112, 256, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 3},  // WalkRight
    {0, 272, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Hurt, 1},  // Shock
    {32, 272, 16, 24, HeroPiece::Whole, Facing::Up, Pose::Attack, 0},  // BoomerangUp
    {96, 272, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 5},  // WalkRight
    {112, 272, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 6},  // WalkRight
    {48, 288, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 7},  // WalkRight
    {64, 288, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 4},  // WalkRight
    {80, 288, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 2},  // WalkDown
    {96, 288, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 3},  // WalkDown
    {112, 288, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 2},  // WalkUp
    {0, 296, 16, 24, HeroPiece::Whole, Facing::Down, Pose::Hurt, 0},  // Shock
    {32, 296, 16, 24, HeroPiece::Whole, Facing::Right, Pose::Attack, 0},  // BoomerangRight
    {48, 304, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 3},  // WalkUp
    {64, 304, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 5},  // WalkUp
    {80, 304, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 6},  // WalkUp
    {96, 304, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 7},  // WalkUp
    {112, 304, 16, 16, HeroPiece::Body, Facing::Up, Pose::Walk, 4},  // WalkUp
    {0, 320, 16, 16, HeroPiece::Head, Facing::Down, Pose::Walk, 0},  // PushDown
    {16, 320, 16, 16, HeroPiece::Head, Facing::Right, Pose::Walk, 0},  // PushRight
    {32, 320, 16, 16, HeroPiece::Head, Facing::Up, Pose::Hold, 0},  // PickUpUp
    {80, 320, 16, 16, HeroPiece::Body, Facing::Right, Pose::Hold, 0},  // PickUpRight
    {96, 320, 16, 16, HeroPiece::Body, Facing::Right, Pose::Hold, 1},  // PickUpRight
    {112, 320, 16, 16, HeroPiece::Body, Facing::Up, Pose::Hold, 0},  // PickUpUp
    {0, 336, 16, 16, HeroPiece::Body, Facing::Up, Pose::Hold, 1},  // PickUpUp
    {16, 336, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 0},  // WalkSwordChargeRight
    {32, 336, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 7},  // DescendingTop1
    {48, 336, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 3},  // DescendingTop2
    {64, 336, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 4},  // DescendingTop2
    {80, 336, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 1},  // DescendingTop1
    {96, 336, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 2},  // DescendingTop1
    {16, 368, 16, 16, HeroPiece::Head, Facing::Down, Pose::Stand, 6},  // DescendingTop1
    {32, 368, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 0},  // PushRight
    {48, 368, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 1},  // PushRight
    {64, 368, 16, 16, HeroPiece::Body, Facing::Right, Pose::Walk, 2},  // PushRight
    {80, 368, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 0},  // PushDown
    {96, 368, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 1},  // PushDown
    {112, 368, 16, 16, HeroPiece::Body, Facing::Down, Pose::Walk, 2},  // PushDown
    {0, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 7},  // DescendingTop2
    {16, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 6},  // DescendingTop2
    {32, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 0},  // DescendingTop2
    {48, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 7},  // DescendingTop1
    {64, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 6},  // DescendingTop1
    {80, 384, 16, 16, HeroPiece::Body, Facing::Down, Pose::Stand, 0},  // DescendingTop1
    {32, 400, 16, 16, HeroPiece::Head, Facing::Down, Pose::Hold, 0},  // HoldingItem2
    {96, 408, 8, 8, HeroPiece::Arm, Facing::Right, Pose::Attack, 4},  // SwordRight
    {112, 416, 16, 16, HeroPiece::Body, Facing::Right, Pose::Attack, 2},  // SwordRight
    {0, 432, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 5},  // SwordDown
    {16, 432, 16, 16, HeroPiece::Body, Facing::Up, Pose::Attack, 5},  // SwordUp
    {32, 432, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 3},  // WalkSwordChargeDown
    {48, 432, 16, 16, HeroPiece::Body, Facing::Down, Pose::Attack, 4},  // WalkSwordChargeDown
    {64, 432, 16, 16, HeroPiece::Body, Facing::Down, Pose::Hold, 0},  // HoldingItem2
};

// Body cells over which a sprite draws the head low (a crouch, a push, a lift): the cell row the
// head reaches down to, so that the body drawn there keeps its tunic showing below the head.
struct HeadEnd {
  int16_t l, t, row;
};
constexpr HeadEnd kHeadEnds[] = {
    {0, 48, 6},
    {0, 336, 6},
    {0, 432, 9},
    {16, 208, 6},
    {16, 224, 6},
    {32, 192, 6},
    {32, 336, 6},
    {48, 16, 8},
    {48, 432, 6},
    {64, 32, 6},
    {64, 224, 6},
    {64, 336, 6},
    {64, 368, 6},
    {64, 384, 6},
    {80, 192, 6},
    {80, 320, 6},
    {80, 368, 6},
    {96, 80, 6},
    {96, 336, 6},
    {96, 368, 7},
    {112, 96, 6},
    {112, 192, 6},
    {112, 224, 6},
    {112, 320, 6},
    {112, 368, 8},
    {112, 416, 6}};

int32_t HeadEndOf(const HeroCell& c) {
  for (const HeadEnd& e : kHeadEnds)
    if (e.l == c.l && e.t == c.t) return e.row;
  return 0;
}

}  // namespace

CBitmap32 HeroSheetArt(int32_t w, int32_t h, const PersonLook& look) {
  CBitmap32 p(w, h);
  for (const HeroCell& c : kCells) {
    if (c.l + c.w > w || c.t + c.h > h) continue;
    DrawHeroPiece(p, c.l, c.t, c.w, c.h, look, c.piece, c.facing, c.pose, c.step, HeadEndOf(c));
  }
  return p;
}

size_t HeroSheetCellCount() { return std::size(kCells); }

}  // namespace bw::datawin::art
