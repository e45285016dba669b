// The walls of one room decorated after its special objects: one record per usable template wall
// and floor level, doors attached to their walls (an open doorway may get a curtain), every wall
// tile marked by what stands in it and beyond it, then cracks, murals, panels, fountains and wall
// lights, and curtains away from doors. The records live in the caller's working arrays (indexed
// by floor level, 0 lower, 1 upper) for the length of the call.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::wall_decoration {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_VAR(width);
BW_VAR(height);
BW_VAR(gid);
BW_VAR(properties);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(DungeonTemplate);
BW_VAR(SpecialObj);
BW_VAR(WallsLower);
BW_VAR(WallsUpper);
BW_VAR(WallArray);
BW_VAR(Walls);
BW_VAR(WallData);
BW_VAR(WallDataCount);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(Doors);
BW_VAR(WallSegments);
BW_VAR(FloorLevel);
BW_VAR(Status);
BW_VAR(Entrance);
BW_VAR(ConnectedRoomIndex);
BW_VAR(Location);
BW_VAR(DoorInst);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Decor_Upper);
BW_VAR(RoomLightsOn);
BW_VAR(RoomLightsOn_Max);
BW_VAR(ReplacedMuralWithLight);
BW_VAR(DecorTileW);
BW_VAR(ChallengeOptions);

BW_FUNCTION(TemplateCheck);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(StructCopy);
BW_FUNCTION(LevelCurtainType);
BW_FUNCTION(Cracks_MaxAmount);
BW_FUNCTION(Decor_Wall_GetSegmentStatus);
BW_FUNCTION(Decor_Wall_SetSegmentStatus);
BW_FUNCTION(Decor_Draw_FillWall);
BW_FUNCTION(Decor_FillWallFromSegment);
BW_FUNCTION(Prob);
BW_FUNCTION(FlipCoin_Bin);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(GetTileID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(struct_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(array_insert);
BW_FUNCTION(array_create);
BW_FUNCTION(array_push);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(min);
BW_FUNCTION(floor);

constexpr int32_t oPot = 255;
constexpr int32_t oItem = 212;
constexpr int32_t oWallLight = 339;

// Each side has two gid numbers. Both give a wall its record and its cracks, but pass 4 and the
// free-standing curtains look only at numbers from 29 to 32.
bool IsTop(const Value& g) { return g == 32 || g == 28; }
bool IsBottom(const Value& g) { return g == 29 || g == 25; }
bool IsLeft(const Value& g) { return g == 30 || g == 26; }
bool IsRight(const Value& g) { return g == 31 || g == 27; }
bool IsHorizontal(const Value& g) { return IsTop(g) || IsBottom(g); }

// Walls, doors, curtains at doors and the status of every wall tile.
void BuildWalls(ScriptFrame& f, const Value& room) {
  const Value level = RoutineFrame::Global(Level);
  const Value T = RoutineFrame::Member(room, Template);
  const Value rx = RoutineFrame::Member(room, x), ry = RoutineFrame::Member(room, y);

  // Pass 2: one record per usable wall object.
  f.Self(WallArray)[0] =
      f.Call(struct_exists, T, "WallsLower").Truthy() ? RoutineFrame::Member(T, WallsLower).Get() : RoutineFrame::Array({});
  // Unlike WallsLower, this is read without a check, so a template needs a WallsUpper array.
  f.Self(WallArray)[1] = RoutineFrame::Member(T, WallsUpper).Get();
  for (int32_t fl = 0; fl < 2; ++fl) f.Self(Walls)[fl] = f.Call(array_length, f.Self(WallArray)[fl].Get());
  f.Self(WallData)[0] = RoutineFrame::Array({});
  f.Self(WallData)[1] = RoutineFrame::Array({});
  for (int32_t fl = 0; fl < 2; ++fl) {
    const int32_t count = f.Self(Walls)[fl].Int();
    for (int32_t i = 0; i < count; ++i) {
      const Value o = f.Self(WallArray)[fl].Get()[i];
      if (f.Call(GetPropertyValue, RoutineFrame::Member(o, properties).Get(), "NoDecor") != -1) continue;
      const Value g = RoutineFrame::Member(o, gid);
      if (!IsHorizontal(g) && !IsLeft(g) && !IsRight(g)) continue;
      const Value tw = RoutineFrame::Member(o, width).Get() / Value(8);
      const Value th = RoutineFrame::Member(o, height).Get() / Value(8);
      // What counts is the length along the wall: a top wall 24 pixels wide has 3 tiles and is
      // dropped. Pass 7 relies on this minimum when it draws a place from 0 to L - 4.
      if (IsHorizontal(g) ? tw < 4 : th < 4) continue;
      const Value data = f.Self(WallData)[fl];
      const Value w = f.Call(StructCopy, o);
      f.Call(array_insert, data, f.Call(array_length, data), w);
      // Template walls are placed relative to the room; from here on w holds level coordinates,
      // which can be compared with doors and tilemaps.
      RoutineFrame::Member(w, x) = rx + RoutineFrame::Member(o, x).Get();
      RoutineFrame::Member(w, y) = ry + RoutineFrame::Member(o, y).Get();
      RoutineFrame::Member(w, TileW) = tw;
      RoutineFrame::Member(w, TileH) = th;
      RoutineFrame::Member(w, Doors) = RoutineFrame::Array({});
      // One status for each 8-pixel tile along the wall. All start at 1, and pass 4 leaves that
      // standing where it finds nothing in or beyond the tile.
      RoutineFrame::Member(w, WallSegments) = f.Call(array_create, IsHorizontal(g) ? tw : th, 1);
    }
  }
  for (int32_t fl = 0; fl < 2; ++fl) f.Self(WallDataCount)[fl] = f.Call(array_length, f.Self(WallData)[fl].Get());

  // Pass 3: doors onto their walls; an open upper doorway on a curtain level may get a curtain.
  const Value ctype = f.Call(LevelCurtainType, RoutineFrame::Member(level, Index).Get());
  const Value right = rx + RoutineFrame::Member(room, width).Get() - Value(1);
  const Value bottom = ry + RoutineFrame::Member(room, height).Get() - Value(1);
  // Inside this loop Self is the door and Other is the caller, so the working arrays are reached
  // through Other.
  for (With d(f, Value(asset::oDoor)); d.Next();) {
    const Value dx = f.Self(x), dy = f.Self(y);
    if (!f.Call(point_in_rectangle, dx, dy, rx, ry, right, bottom).Truthy()) continue;
    const Value floorLevel = f.Self(FloorLevel);
    const Value walls = f.Other(WallData)[floorLevel.Int()];
    const int32_t count = f.Other(WallDataCount)[floorLevel.Int()].Int();
    for (int32_t i = 0; i < count; ++i) {
      const Value w = walls[i];
      const Value wx = RoutineFrame::Member(w, x), wy = RoutineFrame::Member(w, y);
      // A door goes to the first wall whose rectangle holds its origin, and the break keeps it off
      // a second one where walls overlap. A door that matches no record can still get a curtain
      // below.
      if (f.Call(point_in_rectangle, dx, dy, wx, wy, wx + RoutineFrame::Member(w, width).Get() - Value(1),
                 wy + RoutineFrame::Member(w, height).Get() - Value(1))
              .Truthy()) {
        f.Call(array_push, RoutineFrame::Member(w, Doors).Get(), f.Self(id).Get());
        break;
      }
    }
    if (floorLevel == 0 || f.Self(Status) != 0 || f.Self(Entrance).Truthy() || ctype != 1) continue;
    bool special = false;
    const Value connected = f.Self(ConnectedRoomIndex);
    if (connected != -1)
      special = RoutineFrame::Member(
                    RoutineFrame::Member(RoutineFrame::Member(level, DungeonTemplate).Get(), Rooms).Get()[connected.Int()],
                    SpecialObj) == 5;
    // For a door to a room whose SpecialObj is 5 the two draws together give 0.2 + 0.8 * 0.75 =
    // 0.8.
    const bool place = f.Call(Prob, 0.2).Truthy() || (special && f.Call(Prob, 0.75).Truthy());
    if (!place) continue;
    const Value location = f.Self(Location);
    Value px = dx, py = dy;
    // Bottom and right curtains start one tile before the door's origin; pass 7 shifts curtains on
    // right walls the same way.
    if (location == Value("Bottom")) py = dy - Value(8);
    if (location == Value("Right")) px = dx - Value(8);
    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, Location) = location;
    RoutineFrame::Member(init, DoorInst) = f.Self(id).Get();
    // Has to happen before pass 4, which looks for oCurtain and closes the tiles it covers.
    f.Call(instance_create_layer, px, py, "ObjsDoors_Upper", asset::oCurtain, init);
  }

  // Pass 4: every tile's status from what stands in it and beyond it.
  const int32_t blockers[] = {oWallLight, asset::oCurtain, asset::oDoor};
  for (int32_t fl = 0; fl < 2; ++fl) {
    const Value M = fl == 0 ? RoutineFrame::Global(TMID_Floor_Lower).Get() : RoutineFrame::Global(TMID_Floor_Upper).Get();
    const Value walls = f.Self(WallData)[fl];
    const int32_t count = f.Call(array_length, walls).Int();
    for (int32_t i = 0; i < count; ++i) {
      const Value w = walls[i];
      const Value g = RoutineFrame::Member(w, gid);
      if (g != 32 && g != 29 && g != 30 && g != 31) continue;
      const Value wx = RoutineFrame::Member(w, x), wy = RoutineFrame::Member(w, y);
      const int32_t len = f.Call(array_length, RoutineFrame::Member(w, WallSegments).Get()).Int();
      for (int32_t t = 0; t < len; ++t) {
        const bool horizontal = g == 32 || g == 29;
        const Value px = wx + Value(8 * t), py = wy + Value(8 * t);
        Value l, tp, r, b;
        if (horizontal) {
          l = px, tp = wy, r = px + Value(7), b = wy + Value(24);
        } else {
          l = wx, tp = py, r = wx + Value(24), b = py + Value(7);
        }
        bool taken = false;
        for (int32_t object : blockers)
          if (f.Call(collision_rectangle, l, tp, r, b, object, false, true) != -4) {
            taken = true;
            break;
          }
        // Status 0 takes precedence: what lies beyond an occupied tile is not looked at.
        if (taken) {
          f.Call(Decor_Wall_SetSegmentStatus, w, t, 1, 0);
          continue;
        }
        // qx and qy name the first pixel beyond the wall, s1 to s4 a strip about one tile deep
        // there, and three the floor tile that earns status 3. For a top wall at y 64 the pixel is
        // at y 88 and the strip runs from 88 to 96.
        Value qx, qy, s1, s2, s3, s4, three;
        if (g == 32) {
          qx = px, qy = wy + Value(24), three = f.Call(GetTileID, 28, 0);
          s1 = px, s2 = wy + Value(24), s3 = px + Value(7), s4 = wy + Value(32);
        } else if (g == 29) {
          // three stays undefined for bottom walls, so they never get status 3.
          qx = px, qy = wy - Value(1);
          s1 = px, s2 = wy - Value(8), s3 = px + Value(7), s4 = wy - Value(1);
        } else if (g == 30) {
          qx = wx + Value(24), qy = py, three = f.Call(GetTileID, 27, 1);
          s1 = wx + Value(24), s2 = py, s3 = wx + Value(32), s4 = py + Value(7);
        } else {
          qx = wx - Value(1), qy = py, three = f.Call(GetTileID, 29, 1);
          s1 = wx - Value(8), s2 = py, s3 = wx - Value(1), s4 = py + Value(7);
        }
        const Value under = f.Call(tilemap_get_at_pixel, M, qx, qy);
        // Tested first, so a matching floor tile gives 3 even when a wall stands beyond it.
        if (!three.IsUndefined() && under == three) {
          f.Call(Decor_Wall_SetSegmentStatus, w, t, 1, 3);
        } else if (f.Call(collision_rectangle, s1, s2, s3, s4, asset::oWall, false, true) != -4 || under == 0) {
          // Either another wall follows directly or the floor tilemap is empty there, which reads
          // as 0.
          f.Call(Decor_Wall_SetSegmentStatus, w, t, 1, 2);
        }
      }
    }
  }
}

// Cracks, wall fillings and free-standing curtains, then the working arrays are let go.
void Decorate(ScriptFrame& f, const Value& roomIndex, const Value& room) {
  const Value level = RoutineFrame::Global(Level);
  const Value levelIndex = RoutineFrame::Member(level, Index);

  // Pass 5: cracks on both floors; they mark nothing.
  for (int32_t fl = 0; fl < 2; ++fl) {
    const Value D = fl == 0 ? RoutineFrame::Global(TMID_Decor_Lower).Get() : RoutineFrame::Global(TMID_Decor_Upper).Get();
    const Value walls = f.Self(WallData)[fl];
    const int32_t count = f.Call(array_length, walls).Int();
    for (int32_t i = 0; i < count; ++i) {
      const Value w = walls[i];
      const Value L = f.Call(array_length, RoutineFrame::Member(w, WallSegments).Get());
      // The cap is half the wall's tiles or Cracks_MaxAmount, whichever is less: L 10 with a
      // maximum of 8 gives n from 0 to 5. These are attempts, and a refused place is not drawn
      // again.
      const Value n = f.Call(irandom, f.Call(min, f.Call(floor, L / Value(2)), f.Call(Cracks_MaxAmount)));
      const Value g = RoutineFrame::Member(w, gid);
      for (int32_t k = 0; Value(k) < n; ++k) {
        // A crack is two tiles long, so L - 2 is the last start: with L 10, place 8 covers tiles 8
        // and 9.
        const Value p = f.Call(irandom, L - Value(2));
        const Value mirror = f.Call(FlipCoin_Bool);
        if (!f.Call(Decor_Wall_GetSegmentStatus, w, 5, p, 2).Truthy()) continue;
        const Value wx = RoutineFrame::Member(w, x), wy = RoutineFrame::Member(w, y);
        Value cx, cy;
        bool flip = false, rotate = false;
        // One picture serves all four sides through flip and rotate. On top and left walls it
        // moves one tile inward from the wall's origin; on bottom and right walls it starts at the
        // outer coordinate given by wx or wy.
        if (IsTop(g)) {
          cx = wx + Value(8) * p, cy = wy + Value(8);
        } else if (IsBottom(g)) {
          cx = wx + Value(8) * p, cy = wy, flip = true;
        } else if (IsLeft(g)) {
          cx = wx + Value(8), cy = wy + Value(8) * p, flip = true, rotate = true;
        } else {
          cx = wx, cy = wy + Value(8) * p, rotate = true;
        }
        // The row is the fifth of the level band, so a crack uses its last two: Index 3 gives rows
        // 20 and 21.
        f.Call(DrawTileBlock, D, cx, cy, 94, 8 + 6 * (levelIndex.Int() - 1), 2, 2, mirror, flip, rotate);
      }
    }
  }

  // Pass 6: the upper floor's murals, panels, fountains and wall lights.
  RoutineFrame::Global(RoomLightsOn) = 0;
  RoutineFrame::Global(RoomLightsOn_Max) =
      f.Call(min, Value(3) * RoutineFrame::Member(room, GridW).Get() * RoutineFrame::Member(room, GridH).Get(), 8);
  RoutineFrame::Global(ReplacedMuralWithLight) = false;
  const Value upper = f.Self(WallData)[1];
  const int32_t upperCount = f.Call(array_length, upper).Int();
  for (int32_t i = 0; i < upperCount; ++i) {
    const Value w = upper[i];
    const Value L = f.Call(array_length, RoutineFrame::Member(w, WallSegments).Get());
    const Value q = f.Call(floor, L / Value(4));
    const Value light = f.Call(GetPropertyValue, RoutineFrame::Member(w, properties).Get(), "Light");
    const Value doors = RoutineFrame::Member(w, Doors);
    const Value nd = f.Call(array_length, doors);
    const Value g = RoutineFrame::Member(w, gid);
    if (nd == 0) {
      // Fountains need at least 12 tiles; on a shorter wall their share of the draw goes to
      // murals.
      const Value x2 = q > 2 ? Value(2) : Value(0);
      Value kind;
      if (levelIndex == 4) {
        // choose gives each argument the same weight, so repeats set the odds: murals have two
        // chances in four here, or three on a short wall.
        kind = f.Call(choose, 0, 0, x2, 4);
      } else if (levelIndex == 12 && g == 32 && f.Call(floor, L / Value(2)) * Value(2) == L) {
        // The one branch that can draw panels, one chance in seven. The length must be even: 12
        // passes, 13 does not.
        kind = f.Call(choose, 0, x2, 1, 4, 4, 4);
      } else {
        kind = f.Call(choose, 0, x2, 4, 4, 4);
      }
      // A Light property on the wall overrules the draw, unless the challenge option is 3.
      if (light != -1 && RoutineFrame::Global(ChallengeOptions)[3].Get() != 3) kind = 4;
      if (kind == 0) {
        const Value variant = f.Call(FlipCoin_Bin);
        // Outside level 4 half the draws give 0 at once; with L 21 the other half gives 0 to 3.
        const Value count = levelIndex == 4 ? f.Call(floor, L / Value(5))
                                            : f.Call(choose, 0, f.Call(irandom, f.Call(floor, L / Value(7))));
        f.Call(Decor_Draw_FillWall, roomIndex, w, 0, count, variant);
      } else if (kind == 1) {
        const Value variant = f.Call(FlipCoin_Bin);
        const Value count = f.Call(irandom_range, 1, f.Call(floor, L / Value(11)));
        f.Call(Decor_Draw_FillWall, roomIndex, w, 1, count, variant);
      } else if (kind == 2) {
        f.Call(Decor_Draw_FillWall, roomIndex, w, 2, q, Value());
      } else if (kind == 4) {
        // One light for each full 22 tiles, so a shorter wall passes a count of 0. Variant 1 is
        // the value for which Decor_Draw does not need the 0.75 chance.
        f.Call(Decor_Draw_FillWall, roomIndex, w, 4, f.Call(floor, L / Value(22)), 1);
      }
    } else if (nd == 1 && L >= 18) {
      // A wall with a single door is filled outward from it in both directions; with more doors,
      // or under 18 tiles, it gets nothing in this pass. q is at least 4 here, so kind 2 is always
      // in the draw.
      const Value kind = q > 2 ? f.Call(choose, 0, 2) : Value(0);
      const Value variant = kind == 0 ? f.Call(FlipCoin_Bin) : Value(0);
      const Value gw = RoutineFrame::Global(DecorTileW)[kind.Int()];
      const Value door = doors[0];
      const Value doorPos = (g == 32 || g == 29)
                                ? (RoutineFrame::Member(door, x).Get() - RoutineFrame::Member(w, x).Get()) / Value(8)
                                : (RoutineFrame::Member(door, y).Get() - RoutineFrame::Member(w, y).Get()) / Value(8);
      f.Call(Decor_FillWallFromSegment, roomIndex, w, kind, doorPos + Value(6), 4, 1, variant);
      // gw is subtracted because a position names the first tile of a piece. With the door at tile
      // 9 and gw 4 this side starts at 3 and the piece covers 3 to 6, leaving 7 and 8 free; the
      // other side starts at 15.
      f.Call(Decor_FillWallFromSegment, roomIndex, w, kind, doorPos - gw - Value(2), 4, -1, variant);
    }
  }

  // Pass 7: curtains along upper walls, away from doors.
  const Value ctype = f.Call(LevelCurtainType, levelIndex);
  if (ctype == 1) {
    const int32_t refusers[] = {oPot, asset::oCrystalSwitch, oItem, asset::oCurtain, oWallLight};
    for (int32_t i = 0; i < upperCount; ++i) {
      const Value w = upper[i];
      const Value g = RoutineFrame::Member(w, gid);
      if (g == 29) continue;
      const Value L = f.Call(array_length, RoutineFrame::Member(w, WallSegments).Get());
      const Value cells = RoutineFrame::Member(room, GridW).Get() * RoutineFrame::Member(room, GridH).Get();
      // A room of one cell gets 0 to 6 attempts for each wall, a larger one 0 to 12.
      const Value n = f.Call(irandom, Value(6) * f.Call(min, cells, 2));
      for (int32_t k = 0; Value(k) < n; ++k) {
        Value inst = -4;
        const Value cx = RoutineFrame::Member(w, x), cy = RoutineFrame::Member(w, y);
        // A curtain takes four tiles, so L - 4 is the last start; on the shortest wall kept by
        // pass 2 that is 0.
        const Value p = f.Call(irandom, L - Value(4));
        Value px, py;
        // Stays null for gid numbers other than 32, 30 and 31, which then get no curtain.
        const char* loc = nullptr;
        if (g == 32) px = cx + Value(8) * p, py = cy, loc = "Top";
        if (g == 30) px = cx, py = cy + Value(8) * p, loc = "Left";
        if (g == 31) px = cx - Value(8), py = cy + Value(8) * p, loc = "Right";
        if (loc != nullptr && f.Call(Decor_Wall_GetSegmentStatus, w, 3, p, 4).Truthy()) {
          // Marked at once so that the next attempts see these tiles as occupied. The mark stays
          // even when the curtain is destroyed below.
          f.Call(Decor_Wall_SetSegmentStatus, w, p, 4, 0);
          Value init = RoutineFrame::NewStruct();
          RoutineFrame::Member(init, Location) = loc;
          RoutineFrame::Member(init, DoorInst) = -4;
          inst = f.Call(instance_create_layer, px, py, "ObjsDoors_Upper", asset::oCurtain, init);
        }
        if (inst == -4) continue;
        for (int32_t object : refusers) {
          bool hit = false;
          // instance_place uses the mask of the instance that calls it, so the curtain has to
          // exist first and the test has to run as the curtain. The caller itself is not reported,
          // so a hit on oCurtain is another curtain.
          for (With c(f, inst); c.Next();)
            hit = f.Call(instance_place, f.Self(x).Get(), f.Self(y).Get(), object) != -4;
          if (hit) {
            f.Call(instance_destroy, inst);
            inst = -4;
            break;
          }
        }
      }
    }
  }

  // Pass 8.
  f.Self(WallArray) = 0;
  f.Self(Walls) = 0;
  f.Self(WallData) = 0;
  f.Self(WallDataCount) = 0;
}

BW_SCRIPT(Dungeon_Draw_WallDecor) {
  const Value roomIndex = Arg(0);
  const Value levelIndex = Member(Global(Level), Index);
  // An early return here or below leaves the working arrays and the light counters as they were.
  if (levelIndex == 0 || levelIndex == 6 || levelIndex == 10 || levelIndex == 13) return;
  if (levelIndex == 5 && Call(TemplateCheck, roomIndex, 9, 2, "TMNT").Truthy()) return;
  if (levelIndex == 11 && Call(TemplateCheck, roomIndex, 9, 0, "Dozazid").Truthy()) return;
  const Value room = Member(Global(Level), Rooms)[roomIndex.Int()];
  // Has to run first: Decorate works from the wall records, door lists and tile statuses that this
  // leaves in the working arrays.
  BuildWalls(*this, room);
  Decorate(*this, roomIndex, room);
}

}  // namespace bw::game::wall_decoration
