// Stand-in until runner/main applies the options chunk's sleep margin (see
// sleep_margin_standin.h).
#include "runner/main/sleep_margin_standin.h"

namespace bw {
void GameData_SetSleepMargin(int32_t) {}
}  // namespace bw
