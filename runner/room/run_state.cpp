/*
 * Sets the shared g_gameVars to its starting values and owns its three caption strings, which init
 * replaces and shutdown releases before emptying the collector.
 */
#include "runner/room/run_state.h"

#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The local v is not freed: its string reference passes to the slot, which must release it later.
void SetCaption(SharedString** caption, const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text);
  SharedString* old = *caption;
  *caption = v.str;
  if (old != nullptr) SharedString_Release(old);
}

// Clearing the slot keeps a repeated shutdown, or a later SetCaption, from releasing the same
// string twice.
void DropCaption(SharedString** caption) {
  if (*caption != nullptr) SharedString_Release(*caption);
  *caption = nullptr;
}

// Leaves the captions alone, so callers set or drop them separately.
void Reset(GameVariableState& g) {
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
}

}  // namespace

void RunState_Init() {
  bw::GameVariableState& g = bw::g_gameVars;
  bw::Reset(g);
  bw::SetCaption(&g.captionScore, "Score: '");
  bw::SetCaption(&g.captionLives, "Lives: ");
  bw::SetCaption(&g.captionHealth, "Health: ");
}

void RunState_Shutdown() {
  bw::GameVariableState& g = bw::g_gameVars;
  bw::DropCaption(&g.captionScore);
  bw::DropCaption(&g.captionLives);
  bw::DropCaption(&g.captionHealth);
  bw::Reset(g);
  // Collect before draining, as collected objects may land in the pools.
  bw::GC_CollectAll();
  bw::ObjectPools_Drain();
}
}  // namespace bw
