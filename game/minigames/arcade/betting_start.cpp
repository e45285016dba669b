// The betting cabinets' (slot machine, video poker) keys while they wait for a bet: "item" raises
// the stake of 1 to 5 coins, "sword" starts a play when the hero can pay it. The cabinet takes
// the coins itself when the play starts.

#include "game/core/routine.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"
#include "runner/main/asset_ids.h"

namespace bw::game::betting_start {

BW_VAR(Bet);
BW_VAR(State);

BW_FUNCTION(input_check_pressed);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);

constexpr int kStakeSound = 127;
constexpr int kRefusedSound = 94;
constexpr int kStakes = 5;

BW_SCRIPT(Arcade_Slot_KeyCheck_Start) {
  if (Call(input_check_pressed, "item", Value(), Value()).Truthy()) {
    Self(Bet) = (Self(Bet) + Value(1)) % Value(kStakes);
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, kStakeSound), 1, false);
  }
  if (Call(input_check_pressed, "sword", Value(), Value()).Truthy()) {
    if (arcade::Coins(*this) < Self(Bet) + Value(1)) {
      Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kRefusedSound));
    } else {
      Self(State) = arcade::kStart;
    }
  }
}

}  // namespace bw::game::betting_start
