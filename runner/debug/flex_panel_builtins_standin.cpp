// Stand-in until runner/debug builds the flex panels (see flex_panel_builtins_standin.h).
#include "runner/debug/flex_panel_builtins_standin.h"

void FlexPanelBuiltins_Register() {}
