// One wall decoration at a tile position of a wall: murals, wide panels and fountains as tiles of
// the upper floor (the level's art band R = 4 + 6 * (Index - 1)), wall lights as instances that
// keep 50 pixels from the room's other lights and torches and light up only while the room's
// quota allows.

#include "game/core/routine.h"

namespace bw::game::decoration_drawing {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_VAR(gid);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Lighting);
BW_VAR(RoomLightsOn);
BW_VAR(RoomLightsOn_Max);
BW_VAR(ChallengeOptions);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Water_Upper);
BW_VAR(RoomIndex);
BW_VAR(Location);
BW_VAR(Status);

BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(Prob);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(collision_circle_list);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(instance_create_layer);

constexpr int32_t oTorch = 302;
constexpr int32_t oWallLight = 339;

// Whether an instance of `object` within 50 pixels of (cx, cy) stands inside the room's rectangle.
bool LightNearby(RoutineFrame& f, const Value& list, const Value& room, const Value& cx, const Value& cy, int32_t object) {
  // collision_circle_list adds its hits to the end of list and returns how many it found. The loop
  // below reads entries 0 to n - 1, so list must come in empty or the hits of an earlier search
  // would be tested instead.
  const Value n = f.Call(collision_circle_list, cx, cy, 50, object, true, true, list, false);
  const Value rx = RoutineFrame::Member(room, x), ry = RoutineFrame::Member(room, y);
  const Value right = rx + RoutineFrame::Member(room, width).Get() - Value(1);
  const Value bottom = ry + RoutineFrame::Member(room, height).Get() - Value(1);
  for (int32_t i = 0; Value(i) < n; ++i) {
    const Value inst = f.Call(ds_list_find_value, list, i);
    // The circle can reach through a wall, so a light whose origin lies outside this room is
    // passed over.
    if (f.Call(point_in_rectangle, RoutineFrame::Member(inst, x).Get(), RoutineFrame::Member(inst, y).Get(), rx, ry, right,
               bottom)
            .Truthy())
      return true;
  }
  return false;
}

// (roomIndex, kind, wall, position[, variant])
BW_SCRIPT(Decor_Draw) {
  const Value roomIndex = Arg(0), kind = Arg(1), wall = Arg(2), position = Arg(3);
  const Value variant = Arg(4).IsUndefined() ? Value(0) : Arg(4);
  const Value side = Member(wall, gid);
  // Sides 32 and 29 run along x, the others along y. position counts 8-pixel tiles: 5 on a
  // horizontal wall at x 160 gives ax 200.
  const bool horizontal = side == 32 || side == 29;
  const Value ax = horizontal ? Member(wall, x).Get() + Value(8) * position : Member(wall, x).Get();
  const Value ay = horizontal ? Member(wall, y).Get() : Member(wall, y).Get() + Value(8) * position;
  const int32_t R = 4 + 6 * (Member(Global(Level), Index).Int() - 1);
  const Value decor = Global(TMID_Decor_Upper), water = Global(TMID_Water_Upper);
  const int32_t v = variant.Int();

  // Each variant takes ten columns: four shared by sides 32 and 29, three for side 30 and three
  // for side 31. Variant 1 therefore starts at column 142.
  if (kind == 0) {
    if (side == 32) Call(DrawTileBlock, decor, ax, ay, 132 + 10 * v, R, 4, 3);
    if (side == 29) Call(DrawTileBlock, decor, ax, ay, 132 + 10 * v, R + 3, 4, 3);
    if (side == 30) Call(DrawTileBlock, decor, ax, ay, 136 + 10 * v, R, 3, 4);
    if (side == 31) Call(DrawTileBlock, decor, ax, ay, 139 + 10 * v, R, 3, 4);
  } else if (kind == 1) {
    // Row 84 is fixed and does not follow R; at Index 12, for instance, the level band is rows 70
    // to 75.
    Call(DrawTileBlock, decor, ax, ay, 118 + 8 * v, 84, 8, 3);
  } else if (kind == 2) {
    // One coin serves both blocks of a fountain, so its decor and water parts are mirrored
    // together.
    const Value mirror = Call(FlipCoin_Bool);
    if (side == 32) {
      Call(DrawTileBlock, decor, ax, ay, 152, R, 2, 3, mirror);
      // The water has its own tilemap and continues the three-tile decor part on the room side: 24
      // pixels on for sides 32 and 30, 8 pixels back for 29 and 31.
      Call(DrawTileBlock, water, ax, ay + Value(24), 152, R + 3, 2, 1, mirror);
    } else if (side == 29) {
      Call(DrawTileBlock, water, ax, ay - Value(8), 154, R, 2, 1, mirror);
      Call(DrawTileBlock, decor, ax, ay, 154, R + 1, 2, 3, mirror);
    } else if (side == 30) {
      Call(DrawTileBlock, decor, ax, ay, 152, R + 4, 3, 2);
      Call(DrawTileBlock, water, ax + Value(24), ay, 155, R + 4, 1, 2);
    } else if (side == 31) {
      Call(DrawTileBlock, water, ax - Value(8), ay, 148, R + 4, 1, 2);
      Call(DrawTileBlock, decor, ax, ay, 149, R + 4, 3, 2);
    }
  } else if (kind == 4) {
    bool create = true;
    // Stays true in a room without Lighting, where a light neither needs nor uses up the quota.
    Value lit = true;
    const Value room = Member(Global(Level), Rooms)[roomIndex.Int()];
    const Value list = Call(ds_list_create);
    const Value cx = ax + Value(16), cy = ay + Value(12);
    bool blocked = LightNearby(*this, list, room, cx, cy, oWallLight);
    // Emptied because the second search appends to the same list and is read from entry 0.
    Call(ds_list_clear, list);
    if (!blocked) blocked = LightNearby(*this, list, room, cx, cy, oTorch);
    Call(ds_list_destroy, list);
    if (blocked) {
      create = false;
    } else if (Member(room, Lighting).Truthy()) {
      // Variant 1 gets past the 0.75 chance but not past the quota or the challenge option. A
      // light that fails here is still created, with Status false: with RoomLightsOn_Max at 3, the
      // fourth one stays dark.
      lit = (Call(Prob, 0.75).Truthy() || variant == 1) && Global(RoomLightsOn).Get() < Global(RoomLightsOn_Max).Get() &&
            Global(ChallengeOptions)[3].Get() != 3;
      if (lit.Truthy()) Global(RoomLightsOn) += 1;
    }
    if (create) {
      Value px = ax, py = ay;
      int32_t code = 0;
      if (side == 32) py = ay + Value(8), code = 1;
      if (side == 29) code = 2;
      if (side == 30) px = ax + Value(8), code = 3;
      if (side == 31) code = 4;
      Value init = NewStruct();
      Member(init, RoomIndex) = roomIndex;
      Member(init, Location) = code;
      Member(init, Status) = lit;
      // Later calls find this instance through LightNearby, which is how lights of the same room
      // keep their distance.
      Call(instance_create_layer, px, py, "ObjsDoors_Upper", oWallLight, init);
    }
  }
}

}  // namespace bw::game::decoration_drawing
