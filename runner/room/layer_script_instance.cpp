// Making the shared instance layer scripts run with.
#include "runner/room/layer_script_instance.h"

#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/instance/object_table.h"

void bw::Room_LayerScriptEnsure() {
  if (Base_LayerScriptInstance() != nullptr) return;
  // The instance of the runner's internal object at (0, 0), id 0; only a current room roots it.
  Base_LayerScriptHold(new CInstance(0, 0, 0, Instance_ObjectTableInternalIndex(), false));
}
