#pragma once
// The pointer device, virtual key and input playback built-ins.

void DeviceMouseBuiltins_Register();
