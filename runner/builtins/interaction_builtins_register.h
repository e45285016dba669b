#pragma once
// The interaction group: dialogs, high scores, keyboard and mouse built-ins, in one fixed order.

namespace bw {
void Builtins_InteractionBuiltinsRegister();
}  // namespace bw
