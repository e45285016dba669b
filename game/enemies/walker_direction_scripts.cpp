// How the rat, rope, skeleton, buzz, eyegore, gibdo and goriya turn: the new direction, the sprite
// for it, the velocity at the kind's speed and, for some, the alarm of the next turn.

#include "game/core/routine.h"

namespace bw::game::walker_direction_scripts {

BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(DirTime);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(irandom_range);

namespace {
enum class TurnAlarm { None, Random0, DirTime0, Random3 };

void Turn(ScriptFrame& f, VariableName& speed, TurnAlarm turnAlarm, bool head = false) {
  f.Self(Dir) = f.Arg(0);
  if (head) f.Self(HeadDir) = f.Self(Dir).Get();
  f.Call(Enemy_UpdateSprite, f.Self(State).Get());
  f.Call(Enemy_UpdateV, f.Self(speed).Get());
  if (turnAlarm == TurnAlarm::Random0) f.Self(alarm)[0] = f.Call(irandom_range, 30, 120);
  else if (turnAlarm == TurnAlarm::DirTime0) f.Self(alarm)[0] = f.Self(DirTime).Get();
  else if (turnAlarm == TurnAlarm::Random3) f.Self(alarm)[3] = f.Call(irandom_range, 30, 120);
}
}  // namespace

BW_SCRIPT(Rat_UpdateDir) { Turn(*this, WalkSpeed, TurnAlarm::Random0); }
BW_SCRIPT(Rope_UpdateDir) { Turn(*this, Self(State) == 3 ? WalkSpeed : RunSpeed, TurnAlarm::Random0); }
BW_SCRIPT(Skeleton_UpdateDir) { Turn(*this, WalkSpeed, TurnAlarm::None, true); }
BW_SCRIPT(Buzz_UpdateDir) { Turn(*this, Speed, TurnAlarm::None); }
BW_SCRIPT(Eyegore_UpdateDir) { Turn(*this, WalkSpeed, TurnAlarm::DirTime0); }
BW_SCRIPT(Gibdo_UpdateDir) { Turn(*this, WalkSpeed, TurnAlarm::None); }
BW_SCRIPT(Goriya_UpdateDir) { Turn(*this, Speed, TurnAlarm::Random3); }

}  // namespace bw::game::walker_direction_scripts
