#include "runner/base/game_options.h"

namespace bw {
GameOptions g_Options;
}  // namespace bw
