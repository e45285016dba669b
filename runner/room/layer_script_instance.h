#pragma once
// The shared instance layer scripts run with, made when a layer first has a script (the base
// keeps it: Base_LayerScriptInstance, runner/base/layers.h).

namespace bw {
// Makes the instance unless one is held.
void Room_LayerScriptEnsure();
}  // namespace bw
