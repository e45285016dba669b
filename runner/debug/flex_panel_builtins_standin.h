#pragma once
// Stand-in until runner/debug builds the flex panels: their built-in family, which opens the
// miscellaneous group, registers nothing yet.

void FlexPanelBuiltins_Register();
