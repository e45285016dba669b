#pragma once
// A voice: the record that plays one sound instance on one AL source.
#include <cstdint>

class AudioEmitter;

struct AudioNoise {
  int32_t source_index = -1;  // index into the library's source-id table, -1 for none
  int32_t source_id = 0;      // the AL source it owns
  bool active = false;
  bool stopping = false;
  AudioEmitter* emitter = nullptr;
};
