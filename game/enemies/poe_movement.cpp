// The Poe's drift along a closed curve: the velocity of the curve's current point (a horizontal
// and a vertical wave whose frequencies come from the room's size), the phase moved on, and the
// facing, or with its directional sprite the frame of its heading, one per 30 degrees.

#include <cmath>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::poe_movement {

BW_VAR(T);
BW_VAR(TInc);
BW_VAR(TDir);
BW_VAR(RoomFactorW);
BW_VAR(RoomFactorH);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(point_direction);

namespace {
constexpr int sprPoeHeading = 165;
}  // namespace

BW_SCRIPT(Poe_Update) {
  const double t = Self(T).Real();
  Self(vx) = std::cos(2 * t / Self(RoomFactorW).Real()) * 1.3 * Self(TDir).Real();
  Self(vy) = 1.6 * std::sin(3 * t / Self(RoomFactorH).Real());
  Self(T) = Self(T) + Self(TInc);
  if (Self(sprite_index) == Value::Asset(ASSET_SPRITE, sprPoeHeading)) {
    const double d = std::fmod(Call(point_direction, 0, 0, Self(vx).Get(), Self(vy).Get()).Real(), 360.0);
    Self(image_index) = std::floor(d / 30);
    Self(Dir) = 1;
  } else {
    Self(Dir) = Self(vx) < 0 ? -1 : 1;
  }
}

}  // namespace bw::game::poe_movement
