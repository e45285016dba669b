// The "Sound.." group's registrar: the audio families in their fixed order.
#include "runner/audio/builtins/audio_builtins.h"

void bw::SoundBuiltins_Register() {
  AudioGroupBuiltins_Register();
  SoundPlayBuiltins_Register();
  AudioBusBuiltins_Register();
  BufferSoundBuiltins_Register();
  AudioEngineBuiltins_Register();
}
