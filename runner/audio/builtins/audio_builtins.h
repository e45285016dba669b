#pragma once
// The audio built-ins, registered in the "Sound.." group: the families in their fixed order,
// each registering its built-ins in its own table's order.

namespace bw {
void SoundBuiltins_Register();
void AudioGroupBuiltins_Register();
void SoundPlayBuiltins_Register();
void AudioBusBuiltins_Register();
void BufferSoundBuiltins_Register();
void AudioEngineBuiltins_Register();
}  // namespace bw
