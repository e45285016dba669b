// Stand-in until runner/main builds the window's message box (see message_box_standin.h).
#include "runner/main/message_box_standin.h"

#include <cstdio>

namespace bw {
void GameData_ShowMessage(const char* text) { std::fprintf(stderr, "%s\n", text); }
}  // namespace bw
