// A curtain is revealed once; its own step then shows the opening and unseals the door it hides.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::curtains {

BW_VAR(Revealed);
BW_VAR(DoorInst);

BW_FUNCTION(audio_play_sound_stopall);

constexpr int32_t kCurtainSound = 87;
constexpr int32_t kSecretSound = 146;

BW_SCRIPT(Curtain_Reveal) {
  const Value curtain = Arg(0);
  if (Member(curtain, Revealed).Truthy()) return;
  Member(curtain, Revealed) = true;
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kCurtainSound));
  if (Member(curtain, DoorInst) != -4) Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kSecretSound));
}

}  // namespace bw::game::curtains
