#pragma once
// Stand-in until runner/input builds the gesture recognisers and the operating-system functions:
// no recognisers or system handles exist yet.

void Gestures_Free();
void OS_Init();
void OS_Shutdown();
