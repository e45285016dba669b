#pragma once
// Stand-in until runner/main builds the GUI layer's display settings, which the rooms reset when
// their tables are made; there are none to reset yet.

namespace bw {
void GameData_ResetGuiLayer();
}  // namespace bw
