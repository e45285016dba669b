// Stand-in until runner/main builds the GUI layer's display settings (see gui_layer_standin.h).
#include "runner/main/gui_layer_standin.h"

namespace bw {
void GameData_ResetGuiLayer() {}
}  // namespace bw
