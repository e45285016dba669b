#pragma once
// Stand-in until runner/input builds the input devices, the gesture recognisers and the
// operating-system functions: no recognisers or system handles exist yet.

void Gestures_Free();
void OS_Init();
void OS_Shutdown();
void IO_Init();    // input devices; opens the "-record" or "-playback" file
void IO_EndRun();  // closes the input recording and playback file
