// A door painted into its floor's tile layers: the frame, the doorway's picture for the door's
// state, tracks, the approach to a boss door and the castle entrance. Nothing is erased first:
// the frame's side pieces and the state's block cover the doorway, and an opened passage clears
// its own cells.
//
// Layers: W walls, D decor, F floor, H the top layer (the upper floor's walls for a lower door).
// Columns of the lower floor's walls lie 17 to the right; T is the first row of the theme's band.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::door_tiles {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(ForcedTheme);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(SaveLevel);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(ConnectedRoomIndex);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(AddTracks);
BW_VAR(LightingFrame);
BW_VAR(IsDoorEntrance);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Tiles_Highest);

BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(WallObj_Create);

// 1 when v lies on a 16-pixel boundary (within the comparison tolerance), else 0.
int32_t HalfOf(double v) { return std::fabs(std::fmod(v, 16.0)) <= 0.00001 ? 1 : 0; }

// Ties the tile calls to the door's origin, so the drawing code below can speak in offsets from
// the door. Positions and offsets are in pixels, while w and h count 8-pixel tiles: a block 4 wide
// drawn at dx 0 has its last column at dx 24. It holds a reference to the routine's frame, so it
// must not outlive the loop step that made it.
struct Painter {
  RoutineFrame& frame;
  double x, y;
  void Draw(const Value& layer, double dx, double dy, int32_t col, int32_t row, int32_t w, int32_t h) {
    frame.Call(DrawTileBlock, layer, x + dx, y + dy, col, row, w, h);
  }
  // Takes absolute pixels, for wall cells whose tile depends on the cell's own coordinate and not
  // on its offset from the door.
  void DrawAt(const Value& layer, double px, double py, int32_t col, int32_t row, int32_t w, int32_t h) {
    frame.Call(DrawTileBlock, layer, px, py, col, row, w, h);
  }
  void Clear(const Value& layer, double dx, double dy, int32_t w, int32_t h) {
    frame.Call(ClearTileBlock, layer, x + dx, y + dy, w, h);
  }
};

// The doorway's light block: (column, row), or column -1 for none. Sides: 0 Top, 1 Bottom, 2 Left, 3 Right.
struct Block {
  int32_t col, row;
};
// Frames 0 and 2 share one table, and frame 1 gives each side the block of the opposite side: Top
// gets (72, 2) for frame 0 and (70, 0) for frame 1, which is Bottom's block for frame 0. These
// three ignore the state and T. The side indexes the tables unchecked, so it must be 0 to 3, and
// callers must test col before drawing.
Block LightBlock(int32_t side, const Value& frame, int32_t status, int32_t T) {
  if (frame == 0 || frame == 2) {
    constexpr Block b[] = {{72, 2}, {70, 0}, {72, 0}, {70, 2}};
    return b[side];
  }
  if (frame == 1) {
    constexpr Block b[] = {{70, 0}, {72, 2}, {70, 2}, {72, 0}};
    return b[side];
  }
  // Frame 3 takes its block from the theme band. With T 10, a Top door in state 0 or 10 gets (74,
  // 10) and one in state 9 gets (106, 10), 32 columns further on. Other states have no block in
  // this frame.
  if (frame == 3 && (status == 0 || status == 10)) {
    const Block b[] = {{74, T}, {76, T + 2}, {74, T + 2}, {76, T}};
    return b[side];
  }
  if (frame == 3 && status == 9) {
    const Block b[] = {{106, T}, {108, T + 2}, {106, T + 2}, {108, T}};
    return b[side];
  }
  return {-1, 0};
}

// Works in three stages for each door: choose the layers and the theme band, reduce side and state
// to small integers, then run the branch for that side. Inside a branch the order matters: the
// frame goes first, and the blocks for the state then overwrite the cells they share with it.
BW_SCRIPT(Door_DrawTiles) {
  for (With w(*this, Arg(0)); w.Next();) {
    const Value level = Global(Level);
    const Value levelIndex = Member(level, Index);
    const bool upper = Self(FloorLevel) == 1;
    const Value W = upper ? Global(TMID_Walls_Upper).Get() : Global(TMID_Walls_Lower).Get();
    const Value D = upper ? Global(TMID_Decor_Upper).Get() : Global(TMID_Decor_Lower).Get();
    const Value F = upper ? Global(TMID_Floor_Upper).Get() : Global(TMID_Floor_Lower).Get();
    const Value H = upper ? Global(TMID_Tiles_Highest).Get() : Global(TMID_Walls_Upper).Get();
    const int32_t f = upper ? 0 : 1;
    const Value theme = Member(Member(level, Rooms)[Self(RoomIndex).Int()], ForcedTheme);
    int32_t T;
    // A theme's band is 6 rows, counted from row 4: forced theme 0 gives 4 and theme 11 gives 70.
    // Level numbers count from 1, so level 2 gives 10. Level 13 is set to 70 directly, as the
    // formula would give 76. A forced theme above 11 falls through to the level's own band.
    if (theme != -1 && theme <= 11) {
      T = 4 + 6 * theme.Int();
    } else if (levelIndex != 13) {
      T = 4 + 6 * (levelIndex.Int() - 1);
    } else {
      T = 70;
    }
    const bool lower = Self(FloorLevel) == 0;
    // Shifts to the lower floor's frame pieces: the lintel moves from column 50 to 54, and the
    // side posts from 62 to 64 and from 63 to 65. The exit's lintel at column 58 has no such
    // shift.
    const int32_t u4 = lower ? 4 : 0, u2 = lower ? 2 : 0;
    const double x0 = Self(x).Real(), y0 = Self(y).Real();
    Painter p{*this, x0, y0};

    const Value location = Self(Location);
    int32_t side = -1;
    const char* const names[] = {"Top", "Bottom", "Left", "Right"};
    // The kind is tested before any comparison, and a name must match exactly, case included.
    // Anything else leaves side at -1, and the door is skipped before side can index a light
    // table.
    for (int32_t k = 0; k < 4 && location.Kind() == KIND_STRING; ++k)
      if (location == Value(names[k])) {
        side = k;
        break;
      }
    if (side < 0) continue;

    // Whole-number states pick their rows; anything else draws only what every state draws.
    const Value statusValue = Self(Status);
    // A value such as 2.5 or 11 leaves -1. That is neither 8 nor 9, so frameRows stays true and
    // the frame is still drawn, but no doorway block is chosen.
    int32_t status = -1;
    for (int32_t s = 0; s <= 10; ++s)
      if (statusValue == s) status = s;
    const Value secret = Self(SecretType);
    // Kinds 0 and 1 share the wall of state 8 and the passage of state 9; kind 0 also gets a
    // marker while shut. Kind 2 draws nothing of its own in state 8 and lays wall tiles in state
    // 9.
    const bool bombable = secret == 0 || secret == 1;
    const bool walkThrough = secret == 2;
    const bool frameRows = status != 8 && status != 9;
    const bool open = status == 0 || status == 10;
    const bool tracks = Self(AddTracks).Truthy();
    const Block light = LightBlock(side, Self(LightingFrame), status, T);
    // Asked with state 9 whatever state the door is in. It is read in the state 9 branches below,
    // where frame 3 gives the blocks at columns 106 and 108.
    const Block passageLight = LightBlock(side, Self(LightingFrame), 9, T);

    if (side == 0) {  // Top: the room lies below.
      // The approach is painted in the room before the boss: the test is on the connected room,
      // not on the door's own. Level 13 and the save level go without it.
      const bool bossApproach = !Global(SaveLevel).Truthy() && Member(level, IsBossLevel).Truthy() && levelIndex != 13 &&
                                Self(ConnectedRoomIndex) == Member(level, RoomIndex_Boss).Get();
      if (bossApproach) {
        // Eight blocks of 2 x 2 tiles form a 4 x 2 grid on the floor, covering x -16 to 48 and y
        // 32 to 64 from the door, so 16 pixels more than the doorway on either hand.
        const int32_t spots[][2] = {{0, 32}, {16, 32}, {0, 48}, {16, 48}, {-16, 32}, {-16, 48}, {32, 32}, {32, 48}};
        for (const auto& s : spots) p.Draw(F, s[0], s[1], 52, 2, 2, 2);
        p.Draw(D, 0, 40, 52, 0, 4, 2);
        // Q is the first of four columns: the left piece uses Q and Q + 1, the right piece Q + 2
        // and Q + 3. Level 3 takes 40 to 43, level 7 takes 44 to 47, and the rest share 48 to 51.
        const int32_t Q = levelIndex == 3 ? 40 : levelIndex == 7 ? 44 : 48;
        p.Draw(D, -16, 0, Q, 0, 2, 4);
        p.Draw(D, 32, 0, Q + 2, 0, 2, 4);
      }
      if (frameRows) {
        p.Draw(D, 0, 8, 70, T, 1, 2);
        p.Draw(D, 24, 8, 71, T, 1, 2);
        if (status == 4) {
          p.Draw(H, 0, 0, 58, T, 4, 1);
        } else if (Self(RoomIndex) == Member(level, RoomIndex_Boss).Get()) {
          // Inside the boss room the lintel goes to the decor layer instead of H. State 4 is
          // tested first, so an exit there still has its lintel on H.
          p.Draw(D, 0, 0, 50 + u4, T, 4, 1);
        } else {
          p.Draw(H, 0, 0, 50 + u4, T, 4, 1);
        }
      }
      if (open && tracks) p.Draw(D, 8, 8, 128, 76, 2, 2);
      if (open && !tracks && light.col >= 0) p.Draw(D, 8, 8, light.col, light.row, 2, 2);
      // The shut pictures are 4 tiles wide and overwrite both side pieces, at dx 0 and dx 24, so
      // they must come after the frame. With T 10, state 1 puts tile (70, 14) at the left edge.
      if (status == 1) p.Draw(D, 0, 8, 70, T + 4, 4, 2);
      if (status == 6) p.Draw(D, 0, 8, 74, T + 4, 4, 2);
      if (status == 2) p.Draw(D, 0, 8, 86, T, 4, 2);
      if (status == 7) p.Draw(D, 0, 8, 86, T + 2, 4, 2);
      // The wall block is 3 rows high from the door's y. The marker of kind 0 lies over its lower
      // two rows, on the decor layer.
      if (status == 8 && bombable) p.Draw(W, 8, 0, 6 + 17 * f, T, 2, 3);
      if (status == 8 && secret == 0) p.Draw(D, 8, 8, 94, T + 4, 2, 2);
      if (status == 9 && bombable) {
        // Takes away the lower two rows of the shut wall and the marker. The light block further
        // down goes into these same decor cells, so clearing must come first. The wall's top row
        // stays, and the lintel is drawn at its height on H.
        p.Clear(W, 8, 8, 2, 2);
        p.Clear(D, 8, 8, 2, 2);
        if (upper) {
          p.Draw(D, 0, 8, 98, T, 1, 2);
          p.Draw(D, 24, 8, 99, T, 1, 2);
          p.Draw(H, 0, 0, 62, T + 4, 4, 1);
        }
        if (lower) {
          p.Draw(D, 0, 8, 102, T, 1, 2);
          p.Draw(D, 24, 8, 103, T, 1, 2);
          p.Draw(H, 0, 0, 66, T + 4, 4, 1);
        }
        if (passageLight.col >= 0) p.Draw(D, 8, 8, passageLight.col, passageLight.row, 2, 2);
      }
      if (status == 9 && walkThrough) {
        for (int32_t i = 0; i < 4; ++i) {
          const double cx = x0 + 8 * i;
          // The two wall columns alternate by absolute position, which keeps the pattern on the
          // 16-pixel grid wherever the door stands. At x 112 the lower floor gets columns 24, 23,
          // 24, 23.
          const int32_t k = 6 + HalfOf(cx) + 17 * f;
          p.DrawAt(H, cx, y0, k, T, 1, 1);
          p.DrawAt(W, cx, y0 + 8, k, T + 1, 1, 2);
        }
      }
      if (status == 4) p.Draw(D, 8, 8, 60, T + 2, 2, 2);
    } else if (side == 1) {  // Bottom: the room lies above.
      // This case leaves through the continue below and gets none of the usual frame. On other
      // levels a state 3 door is painted with the frame and no doorway block.
      if (status == 3 && levelIndex == 1) {
        // The castle entrance: its own picture and the wall that closes it.
        p.Draw(F, 8, 0, 63, 1, 2, 2);
        p.Draw(D, 0, 0, 62, 1, 1, 2);
        p.Draw(D, 24, 0, 65, 1, 1, 2);
        p.Draw(H, 8, 16, 9, 8, 2, 1);
        const Value wall = Call(WallObj_Create, "Objs_Upper", x0, y0 + 24, 4, 2);
        // Self means the hero inside this loop, so the wall's handle is held in a local. The next
        // line finds the wall again through the hero, so the hero must exist when this entrance is
        // painted.
        for (With hero(*this, Value(asset::oTavin)); hero.Next();) Self(Castle_EntranceWallInst) = wall;
        Member(Member(Value(asset::oTavin), Castle_EntranceWallInst).Get(), IsDoorEntrance) = true;
        continue;
      }
      if (frameRows) {
        if (status == 4) {
          p.Draw(H, 0, 16, 58, T, 4, 1);
        } else {
          // The order of Top is reversed: the doorway starts at dy 0 and the lintel lies under it
          // at dy 16. The boss room makes no difference on this side.
          p.Draw(H, 0, 16, 50 + u4, T + 1, 4, 1);
        }
        p.Draw(D, 0, 0, 72, T + 2, 1, 2);
        p.Draw(D, 24, 0, 73, T + 2, 1, 2);
      }
      if (open && tracks) p.Draw(D, 8, 0, 130, 78, 2, 2);
      if (open && !tracks && light.col >= 0) p.Draw(D, 8, 0, light.col, light.row, 2, 2);
      if (status == 1) p.Draw(D, 0, 0, 78, T + 4, 4, 2);
      if (status == 6) p.Draw(D, 0, 0, 82, T + 4, 4, 2);
      if (status == 2) p.Draw(D, 0, 0, 86, T + 4, 4, 2);
      if (status == 7) p.Draw(D, 0, 0, 90, T + 4, 4, 2);
      if (status == 8 && bombable) p.Draw(W, 8, 0, 9 + 17 * f, T + 2, 2, 3);
      if (status == 8 && secret == 0) p.Draw(D, 8, 0, 96, T + 4, 2, 2);
      if (status == 9 && bombable) {
        // The cleared cells start at dy 0 because the doorway does. The third row of the shut
        // wall, at dy 16, stays, and the lintel goes over it on H.
        p.Clear(W, 8, 0, 2, 2);
        p.Clear(D, 8, 0, 2, 2);
        if (upper) {
          p.Draw(D, 0, 0, 100, T + 2, 1, 2);
          p.Draw(D, 24, 0, 101, T + 2, 1, 2);
          p.Draw(H, 0, 16, 62, T + 5, 4, 1);
        }
        if (lower) {
          p.Draw(D, 0, 0, 104, T + 2, 1, 2);
          p.Draw(D, 24, 0, 105, T + 2, 1, 2);
          p.Draw(H, 0, 16, 66, T + 5, 4, 1);
        }
        if (passageLight.col >= 0) p.Draw(D, 8, 0, passageLight.col, passageLight.row, 2, 2);
      }
      if (status == 9 && walkThrough) {
        for (int32_t i = 0; i < 4; ++i) {
          const double cx = x0 + 8 * i;
          const int32_t k = 9 + HalfOf(cx) + 17 * f;
          p.DrawAt(W, cx, y0, k, T + 2, 1, 2);
          p.DrawAt(H, cx, y0 + 16, k, T + 4, 1, 1);
        }
      }
      if (status == 4) p.Draw(D, 8, 0, 58, T + 4, 2, 2);
    } else if (side == 2) {  // Left: the room lies to the right; the post column is at x.
      if (frameRows) {
        // The frame is turned on its side: a post 4 tiles high, and a strip 2 tiles wide above and
        // below the opening. State 4 gets this frame and no doorway picture of its own, unlike at
        // Top and Bottom.
        p.Draw(H, 0, 0, 62 + u2, T, 1, 4);
        p.Draw(D, 8, 0, 70, T + 2, 2, 1);
        p.Draw(D, 8, 24, 70, T + 3, 2, 1);
      }
      if (open && tracks) p.Draw(D, 8, 8, 128, 78, 2, 2);
      if (open && !tracks && light.col >= 0) p.Draw(D, 8, 8, light.col, light.row, 2, 2);
      if (status == 1) p.Draw(D, 8, 0, 78, T, 2, 4);
      if (status == 6) p.Draw(D, 8, 0, 80, T, 2, 4);
      if (status == 2) p.Draw(D, 8, 0, 90, T, 2, 4);
      if (status == 7) p.Draw(D, 8, 0, 92, T, 2, 4);
      if (status == 8 && bombable) p.Draw(W, 0, 8, 6 + 17 * f, T + 3, 3, 2);
      if (status == 8 && secret == 0) p.Draw(D, 8, 8, 98, T + 4, 2, 2);
      if (status == 9 && bombable) {
        p.Clear(W, 8, 8, 2, 2);
        p.Clear(D, 8, 8, 2, 2);
        if (upper) {
          p.Draw(D, 8, 0, 98, T + 2, 2, 1);
          p.Draw(D, 8, 24, 98, T + 3, 2, 1);
          p.Draw(H, 0, 0, 66, T, 1, 4);
        }
        if (lower) {
          p.Draw(D, 8, 0, 102, T + 2, 2, 1);
          p.Draw(D, 8, 24, 102, T + 3, 2, 1);
          p.Draw(H, 0, 0, 68, T, 1, 4);
        }
        if (passageLight.col >= 0) p.Draw(D, 8, 8, passageLight.col, passageLight.row, 2, 2);
      }
      if (status == 9 && walkThrough) {
        for (int32_t i = 0; i < 4; ++i) {
          const double cy = y0 + 8 * i;
          // On a side wall the rows alternate instead of the columns. The post column takes four
          // cells on H, while the wall layer fills just the two rows of the opening, at dy 8 and
          // 16.
          p.DrawAt(H, x0, cy, 6 + 17 * f, T + 3 + HalfOf(cy), 1, 1);
        }
        for (int32_t i = 0; i < 2; ++i) {
          const double cy = y0 + 8 + 8 * i;
          p.DrawAt(W, x0 + 8, cy, 7 + 17 * f, T + 3 + HalfOf(cy), 2, 1);
        }
      }
      // Runs for every state, outside the tests above. With y0 112 and T 10, the cells at y 96 and
      // 104 take rows 14 and 13, as 96 lies on a 16-pixel boundary and 104 does not.
      for (int32_t i = 0; i < 2; ++i) {  // the wall above the doorway
        const double cy = y0 - 16 + 8 * i;
        p.DrawAt(H, x0, cy, 6 + 17 * f, T + 3 + HalfOf(cy), 1, 1);
      }
    } else {  // Right: the room lies to the left; the post column is at x + 16.
      if (frameRows) {
        // The post stands 16 pixels right of x, so the opening spans dx 0 to 16 here, against 8 to
        // 24 on Left.
        p.Draw(H, 16, 0, 63 + u2, T, 1, 4);
        p.Draw(D, 0, 0, 72, T, 2, 1);
        p.Draw(D, 0, 24, 72, T + 1, 2, 1);
      }
      if (open && tracks) p.Draw(D, 0, 8, 130, 76, 2, 2);
      if (open && !tracks && light.col >= 0) p.Draw(D, 0, 8, light.col, light.row, 2, 2);
      if (status == 1) p.Draw(D, 0, 0, 82, T, 2, 4);
      if (status == 6) p.Draw(D, 0, 0, 84, T, 2, 4);
      if (status == 2) p.Draw(D, 0, 0, 94, T, 2, 4);
      if (status == 7) p.Draw(D, 0, 0, 96, T, 2, 4);
      if (status == 8 && bombable) p.Draw(W, 0, 8, 8 + 17 * f, T, 3, 2);
      if (status == 8 && secret == 0) p.Draw(D, 0, 8, 100, T + 4, 2, 2);
      if (status == 9 && bombable) {
        p.Clear(W, 0, 8, 2, 2);
        p.Clear(D, 0, 8, 2, 2);
        if (upper) {
          p.Draw(D, 0, 0, 100, T, 2, 1);
          p.Draw(D, 0, 24, 100, T + 1, 2, 1);
          p.Draw(H, 16, 0, 67, T, 1, 4);
        }
        if (lower) {
          p.Draw(D, 0, 0, 104, T, 2, 1);
          p.Draw(D, 0, 24, 104, T + 1, 2, 1);
          p.Draw(H, 16, 0, 69, T, 1, 4);
        }
        if (passageLight.col >= 0) p.Draw(D, 0, 8, passageLight.col, passageLight.row, 2, 2);
      }
      if (status == 9 && walkThrough) {
        // Rows count from T here, against T + 3 on Left. The post column is 10, or 27 on the lower
        // floor.
        for (int32_t i = 0; i < 2; ++i) {
          const double cy = y0 + 8 + 8 * i;
          p.DrawAt(W, x0, cy, 8 + 17 * f, T + HalfOf(cy), 2, 1);
        }
        for (int32_t i = 0; i < 4; ++i) {
          const double cy = y0 + 8 * i;
          p.DrawAt(H, x0 + 16, cy, 10 + 17 * f, T + HalfOf(cy), 1, 1);
        }
      }
      // Also drawn in every state. With y0 112 and T 10 the two cells take rows 11 and 10.
      for (int32_t i = 0; i < 2; ++i) {  // the wall above the doorway
        const double cy = y0 - 16 + 8 * i;
        p.DrawAt(H, x0 + 16, cy, 10 + 17 * f, T + HalfOf(cy), 1, 1);
      }
    }
  }
}

}  // namespace bw::game::door_tiles
