#pragma once
// The pointer device, virtual key and input playback built-ins.

namespace bw {
void Input_DeviceMouseBuiltinsRegister();
}  // namespace bw
