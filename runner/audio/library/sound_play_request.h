#pragma once
// The engine's description of one play, handed to the library's play entry point.
#include <cstdint>

// Units: gain linear, offset in seconds (-1: the sound's own start position), pitch a factor,
// position and falloff distances in game units. A higher priority wins a voice when all are
// taken.
struct SoundPlayRequest {
  SoundPlayRequest();  // the defaults below
  int32_t kind = 0;  // 0 plain, 1 at a position, 2 on an emitter
  // A sound asset id (any id range); -1 names none and the play is refused.
  int32_t sound = -1;
  double priority = 0;
  bool loop = false;
  double gain = 1.0;
  double offset = -1.0;
  double pitch = 1.0;
  uint32_t listener_mask = 1;
  // Kind 1 only.
  float x = 0, y = 0, z = 0;
  float falloff_reference = 0;
  float falloff_maximum = 0;
  float falloff_factor = 1.0f;
  // Kind 2 only: the emitter's index.
  int32_t emitter = -1;
};

class VxObjectBase;
namespace bw {
// A request from a script struct's keys ("sound", "priority", "loop", "gain", "offset", "pitch",
// "emitter" or else "position", "listener_mask"), starting from the defaults.
SoundPlayRequest SoundPlayRequest_FromStruct(VxObjectBase* object);
}  // namespace bw
