// Stand-in until runner/input builds the input devices (see input_devices_standin.h).
#include "runner/input/input_devices_standin.h"

void Gestures_Free() {}
void OS_Init() {}
void OS_Shutdown() {}
void IO_Init() {}
void IO_EndRun() {}
