// The two storeys of a dungeon room: 1 "Upper", 0 "Lower". A position is on the upper floor
// exactly when the upper floor's tilemap holds a non-zero word there (outside the map reads -1,
// so it counts as upper). Per-floor layers are named prefix + "_" + the floor's name.

#include "game/core/routine.h"

namespace bw::game::floor_levels {

BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(layer_tilemap_get_id);
BW_FUNCTION(GetFloorLevelString);
BW_VAR(TMID_Floor_Upper);

// The forms are chosen by how many arguments were passed, not by their values.
BW_SCRIPT(GetFloorLevelString) {
  if (ArgCount() == 1) return Return(Arg(0) != 0 ? "Upper" : "Lower");
  if (ArgCount() == 2) {
    const Value t = Call(tilemap_get_at_pixel, Global(TMID_Floor_Upper), Arg(0), Arg(1));
    return Return(t != 0 ? "Upper" : "Lower");
  }
}

BW_SCRIPT(GetFloorLevelID) {
  if (ArgCount() == 1) return Return(Arg(0) == Value("Upper") ? 1 : 0);
  if (ArgCount() == 2) {
    const Value t = Call(tilemap_get_at_pixel, Global(TMID_Floor_Upper), Arg(0), Arg(1));
    return Return(t != 0 ? 1 : 0);
  }
}

BW_SCRIPT(GetFloorLevelTMID) {
  const Value name = Arg(0) + Value("_") + Call(GetFloorLevelString, Arg(1), Arg(2));
  Return(Call(layer_tilemap_get_id, Call(layer_get_id, name)));
}

}  // namespace bw::game::floor_levels
