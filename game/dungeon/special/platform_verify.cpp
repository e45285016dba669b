// PlatformVerify: a platform for an altar or a shop, from the candidate rectangles the room's
// section marks. A candidate is trimmed away from the doors beside and above it, must keep at
// least 64 pixels and lie on the asked side of the section boundary, in the unused zone when the
// room has one, and clear of taken space; the platform cut from it is an even number of tiles wide.

#include <algorithm>
#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::platform_verify {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Sections);
BW_VAR(Section_ID);
BW_VAR(Altars);
BW_VAR(AltarData);
BW_VAR(Location);
BW_VAR(rotation);
BW_VAR(width);
BW_VAR(height);
BW_VAR(w);
BW_VAR(h);
BW_VAR(StickL);
BW_VAR(StickR);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(irandom_range);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(TransformObj);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(InUnusedZone);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);

// (room, in section, unused zone, widest platform in tiles = 14)
BW_SCRIPT(PlatformVerify) {
  const Value room = Arg(0), unusedZone = Arg(2);
  const bool isInSection = Arg(1).Truthy();
  const double maxTiles = Arg(3, Value(14)).Real();
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  const Value sectionId = Member(r, Section_ID);
  const Value altars = Call(variable_struct_get, Member(Member(r, Template), Sections)[sectionId.Int()], "Altars");
  const int32_t n = Call(is_array, altars).Truthy() ? Call(array_length, altars).Int() : 0;
  if (n == 0) {
    Return(false);
    return;
  }
  const Value order = Call(ds_list_create_sequence_shuffled, 0, n - 1);
  const double roomX = Member(r, x).Get().Real(), roomY = Member(r, y).Get().Real();
  double X = 0, Y = 0, X2 = 0, Y2 = 0;
  bool stickL = true, stickR = true, inSec = false, accepted = false;
  for (int32_t i = 0; i < n && !accepted; ++i) {
    const Value a = altars[Call(ds_list_find_value, order, i).Int()];
    if (Member(a, rotation).Get() != 0) continue;
    const Value rect = Call(ds_list_create);
    Call(ds_list_add, rect, roomX + Member(a, x).Get().Real(), roomY + Member(a, y).Get().Real(), Member(a, width).Get(),
         Member(a, height).Get());
    Call(TransformObj, room, a, rect);
    X = Call(ds_list_find_value, rect, 0).Real();
    Y = Call(ds_list_find_value, rect, 1).Real();
    const double W = Call(ds_list_find_value, rect, 2).Real(), H = Call(ds_list_find_value, rect, 3).Real();
    Call(ds_list_destroy, rect);
    X2 = X + W - 1;
    Y2 = Y + H - 1;
    inSec = Call(InSectionArea, room, X, Y, sectionId, true).Truthy();
    if (inSec != isInSection) continue;
    if (Call(InUnusedZone, room, unusedZone, a) == 1) continue;
    stickL = stickR = true;

    const Value doors = Call(ds_list_create);
    auto sameSide = [&](const Value& d) {
      return Call(InSectionArea, room, Member(d, x), Member(d, y), sectionId, true).Truthy() == inSec;
    };
    Call(collision_rectangle_list, X - 24, Y, X2 + 24, Y2, asset::oDoor, false, true, doors, false);
    for (int32_t k = 0; k < Call(ds_list_size, doors).Int(); ++k) {
      const Value d = Call(ds_list_find_value, doors, k);
      if (!sameSide(d)) continue;
      const Value where = Member(d, Location);
      if (where == "Left") {
        X = Member(d, x).Get().Real() + 48;
        stickL = false;
      } else if (where == "Right") {
        X2 = Member(d, x).Get().Real() - 23;
        stickR = false;
      }
    }
    // Each top-door cut moves an edge past the door; a cut that would not narrow the candidate
    // (a door box reaching beyond its cut) ends the search, so the loop always ends.
    bool again = true;
    while (again && X <= X2) {
      Call(ds_list_clear, doors);
      Call(collision_rectangle_list, X, Y - 24, X2, Y2, asset::oDoor, false, true, doors, false);
      again = false;
      for (int32_t k = 0; k < Call(ds_list_size, doors).Int(); ++k) {
        const Value d = Call(ds_list_find_value, doors, k);
        if (!sameSide(d) || Member(d, Location).Get() != "Top") continue;
        const double dx = Member(d, x).Get().Real();
        const double mid = dx + 16, dl = std::fabs(mid - X), dr = std::fabs(mid - X2);
        bool cutLeft;
        if (std::fabs(dr - dl) <= 1) cutLeft = Call(FlipCoin_Bool).Truthy();
        else if (dl < dr) cutLeft = true;
        else if (dr < dl) cutLeft = false;
        else continue;
        const double oldX = X, oldX2 = X2;
        if (cutLeft) {
          X = dx + 32;
          stickL = false;
        } else {
          X2 = dx - 1;
          stickR = false;
        }
        again = X > oldX || X2 < oldX2;
        break;
      }
    }
    Call(ds_list_destroy, doors);
    if (X2 - X + 1 < 64) continue;
    if (Call(UsedSpaceConflict, room, X - 16, Y, X2 + 16, Y2 + 16, 0, inSec).Truthy()) continue;
    accepted = true;
  }
  if (!accepted) {
    Call(ds_list_destroy, order);
    Return(false);
    return;
  }
  const double W = std::floor((X2 - X + 1) / 16) * 16;
  const double tiles = W / 8;
  const double len = std::min(maxTiles, Call(irandom_range, 4, std::trunc(tiles / 2)).Real() * 2);
  const double newW = len * 8;
  double px;
  if (stickL && !stickR) px = X;
  else if (stickR && !stickL) px = X2 - newW + 1;
  else px = X + (W - newW) / 2;
  Value platform = NewStruct();
  Member(platform, x) = px;
  Member(platform, y) = Y;
  Member(platform, w) = newW;
  Member(platform, h) = Y2 - Y + 1;
  Member(platform, StickL) = stickL;
  Member(platform, StickR) = stickR;
  Global(AltarData) = platform;
  Call(AddUsedSpace, room, px - 16, Y, px + newW - 1 + 16, Y2 + 16, 0, inSec);
  Call(ds_list_destroy, order);
  Return(true);
}

}  // namespace bw::game::platform_verify
