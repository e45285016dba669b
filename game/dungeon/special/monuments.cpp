// Monuments: 32 x 32 blocks of wall tiles at the spots the room template marks,
// each with the decoration of its style, two invisible walls and its used
// space. The cell below one monument may hide what the caller asks for (the
// special item, a crystal, a warp, the star or loot), or, by chance, two pots.

#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_monuments {

// SpawnMonuments walks the marked spots in shuffled order until it reaches a target count or runs
// out. Each spot goes through the rejection tests first, and only then are tiles, walls and
// contents made, so a skipped spot leaves nothing behind. Two decisions link the steps: freeBelow
// governs both the size of the reserved space and whether anything is put below, and specialPlaced
// lets the requested contents be handed out once per call. Global flags tell the caller what was
// hidden.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(CatacombGrave);
BW_VAR(Section_ID);
BW_VAR(SpecialObject);
BW_VAR(SizeIndex);
BW_VAR(LowerDoors);
BW_VAR(TemplateClass);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(SpawnedMonumentSpecialObj);
BW_VAR(SpawnedStarInst);
BW_VAR(SpawnedCarpetStyle);
BW_VAR(TMID_StairMonuments);
BW_VAR(TMID_StairMonumentsDecor);
BW_VAR(BlockProjectiles);
BW_VAR(From);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(Prob);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(point_distance);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(CornersOnCarpet);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(Decor_Monuments_AllowedStyle);
BW_FUNCTION(Decor_MonumentItems);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(Pot_Create);
BW_FUNCTION(Crystal_Create);
BW_FUNCTION(Warp_Create);
BW_FUNCTION(SpawnTreasureRow);

namespace {
constexpr int32_t oDoor = 65;
constexpr int32_t oWall = 337;
constexpr int32_t oItem_Star = 206;
constexpr int32_t kSpecialItem = 20;
constexpr int32_t kCrystal = 11;
constexpr int32_t kWarp = 47;
constexpr int32_t kStar = 42;
}  // namespace

// (RoomIndex, InSection, UnusedZone, Contents = -1, ForcePots = false): whether
// a monument was placed.
BW_SCRIPT(SpawnMonuments) {
  const Value roomIndex = Arg(0), inSection = Arg(1);
  const Value contents = Arg(3).IsUndefined() ? Value(-1) : Arg(3);
  const bool forcePots = Arg(4).IsUndefined() ? false : Arg(4).Truthy();
  const Value level = Global(Level);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  const Value levelIndex = Member(level, Index);

  // This return and the one for an empty spot list come before the shuffle and the rolls, so a
  // room refused here uses up no random numbers.
  if (Member(room, SpecialObject).Get() == 10 && Member(room, SizeIndex).Get() == 0 &&
      Member(room, LowerDoors).Get().Truthy()) {
    Return(false);
    return;
  }
  const Value spots = section_spots::SectionSpots(*this, room, "Monuments");
  const int32_t spotCount = section_spots::SpotCount(*this, spots);
  if (spotCount == 0) {
    Return(false);
    return;
  }
  const Value order = Call(ds_list_create_sequence_shuffled, 0, spotCount - 1);
  // The entrance of level 1 skips the pot roll and has a fixed target, yet forcePots still applies
  // there.
  const bool first = levelIndex == 1 && roomIndex == Member(level, RoomIndex_Entrance).Get();
  bool placePots = first ? false : Call(Prob, 0.33).Truthy();
  placePots = placePots || forcePots;
  bool specialPlaced = false;
  int32_t target;
  if (first) {
    target = spotCount < 4 ? spotCount : 4;
  } else {
    // The lower bound is the room's grid area, capped at the number of spots: a 1 x 2 room with 5
    // spots aims for 2 to 5, a 3 x 3 room for exactly 5. The target is a ceiling, as spots may
    // still be rejected.
    const int32_t area = (Member(room, GridW).Get() * Member(room, GridH).Get()).Int();
    target = Call(irandom_range, area < spotCount ? area : spotCount, spotCount).Int();
  }
  int32_t placed = 0;
  std::vector<Value> placedX, placedY;
  const Value sectionId = Member(room, Section_ID);
  // Each level has its own band of six tile rows: level 1 starts at row 4, level 2 at 10, level 3
  // at 16.
  const Value rowBand = Value(4) + (levelIndex - Value(1)) * Value(6);

  auto hits = [&](const Value &x1, const Value &y1, const Value &x2, const Value &y2, int32_t object) {
    return Call(collision_rectangle, x1, y1, x2, y2, object, false, true) != noone;
  };

  for (int32_t i = 0; i < spotCount; ++i) {
    const Value spot = spots[Call(ds_list_find_value, order, i).Int()];
    const Value mx = Member(room, x).Get() + Member(spot, x).Get();
    const Value my = Member(room, y).Get() + Member(spot, y).Get();
    const Value mx2 = mx + Value(31), my2 = my + Value(31);
    const Value floorLevel = Call(GetFloorLevelID, mx, my);
    const Value floorName = Call(GetFloorLevelString, floorLevel);
    const Value floorTM = Call(GetFloorLevelTMID, "Tiles_Floor", mx, my);
    Value wallTM, decorTM;
    if (Member(room, TemplateClass).Get() == 2 && floorLevel == 1) {
      wallTM = Global(TMID_StairMonuments);
      decorTM = Global(TMID_StairMonumentsDecor);
    } else {
      wallTM = Call(GetFloorLevelTMID, "Tiles_Walls", mx, my);
      decorTM = Call(GetFloorLevelTMID, "Tiles_Decor", mx, my);
    }

    // With carpet style 1 a single corner on the carpet is accepted; two or more reject the spot.
    if (Global(SpawnedCarpetStyle).Get() == 1 && Call(CornersOnCarpet, floorTM, mx, my, mx2, my2) > Value(1)) continue;
    // The strips reach 24 pixels out from the four sides but leave out the diagonal corners. A
    // door diagonally below is handled by freeBelow instead.
    if (hits(mx, my - Value(24), mx2, my, oDoor) || hits(mx, my2 + Value(1), mx2, my2 + Value(24), oDoor) ||
        hits(mx - Value(24), my, mx, my2, oDoor) || hits(mx2 + Value(1), my, mx2 + Value(24), my2, oDoor))
      continue;
    const Value inSect = Call(InSectionArea, roomIndex, mx, my, sectionId, true);

    // A blocked cell below does not reject the spot. The monument is still built, but with nothing
    // under it and with the smaller reserved space.
    bool freeBelow = true;
    if (hits(mx, my2 + Value(1), mx2, my2 + Value(32), oWall)) freeBelow = false;
    if (hits(mx - Value(24), my2 + Value(1), mx - Value(1), my2 + Value(24), oDoor)) freeBelow = false;
    if (hits(mx2 + Value(1), my2 + Value(1), mx2 + Value(24), my2 + Value(24), oDoor)) freeBelow = false;

    // Distances run from centre to centre and the comparison is strict, so monuments exactly 128
    // apart are both allowed.
    bool tooClose = false;
    for (size_t j = 0; j < placedX.size() && !tooClose; ++j)
      tooClose = Call(point_distance, mx + Value(16), my + Value(16), placedX[j] + Value(16), placedY[j] + Value(16)) <
                 Value(128);
    if (tooClose) continue;

    // The space grows only if something may go below: a monument at (100, 712) reserves (84, 696)
    // to (147, 775) instead of (100, 712) to (131, 743). This condition must stay in step with the
    // branches that fill the cell, or objects could stand outside the recorded space.
    Value rx1 = mx, ry1 = my, rx2 = mx2, ry2 = my2;
    if (freeBelow && (placePots || (contents != -1 && !specialPlaced))) {
      rx1 = mx - Value(16);
      ry1 = my - Value(16);
      rx2 = mx2 + Value(16);
      ry2 = my2 + Value(32);
    }
    if (Call(UsedSpaceConflict, roomIndex, rx1, ry1, rx2, ry2, 0, inSect).Truthy()) continue;

    Value style = Call(Decor_Monuments_AllowedStyle, mx, my, Value());
    // The swap to style 3 also rules out graveVariant, which needs style 2. It does not apply to
    // the special item.
    if (levelIndex == 4 && style == 2 && !Member(level, CatacombGrave).Get().Truthy() && contents != -1 &&
        contents != kSpecialItem && !specialPlaced)
      style = 3;
    const Value flip = Call(FlipCoin_Bool);
    // Styles lie four columns apart, so style 3 starts at column 128. The same flip goes to the
    // decoration call below, which keeps both mirrored alike.
    Call(DrawTileBlock, wallTM, mx, my, Value(116) + style * Value(4), rowBand, 4, 4, flip, Value(), Value());

    Value variant = 0;
    if (levelIndex == 4 && style == 1 && Call(Prob, 0.3).Truthy())
      Call(instance_create_layer, mx + Value(16), my + Value(13), Value("ObjsFloor_") + floorName,
           asset::oMonumentOrnament);
    else
      variant = Call(Decor_MonumentItems, decorTM, mx, my, style, flip);
    const bool graveVariant = levelIndex == 4 && style == 2 && variant == 1;

    const Value objs = Value("Objs_") + floorName;
    // The upper wall covers the first 24 pixels and stops projectiles; the lower one covers the
    // last 8 and lets them pass.
    const Value upper = Call(WallObj_Create, objs, mx, my, 4, 3, Value(), Value(), Value());
    Member(upper, BlockProjectiles) = true;
    const Value lower = Call(WallObj_Create, objs, mx, my + Value(24), 4, 1, Value(), Value(), Value());
    Member(lower, BlockProjectiles) = false;
    placedX.push_back(mx);
    placedY.push_back(my);

    if (freeBelow) {
      // Requested contents take precedence over pots. While they are still waiting, a monument
      // that cannot take them gets no pots either; once they are placed, later monuments may have
      // pots.
      if (contents != -1 && !specialPlaced) {
        // On a section mismatch, or when the special item's coin fails, specialPlaced stays false
        // and the next monument tries again.
        if (inSection == inSect) {
          const Value tx = mx, ty = my2 + Value(1);
          if (contents == kSpecialItem) {
            // Only a monument that really holds the special item may say so:
            // the pass takes the flag as the item placed and looks for no other
            // container.
            if (Call(FlipCoin_Bool).Truthy() || graveVariant) {
              Global(SpawnedMonumentSpecialObj) = true;
              specialPlaced = true;
              const Value ic = Call(Probs_RandomItemClass, 0);
              // The two pots get the special item and the drawn class in random order: with class
              // 7, a = 20 gives b = 7, and a = 7 gives b = 20.
              const Value a = Call(choose, kSpecialItem, ic);
              const Value b = a == kSpecialItem ? ic : Value(kSpecialItem);
              Call(Pot_Create, roomIndex, tx, ty, a, inSection);
              Call(Pot_Create, roomIndex, tx + Value(16), ty, b, inSection);
            }
          } else {
            Global(SpawnedMonumentSpecialObj) = true;
            specialPlaced = true;
            if (contents == kCrystal) {
              Call(Crystal_Create, roomIndex, tx + Value(8), ty);
            } else if (contents == kWarp) {
              Call(Warp_Create, roomIndex, tx + Value(8), ty, floorLevel);
            } else if (contents == kStar) {
              Value vars = NewStruct();
              Member(vars, From) = 23;
              Global(SpawnedStarInst) =
                  Call(instance_create_layer, mx + Value(16), my + Value(48), objs, oItem_Star, vars);
            } else if (levelIndex >= 4 && !graveVariant && levelIndex != 6 && levelIndex != 10 &&
                       Call(Prob, 0.15).Truthy()) {
              // Prob is rolled last, only from level 4 on, outside levels 6 and 10 and without
              // graveVariant. The figure takes the place of the treasure, and the flags set above
              // already count the contents as placed.
              Call(instance_create_layer, tx + Value(16), ty + Value(16), Value("ObjsDoors_") + floorName,
                   asset::oDeadGuy);
            } else {
              // A single piece is centred by the shift of 8, while two start at the monument's
              // left edge: x 108 or 100 for a monument at x 100.
              const Value n = Call(choose, 1, 2);
              Call(SpawnTreasureRow, roomIndex, n == 1 ? tx + Value(8) : tx, ty, inSection, contents, n);
            }
          }
        }
      } else if (placePots) {
        // Both positions are filled either way; the roll only decides which pot is created first
        // and so gets the first drawn class.
        const bool left = Call(Prob, 0.5).Truthy();
        const Value p1 = left ? mx : mx + Value(16), p2 = left ? mx + Value(16) : mx;
        const Value py = my2 + Value(1);
        Call(Pot_Create, roomIndex, p1, py, Call(Probs_RandomItemClass_Pot, false, Value()), inSection);
        Call(Pot_Create, roomIndex, p2, py, Call(Probs_RandomItemClass_Pot, false, Value()), inSection);
      }
    }
    // Record the same rectangle and inSect that the conflict test used, so that later spots are
    // checked against what was really reserved.
    Call(AddUsedSpace, roomIndex, rx1, ry1, rx2, ry2, 0, inSect, Value());
    if (++placed >= target) break;
  }
  Call(ds_list_destroy, order);
  Return(placed > 0);
}

}  // namespace bw::game::special_monuments
