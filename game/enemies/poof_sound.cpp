// The sound of a puff of smoke: three sounds started together so they are heard as one. Each is
// restarted rather than layered, so a quick series of poofs never stacks copies of one sound.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::poof_sound {

BW_FUNCTION(audio_play_sound_stopall);

namespace {
constexpr int kPoofSounds[] = {55, 135, 65};
}  // namespace

BW_SCRIPT(PoofSound) {
  for (const int sound : kPoofSounds) Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sound));
}

}  // namespace bw::game::poof_sound
