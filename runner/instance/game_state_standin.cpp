// Stand-in until runner/instance builds the game-wide values (see game_state_standin.h).
#include "runner/instance/game_state_standin.h"

#include "runner/main/command_line.h"
#include "runner/main/runner_folders.h"
#include "runner/value/builtin_variable_state.h"
#include "runner/value/gc.h"
#include "runner/value/object_pool.h"
#include "runner/value/rvalue.h"
#include "runner/value/shared_string.h"

namespace bw::game_state_standin_detail {

void SetCaption(SharedString** caption, const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text);
  SharedString* old = *caption;
  *caption = v.str;
  if (old != nullptr) SharedString_Release(old);
}

void DropCaption(SharedString** caption) {
  if (*caption != nullptr) SharedString_Release(*caption);
  *caption = nullptr;
}

}  // namespace bw::game_state_standin_detail

void GameState_ResetVariables() {
  namespace d = bw::game_state_standin_detail;
  bw::GameVariableState& g = bw::g_gameVars;
  g.score = 0;
  g.lives = -1;
  g.health = 100;
  g.showScore = true;
  g.showLives = false;
  g.showHealth = false;
  g.transitionKind = 0;
  g.cursorSprite = -1;
  g.viewCurrent = 0;
  g.gameId = 0;
  d::SetCaption(&g.captionScore, "Score: ");
  d::SetCaption(&g.captionLives, "Lives: ");
  d::SetCaption(&g.captionHealth, "Health: ");
}

void Runner_ResetLaunchGlobals() {
  namespace d = bw::game_state_standin_detail;
  bw::GameVariableState& g = bw::g_gameVars;
  d::DropCaption(&g.captionScore);
  d::DropCaption(&g.captionLives);
  d::DropCaption(&g.captionHealth);
  bw::GameFile_Set(nullptr);
  bw::Folders_ResetCached();
  g.tempDirectory.clear();
  g.cacheDirectory.clear();
  g.asyncLoadMap = -1;
  g.eventDataMap = -1;
  g.eventType = -1;
  g.eventNumber = -1;
  g.eventObject = -1;
  g.eventAction = 0;
  GC_CollectAll();
  ObjectPools_Drain();
}
