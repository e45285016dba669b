// Stand-in until runner/input builds the gesture recognisers (see input_devices_standin.h).
#include "runner/input/input_devices_standin.h"

void Gestures_Free() {}
