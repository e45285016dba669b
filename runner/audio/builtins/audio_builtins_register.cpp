// The "Sound.." group's registrar: the audio families in their fixed order.
#include "runner/audio/builtins/audio_builtins.h"

void bw::Audio_SoundBuiltinsRegister() {
  Audio_GroupBuiltinsRegister();
  Audio_SoundPlayBuiltinsRegister();
  Audio_BusBuiltinsRegister();
  Audio_BufferSoundBuiltinsRegister();
  Audio_EngineBuiltinsRegister();
}
