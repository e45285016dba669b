#pragma once
// The miscellaneous group of built-ins: the flex panels first, then events, native-library calls
// (only while they are not restricted), window handles, debug output, the GIF recorder, alarms,
// variable and struct access, cloning, the collector, the clipboard, dates, game speed and the
// extension queries, each with its registered argument count. The order fixes their indices.

namespace bw {
void MiscFunctions_Register();

// Whether native-library calls are restricted: bit 0x1000 of the header's info flags, or "-steam".
bool Builtins_NativeCallsRestricted();
}  // namespace bw
