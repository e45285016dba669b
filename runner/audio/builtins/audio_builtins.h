#pragma once
// The audio built-ins, registered in the "Sound.." group: the families in their fixed order,
// each registering its built-ins in its own table's order.

namespace bw {
void Audio_SoundBuiltinsRegister();
void Audio_GroupBuiltinsRegister();
void Audio_SoundPlayBuiltinsRegister();
void Audio_BusBuiltinsRegister();
void Audio_BufferSoundBuiltinsRegister();
void Audio_EngineBuiltinsRegister();
}  // namespace bw
