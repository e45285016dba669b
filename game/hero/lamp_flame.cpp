// The flare a wall torch shows as it catches fire: the ignition sound, then one run of its
// animation. The torch keeps the light; the lamp waits for the flare to end before lighting
// another torch.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::lamp_flame {

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_destroy);

constexpr int32_t kIgnitionSound = 115;

BW_OBJECT_EVENT(oLampFlame, Create, 0) { Call(audio_play_sound, Value::Asset(ASSET_SOUND, kIgnitionSound), 1, false); }

BW_OBJECT_EVENT(oLampFlame, Other, 7) { Call(instance_destroy); }

}  // namespace bw::game::lamp_flame
