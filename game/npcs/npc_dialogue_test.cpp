// The NPC's conversation: the handshake's timing (the request, the child's answer on the next
// step, the box on its end), what freezes it, the delayed answer of NPC_SetResponse; the sentences
// said in turn, a question's "?" dropped and its answer left in DB_ExitCode, a response said in
// place of the next sentence; and what the NPC frees when it goes.

#include "tests/fixtures/game/npcs/npc_test_world.h"

namespace bw::game::npc_dialogue_test {

using namespace npc_test;

BW_VAR(DB_Init);
BW_VAR(DB_Init_Child);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_InitDone);
BW_VAR(DB_Started);
BW_VAR(DialogueIgnore);
BW_VAR(DialogueIndex);
BW_VAR(ResponseIndex);
BW_VAR(DB_Script);
BW_VAR(WallInst);
BW_VAR(Script);

class NpcDialogue : public NpcWorld {};

TEST_F(NpcDialogue, TheBoxOpensAtTheEndOfTheStepAfterTheRequest) {
  struct Case {
    const char* what;
    int32_t object;
    std::vector<std::string> dialogue;
    bool ignore;
    int opensAtStep;  // -1: never within the steps run
  } cases[] = {
      {"sitting", asset::oNPC_Sitting, {"Hello."}, false, 2},
      {"walking", asset::oNPC_Walking, {"Hello."}, false, 2},
      {"ignoring", asset::oNPC_Sitting, {"Hello."}, true, -1},
      {"nothing to say", asset::oNPC_Sitting, {""}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* npc = MakeNpc(c.object, 100, 80, c.dialogue);
    Var(npc, DialogueIgnore) = c.ignore;
    Var(npc, DB_Init) = true;  // the hero's action in this step
    int opened = -1;
    for (int step = 1; step <= 8 && opened < 0; ++step) {
      ASSERT_EQ(GameStep(), "");
      if (Box() != nullptr) opened = step;
      if (step == 1 && !c.ignore) {
        EXPECT_TRUE(Var(npc, DB_Init_GrandChild).Truthy()) << "the grandchild hears of it at once";
        EXPECT_TRUE(Var(npc, DB_Init_Child).Truthy());
      }
    }
    EXPECT_EQ(opened, c.opensAtStep);
    EXPECT_EQ(Var(npc, DB_Init).Truthy(), c.opensAtStep < 0) << "an unanswered request stays";
    EXPECT_EQ(Var(npc, DB_Started).Truthy(), c.opensAtStep > 0);
    if (CInstance* box = Box()) {
      EXPECT_EQ(Var(box, Script).Get().Real(), Var(npc, DB_Script).Get().Real());
      ASSERT_TRUE(TalkThrough());
    }
    CallScript("instance_destroy", {double(npc->id)});
  }
}

TEST_F(NpcDialogue, SentencesAreSaidInTurnAndAQuestionLeavesItsAnswer) {
  CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"First.", "?Second", "Third."});
  struct Turn {
    int answer;  // places right of "Yes"
    const char* shown;
    double exitCode;
    double nextIndex;
  } turns[] = {{0, "First.", 0, 1}, {0, "Second", 1, 2}, {0, "Third.", 0, 0}, {0, "First.", 0, 1}, {1, "Second", 0, 2}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.shown);
    Talk().shown.clear();
    Var(npc, DB_Init) = true;
    ASSERT_EQ(GameStep(), "");
    ASSERT_EQ(GameStep(), "");
    ASSERT_NE(Box(), nullptr);
    ASSERT_TRUE(TalkThrough(t.answer));
    ASSERT_FALSE(Talk().shown.empty());
    EXPECT_EQ(Talk().shown.back(), t.shown);
    EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), t.exitCode);
    EXPECT_EQ(Var(npc, DialogueIndex).Get().Real(), t.nextIndex);
  }
}

TEST_F(NpcDialogue, AResponseIsSaidUntilItIsTakenBackAndTheSentencesWait) {
  CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"First.", "Second."}, {"Thanks!", "?Again"});
  Var(npc, ResponseIndex) = 0;
  for (int turn = 0; turn < 2; ++turn) {
    Talk().shown.clear();
    Var(npc, DB_Init) = true;
    ASSERT_EQ(GameStep(), "");
    ASSERT_EQ(GameStep(), "");
    ASSERT_TRUE(TalkThrough());
    ASSERT_FALSE(Talk().shown.empty());
    EXPECT_EQ(Talk().shown.back(), "Thanks!");
    EXPECT_EQ(Var(npc, DialogueIndex).Get().Real(), 0);
  }
  Var(npc, ResponseIndex) = -1;
  Talk().shown.clear();
  Var(npc, DB_Init) = true;
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(GameStep(), "");
  ASSERT_TRUE(TalkThrough());
  EXPECT_EQ(Talk().shown.back(), "First.");
}

// NPC_SetResponse waits out alarm 0's eight steps; the handshake starts in the eighth, whose alarm
// phase ends the wait, and the box opens at the end of the ninth.
TEST_F(NpcDialogue, ASetResponseIsShownAfterItsDelayAndLeavesTheSentences) {
  CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"First.", "Second."}, {"Well done."});
  Var(npc, DialogueIndex) = 1;
  ASSERT_EQ(CallAsReporting(npc, "NPC_SetResponse", {0}), "");
  EXPECT_TRUE(Glob(Paused).Get().Truthy());
  int opened = -1;
  for (int step = 1; step <= 20 && opened < 0; ++step) {
    ASSERT_EQ(GameStep(), "");
    if (Box() != nullptr) opened = step;
  }
  EXPECT_EQ(opened, 9);
  Talk().shown.clear();
  ASSERT_TRUE(TalkThrough());
  EXPECT_EQ(Talk().shown.back(), "Well done.");
  EXPECT_EQ(Var(npc, DialogueIndex).Get().Real(), 1);
}

TEST_F(NpcDialogue, TheScriptGridAndTheWallGoWithTheNpc) {
  CInstance* npc = MakeNpc(asset::oNPC_Sitting, 100, 80, {"Hi."}, {""}, true);
  const Value grid = Var(npc, DB_Script).Get();
  const Value wall = Var(npc, WallInst).Get();
  ASSERT_TRUE(CallScript("ds_exists", {grid, 5}).Truthy());
  ASSERT_TRUE(Exists(wall)) << "a sitting NPC asked for a wall has one";
  CallScript("instance_destroy", {double(npc->id)});
  EXPECT_FALSE(CallScript("ds_exists", {grid, 5}).Truthy());
  EXPECT_FALSE(Exists(wall));
}

}  // namespace bw::game::npc_dialogue_test
