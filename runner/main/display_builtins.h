#pragma once
// The display and window built-ins ("display_" and "window_"), registered with the graphics
// group.

void DisplayBuiltins_Register();
