#pragma once
// The native debugger the process may run under (a tracer attached to it).

// Whether a tracer is attached to the process now.
bool NativeDebugger_Attached();

// Stops in the attached debugger with a breakpoint trap. Without one nothing happens: an
// untraced trap would end the process, and the game should go on to its error dialog instead.
void NativeDebugger_Break();
