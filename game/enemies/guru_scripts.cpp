// The guru bar's two scripts: the guru type of the current level (which sets the bar's speed and
// the gurus' strength and colour), and the placing of the bar's gurus along its row every step,
// each handed the bar's state and carrying its light with it.

#include "game/core/routine.h"

namespace bw::game::guru_scripts {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(GuruCount);
BW_VAR(GuruInst);
BW_VAR(CenterX);
BW_VAR(CenterY);
BW_VAR(BlockSeperation);
BW_VAR(SeperationDist);
BW_VAR(Angle);
BW_VAR(State);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(instance_exists);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(choose);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);

namespace {
constexpr int kRotating = 3;
}  // namespace

BW_SCRIPT(Gurus_GetType) {
  const Value level = Member(Global(Level).Get(), Index);
  if (level == 9) return Return(1);
  if (level == 11 || level == 12) return Return(2);
  Return(0);
}

BW_SCRIPT(Gurus_Update) {
  const int count = Self(GuruCount).Int();
  const Value gurus = Self(GuruInst);
  const Value state = Self(State), angle = Self(Angle), room = Self(RoomIndex);
  const Value cx = Self(CenterX), cy = Self(CenterY);
  const Value first = Self(BlockSeperation), apart = Self(SeperationDist);
  for (int i = 0; i < count; ++i) {
    const Value g = gurus[i];
    if (!Call(instance_exists, g).Truthy()) continue;
    const Value d = first + apart * Value(i);
    Member(g, State) = state;
    Member(g, x) = cx + Call(lengthdir_x, d, angle);
    Member(g, y_base) = cy + Call(lengthdir_y, d, angle);
    Member(g, y) = Member(g, y_base).Get();
    const Value light = Member(g, LightIndex);
    Call(Lighting_UpdateLight_Visible, room, light, state == kRotating);
    Call(Lighting_UpdateLight_Pos, room, light, Member(g, x).Get(), Member(g, y).Get());
    Call(Lighting_UpdateLight_Radius, room, light,
         Call(choose, 0.5, 0.51, 0.52, 0.53, 0.54, 0.55, 0.56, 0.57, 0.58));
  }
}

}  // namespace bw::game::guru_scripts
