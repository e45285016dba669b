// The play-time clock: how long a game has been played, without its pauses, carried across a
// saved game. Times are microseconds of get_timer.

#include <cmath>
#include <string>

#include "game/core/routine.h"

namespace bw::game::play_time {

BW_FUNCTION(get_timer);
BW_FUNCTION(ScoreText);
BW_FUNCTION(string);

// The value and the function share the name "Time_PlayingStart": the value is the clock's start.
BW_VAR_AS(Time_PlayingStart_var, "Time_PlayingStart");
BW_VAR(Time_PausedStart);
BW_VAR(Time_PausedTotal);
BW_VAR(Time_PlayingTotalEnd);
BW_VAR(Time_PlayingTotalSaved);

BW_GLOBAL_SCRIPT(__Time) {
  Global(Time_PlayingStart_var) = 0;
  Global(Time_PausedStart) = -1;
  Global(Time_PausedTotal) = 0;
  Global(Time_PlayingTotalEnd) = 0;
  Global(Time_PlayingTotalSaved) = 0;
}

BW_SCRIPT(Time_PlayingStart) {
  Global(Time_PlayingTotalEnd) = 0;
  Global(Time_PlayingTotalSaved) = 0;
  Global(Time_PausedTotal) = 0;
  Global(Time_PlayingStart_var) = Call(get_timer);
}

BW_SCRIPT(Time_PlayingTotal) {
  Return(Call(get_timer) - Global(Time_PlayingStart_var) - Global(Time_PausedTotal) + Global(Time_PlayingTotalSaved));
}

BW_SCRIPT(Time_PauseStart) { Global(Time_PausedStart) = Call(get_timer); }

BW_SCRIPT(Time_PauseEnd) {
  if (Global(Time_PausedStart).Get() != Value(-1)) {
    Global(Time_PausedTotal) += Call(get_timer) - Global(Time_PausedStart);
    Global(Time_PausedStart) = -1;
  }
}

BW_SCRIPT(Time_Str) {
  const double t = Arg(0).Real() / 1000000.0;
  const double hundredths = std::floor((t - std::floor(t)) * 100);
  const double seconds = std::floor(std::fmod(t, 60));
  const double minutes = std::fmod(std::floor(t / 60), 60);
  const double hours = std::floor(t / 3600);
  const bool showHours = hours > 0;
  const bool showMinutes = minutes > 0 || showHours;
  Value text = "";
  if (showHours) text = text + Call(string, hours) + Value(":");
  if (showMinutes) text = text + (showHours ? Call(ScoreText, minutes, 2) : Call(string, minutes)) + Value(":");
  text = text + (showMinutes ? Call(ScoreText, seconds, 2) : Call(string, seconds));
  text = text + Value(".") + Call(ScoreText, hundredths, 2);
  Return(text);
}

}  // namespace bw::game::play_time
