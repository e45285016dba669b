#pragma once
// The flex panel built-ins: nodes, the tree, names and user data, style getters and setters,
// layout and its results. Their registrar opens the miscellaneous group.

namespace bw {
void Debug_FlexPanelBuiltinsRegister();
}  // namespace bw
