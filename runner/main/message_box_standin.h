#pragma once
// Stand-in until runner/main builds the window's message box: the text of a message that ends
// the load goes to standard error.

namespace bw {
void GameData_ShowMessage(const char* text);
}  // namespace bw
