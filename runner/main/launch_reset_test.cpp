// Two launches in one process: what the first leaves behind is gone when the second starts.
#include <gtest/gtest.h>

#include <string>

#include "runner/base/instance.h"
#include "runner/io/buffer_table.h"
#include "runner/ds/ds_services.h"
#include "runner/builtins/highscore.h"
#include "runner/main/launch_stages.h"
#include "runner/room/run_state.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/base/room_change.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/string_values.h"

namespace bw::launch_reset_test {

std::string Text(const SharedString* s) { return s != nullptr ? s->text : "<none>"; }

TEST(LaunchReset, ASecondLaunchStartsClean) {
  ASSERT_TRUE(Runner_Init());
  // The first launch's game leaves its traces everywhere.
  GameVariableState& g = g_gameVars;
  g.score = 50;
  g.lives = 2;
  g.health = 7;
  g.showScore = false;
  g.showLives = g.showHealth = true;
  g.cursorSprite = 4;
  g.transitionKind = 3;
  g.gameId = 9;
  g.viewCurrent = 5;
  RValue caption;
  caption.flags = 0;
  RValue_InitString(&caption, "Points: ");
  SharedString_Release(g.captionScore);
  g.captionScore = caption.str;
  const int32_t map = DsMap_CreateFromTriples(1, "k", 1.0, nullptr);
  ASSERT_GE(map, 0);
  ASSERT_GE(Buffer_Create(16, 1, 1), 0);
  g_pendingRoomChange = 3;
  // An instance of the first launch, gone with it.
  delete new CInstance(0, 0, 320001, -1, false);

  Runner_EndOfRun();
  Runner_Shutdown();
  Runner_ResetLaunchGlobals();
  EXPECT_EQ(Ds_GetMapUsage(nullptr, nullptr), 0);
  int32_t highest = 0, capacity = 0;
  EXPECT_EQ(Buffer_CountUsed(&highest, &capacity), 0);

  ASSERT_TRUE(Runner_Init());
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.lives, -1);
  EXPECT_EQ(g.health, 100);
  EXPECT_TRUE(g.showScore);
  EXPECT_FALSE(g.showLives);
  EXPECT_FALSE(g.showHealth);
  EXPECT_EQ(g.cursorSprite, -1);
  EXPECT_EQ(g.transitionKind, 0);
  EXPECT_EQ(g.gameId, 0);
  EXPECT_EQ(g.viewCurrent, 0);
  EXPECT_EQ(Text(g.captionScore), "Score: '");
  EXPECT_EQ(Text(g.captionLives), "Lives: ");
  EXPECT_EQ(Text(g.captionHealth), "Health: ");
  EXPECT_EQ(g_pendingRoomChange, -1);
  EXPECT_EQ(DsMap_Get(map), nullptr);
  EXPECT_STREQ(Highscore_GetName(1), "<nobody>");
  EXPECT_EQ(Highscore_GetValue(1), 0);
  // The second launch's instances refer to a prototype the collector has, not the first's freed one.
  CInstance* inst = new CInstance(0, 0, 320002, -1, false);
  EXPECT_TRUE(Value_GCHoldsInOwnSlot(g_gc.table, inst->prototype));
  delete inst;
  Runner_Shutdown();
  Runner_ResetLaunchGlobals();
}

}  // namespace bw::launch_reset_test
