// Making the shared instance layer scripts run with.
#include "runner/room/layer_script_instance.h"

#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/instance/object_table.h"

void bw::LayerScript_Ensure() {
  if (LayerScript_Instance() != nullptr) return;
  // The instance of the runner's internal object at (0, 0), id 0; only a current room roots it.
  LayerScript_Hold(new CInstance(0, 0, 0, bw::ObjectTable_InternalIndex(), false));
}
