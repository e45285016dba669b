// Stand-in until runner/input builds the gesture recognisers and the operating-system functions
// (see input_devices_standin.h).
#include "runner/input/input_devices_standin.h"

void Gestures_Free() {}
void OS_Init() {}
void OS_Shutdown() {}
