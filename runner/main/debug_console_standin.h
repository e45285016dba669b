#pragma once
// Stand-in until runner/main builds the debug console: its lines go to standard error.

void DebugConsole_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
