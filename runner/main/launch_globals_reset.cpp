/*
 * Puts the launch-wide globals back to their unset values, then shuts down the run state.
 */
#include "runner/base/command_line.h"
#include "runner/main/launch_stages.h"
#include "runner/base/runner_folders.h"
#include "runner/room/run_state.h"
#include "runner/value/memory/builtin_variable_state.h"

void bw::Runner_ResetLaunchGlobals() {
  bw::GameVariableState& g = bw::g_gameVars;
  bw::Base_GameFileSet(nullptr);
  bw::Base_FoldersResetCached();
  g.tempDirectory.clear();
  g.cacheDirectory.clear();
  // -1 stands for none, because 0 can be a real map id or event number.
  g.asyncLoadMap = -1;
  g.eventDataMap = -1;
  g.eventType = -1;
  g.eventNumber = -1;
  g.eventObject = -1;
  g.eventAction = 0;
  bw::RunState_Shutdown();
}
