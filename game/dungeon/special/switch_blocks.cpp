// Switch blocks: a section whose walls are coloured blocks gets one switch
// block over the marked wall pieces, with a 16-pixel invisible wall along each
// side that is a segment, lowered at once when its colour is the level's active
// one.

#include <vector>

#include "game/core/routine.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_switch_blocks {

// Turns a section's marked wall pieces into one switch block instance. The pieces are merged into
// a box in level pixels, then compared in pairs for shared corners, and those corners decide which
// sides are segments. Each segment gets a span on the block, cut back at corners, and a wall
// covering the whole side. Corner flags must be stored before the spans are worked out, and the
// walls before SwitchBlock_SetWalls runs at the end.
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Section_ID);
BW_VAR(Section_WallType);
BW_VAR(Section_Color);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(properties);
BW_VAR(width);
BW_VAR(height);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(Corner_TL);
BW_VAR(Corner_TR);
BW_VAR(Corner_BL);
BW_VAR(Corner_BR);
BW_VAR(Segment_L);
BW_VAR(Segment_R);
BW_VAR(Segment_T);
BW_VAR(Segment_B);
BW_VAR(Segment_L_Y);
BW_VAR(Segment_L_H);
BW_VAR(Segment_R_Y);
BW_VAR(Segment_R_H);
BW_VAR(Segment_T_X);
BW_VAR(Segment_T_W);
BW_VAR(Segment_B_X);
BW_VAR(Segment_B_W);
BW_VAR(Segment_L_Wall);
BW_VAR(Segment_R_Wall);
BW_VAR(Segment_T_Wall);
BW_VAR(Segment_B_Wall);
BW_VAR(Color);
BW_VAR(ImgIndex);
BW_VAR(Raised);
BW_VAR(SwitchBlockInst);
BW_VAR(IsSwitchBlock);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(string_pos);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(SwitchBlock_SetWalls);

namespace {
constexpr int32_t oSwitchBlock = 291;

// A marked piece's box in template pixels, without room offset or widening.
struct PieceBox {
  // Right and bottom are the last pixels inside: a piece at 40 that is 16 wide has left 40 and
  // right 55.
  double left, top, right, bottom;
};
}  // namespace

// (RoomIndex): builds the room's switch block, when its section's walls are
// switch blocks.
BW_SCRIPT(SpawnSwitchBlocks) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  if (Member(room, Section_ID).Get() == 0 || Member(room, Section_WallType).Get() != 1) return;
  const Value walls = section_spots::SectionSpots(*this, room, "SectionWalls");
  const int32_t count = section_spots::SpotCount(*this, walls);
  if (count == 0) return;

  // The box starts inside out, so the first marked piece replaces all four edges and later ones
  // can only widen it.
  double x1 = 100000, y1 = 100000, x2 = -100000, y2 = -100000;
  const double roomX = Member(room, x).Get().Real(), roomY = Member(room, y).Get().Real();
  std::vector<PieceBox> pieces;
  for (int32_t i = 0; i < count; ++i) {
    const Value piece = walls[i];
    const Value sb = Call(GetPropertyValue, Member(piece, properties).Get(), "SB");
    // A property of -1 means no mark. A mark that names no side still counts and leaves the piece
    // at its own size.
    if (sb == -1) continue;
    const double px = Member(piece, x).Get().Real(), py = Member(piece, y).Get().Real();
    const double pw = Member(piece, width).Get().Real(), ph = Member(piece, height).Get().Real();
    pieces.push_back({px, py, px + pw - 1, py + ph - 1});
    double px1 = roomX + px, py1 = roomY + py, px2 = px1 + pw - 1, py2 = py1 + ph - 1;
    // Letters push edges out by 8 pixels in the level box only. A piece 64 tall marked U and D
    // becomes 80 tall, while its entry in pieces keeps the drawn edges that the corner test
    // compares.
    if (Call(string_pos, "L", sb) != 0) px1 -= 8;
    if (Call(string_pos, "R", sb) != 0) px2 += 8;
    if (Call(string_pos, "U", sb) != 0) py1 -= 8;
    if (Call(string_pos, "D", sb) != 0) py2 += 8;
    if (px1 < x1) x1 = px1;
    if (py1 < y1) y1 = py1;
    if (px2 > x2) x2 = px2;
    if (py2 > y2) y2 = py2;
  }
  // Pieces with no switch-block mark make no block: one at the box's starting
  // corner would stand far outside the level with no wall to switch.
  if (pieces.empty()) return;

  // Two pieces form a corner when both edges meeting there are exactly equal. Bars of 64 by 16 and
  // 16 by 64, both at (0, 0), share left and top, which gives a top-left corner; two bars laid end
  // to end share none.
  bool tl = false, tr = false, bl = false, br = false;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const PieceBox &a = pieces[i], &b = pieces[j];
      if (a.left == b.left && a.top == b.top) tl = true;
      if (a.right == b.right && a.top == b.top) tr = true;
      if (a.left == b.left && a.bottom == b.bottom) bl = true;
      if (a.right == b.right && a.bottom == b.bottom) br = true;
    }
  }

  const Value block = Call(instance_create_layer, x1, y1, "ObjsDoors_Upper", oSwitchBlock);
  Member(block, X1) = x1;
  Member(block, Y1) = y1;
  Member(block, X2) = x2;
  Member(block, Y2) = y2;
  Member(block, Corner_TL) = tl;
  Member(block, Corner_TR) = tr;
  Member(block, Corner_BL) = bl;
  Member(block, Corner_BR) = br;
  // A single piece has no partner to share a corner with, so thickness decides: inclusive edges 15
  // apart mean 16 pixels, measured after widening.
  if (pieces.size() == 1) {
    if (x2 - x1 == 15) Member(block, Segment_L) = true;
    if (y2 - y1 == 15) Member(block, Segment_T) = true;
  } else {
    // With several pieces, a side is a segment as soon as one of its two ends is a corner.
    Member(block, Segment_L) = tl || bl;
    Member(block, Segment_R) = tr || br;
    Member(block, Segment_T) = tl || tr;
    Member(block, Segment_B) = bl || br;
  }

  auto corner = [&](VariableName &flag) { return Member(block, flag).Get().Truthy() ? 16.0 : 0.0; };
  auto segmentWall = [&](VariableName &slot, double wx, double wy, double sx, double sy) {
    const Value wall = Call(WallObj_Create, "Objs_Upper", wx, wy, sx, sy);
    Member(block, slot) = wall;
    Member(wall, SwitchBlockInst) = block;
    Member(wall, IsSwitchBlock) = true;
    Member(wall, BlockProjectiles) = false;
    Member(wall, BlockItems) = false;
  };
  if (Member(block, Segment_L).Get().Truthy()) {
    // For a side from 512 to 575 with corners at both ends, the span runs from 528 to 559, so the
    // height is 32; with the top corner alone it is 48.
    const double top = y1 + corner(Corner_TL), bottom = y2 - corner(Corner_BL);
    Member(block, Segment_L_Y) = top;
    Member(block, Segment_L_H) = bottom - top + 1;
    // Wall scales count 8 pixels each, so 2 is the 16-pixel thickness and a side of 80 pixels
    // gives 10.
    segmentWall(Segment_L_Wall, x1, y1, 2, (y2 - y1 + 1) / 8);
  }
  if (Member(block, Segment_R).Get().Truthy()) {
    const double top = y1 + corner(Corner_TR), bottom = y2 - corner(Corner_BR);
    Member(block, Segment_R_Y) = top;
    Member(block, Segment_R_H) = bottom - top + 1;
    segmentWall(Segment_R_Wall, x2 - 15, y1, 2, (y2 - y1 + 1) / 8);
  }
  if (Member(block, Segment_T).Get().Truthy()) {
    const double left = x1 + corner(Corner_TL), right = x2 - corner(Corner_TR);
    Member(block, Segment_T_X) = left;
    Member(block, Segment_T_W) = right - left + 1;
    segmentWall(Segment_T_Wall, x1, y1, (x2 - x1 + 1) / 8, 2);
  }
  if (Member(block, Segment_B).Get().Truthy()) {
    const double left = x1 + corner(Corner_BL), right = x2 - corner(Corner_BR);
    Member(block, Segment_B_X) = left;
    Member(block, Segment_B_W) = right - left + 1;
    segmentWall(Segment_B_Wall, x1, y2 - 15, (x2 - x1 + 1) / 8, 2);
  }

  // The colour comes from the level's template at the same room index, not from the room record
  // read above.
  Member(block, Color) =
      Member(Member(Member(level, DungeonTemplate).Get(), Rooms).Get()[roomIndex.Int()], Section_Color).Get();
  // With another colour none of these fields is written, and the block stays as its creation left
  // it.
  if (Member(block, Color).Get() == Member(level, SwitchBlock_ActiveColor).Get()) {
    Member(block, ImgIndex) = 0;
    Member(block, Raised) = false;
    Call(SwitchBlock_SetWalls, block);
  }
}

}  // namespace bw::game::special_switch_blocks
