#pragma once
// The interaction group: dialogs, high scores, keyboard and mouse built-ins, in one fixed order.

void InteractionBuiltins_Register();
