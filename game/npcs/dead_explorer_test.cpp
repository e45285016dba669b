// The dead explorer: the search question and what each answer leads to (an item held up with its
// source, a curse in its place, "Nothing was found." inside the talk for an empty body or after the
// talk for a draw that gave nothing), the Pendant of Revival never given, and the curse chance by
// level and curse option.

#include "tests/fixtures/game/npcs/lone_figures_test_world.h"

namespace bw::game::dead_explorer_test {

using namespace test;

BW_VAR(ItemHolding);
BW_VAR(From);
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(ChallengeOptions);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);

constexpr const char* kStep = "bws_Object_oDeadGuy_Step_0";
constexpr const char* kIntro = "Looks like a dead explorer! Search his body for loot?";
constexpr const char* kNothing = "Nothing was found.";

class DeadExplorer : public LoneFiguresWorld {
 protected:
  CInstance* Body(bool loot) {
    Figures().probAnswers = {loot};
    CInstance* body = Inst(Create(96, 96, "Objs_Lower", asset::oDeadGuy));
    EXPECT_NE(body, nullptr);
    return body;
  }
  static std::vector<Value> Items() {
    std::vector<Value> items;
    for (int32_t object : {180, 189, 197})
      for (int i = 0; i < Count(object); ++i) items.push_back(CallScript("instance_find", {object, i}));
    return items;
  }
};

TEST_F(DeadExplorer, ASearchGivesAnItemACurseOrNothingAndEmptiesTheBody) {
  struct Case {
    const char* what;
    bool loot;
    int answer;       // 0 Yes, 1 No
    bool cursed;      // the hero is cursed already
    bool curseRoll;   // Prob's answer to the curse roll
    double cls, index;  // the item drawn
    std::vector<std::string> pages;
    double exitCode;
    int heldUp, curses;
    int32_t itemObject;  // the item left in the room, -1 none
    const char* message;  // the message after the talk, "" none
    double holdingAfter;
  } cases[] = {
      {"loot", true, 0, false, false, 18, 0, {kIntro}, 1, 1, 0, 180, "", -1},
      {"no answered", true, 1, false, false, 18, 0, {kIntro}, 0, 0, 0, -1, "", -99},
      {"empty body", false, 0, false, false, 18, 0, {kIntro, kNothing}, 0, 0, 0, -1, "", -1},
      {"curse", true, 0, false, true, 18, 0, {kIntro}, 1, 0, 1, -1, "", -1},
      {"no curse roll while cursed", true, 0, true, true, 18, 0, {kIntro}, 1, 1, 0, 180, "", -1},
      {"revival pendant", true, 0, false, false, 34, 3, {kIntro}, 1, 1, 0, 189, "", -1},
      {"pendant without index", true, 0, false, false, 34, -1, {kIntro}, 1, 0, 0, -1, kNothing, -1},
      {"no class allowed", true, 0, false, false, -1, 0, {kIntro}, 1, 0, 0, -1, kNothing, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t object : {int32_t(asset::oDeadGuy), 180, 189, 197, int32_t(asset::oCursed)})
      CallScript("instance_destroy", {object});
    Figures() = FigureRecord();
    Glob(Paused) = false;
    Glob(Cursed) = c.cursed;
    CInstance* body = Body(c.loot);
    Figures().probAnswers = {c.curseRoll};
    Figures().itemClasses = {c.cls};
    Figures().itemIndex = c.index;
    const Talk talk = Converse(body, kStep, {c.answer});
    EXPECT_EQ(talk.pages, c.pages);
    EXPECT_EQ(talk.exitCode, c.exitCode);
    EXPECT_EQ(FigureCalls("HoldUpItem"), c.heldUp);
    EXPECT_EQ(Count(asset::oCursed), c.curses);
    const std::vector<Value> items = Items();
    if (c.itemObject == -1) {
      EXPECT_TRUE(items.empty());
    } else {
      ASSERT_EQ(items.size(), 1u);
      CInstance* item = Inst(items[0]);
      EXPECT_EQ(item->objectIndex, c.itemObject);
      EXPECT_EQ(Var(item, From).Get().Real(), 2);
      EXPECT_EQ(Var(item, x).Get().Real(), 96);
      EXPECT_EQ(Var(item, y).Get().Real(), 96);
    }
    if (c.curses == 1) {
      CInstance* curse = Inst(CallScript("instance_find", {asset::oCursed, 0}));
      EXPECT_EQ(Var(curse, y).Get().Real(), 96 - 18);
    }
    EXPECT_EQ(FigureCalls("MsgBox"), *c.message ? 1 : 0);
    if (*c.message) {
      EXPECT_EQ(FigureCalls(std::string("MsgBox(") + c.message + ")"), 1);
    }
    EXPECT_EQ(Var(body, ItemHolding).Get().Real(), c.holdingAfter);
    // Only a Yes to a body with loot pauses the game again for what follows.
    EXPECT_EQ(Glob(Paused).Get().Truthy(), c.exitCode == 1);
  }
}

TEST_F(DeadExplorer, NoLeavesTheLootForTheNextSearchAndAnEmptiedBodyHasNothingMore) {
  CInstance* body = Body(true);
  EXPECT_EQ(Converse(body, kStep, {1}).pages, std::vector<std::string>{kIntro});
  Figures().probAnswers = {false};
  Figures().itemClasses = {18};
  EXPECT_EQ(Converse(body, kStep, {0}).exitCode, 1);
  const Talk again = Converse(body, kStep, {0});
  EXPECT_EQ(again.pages, (std::vector<std::string>{kIntro, kNothing}));
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(FigureCalls("HoldUpItem"), 1);
}

TEST_F(DeadExplorer, TheCurseChanceGrowsWithTheLevelAndTheCurseOption) {
  struct Case {
    int level, option;
    double chance;
  } cases[] = {{0, 0, 0.19}, {2, 0, 0.2}, {4, 2, (0.04 + 0.02) * 4 + 0.15}, {12, 3, (0.04 + 0.06) * 6 + 0.15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Field(Glob(Level), Index) = c.level;
    Value options = Zeros(9);
    options.Set(8, c.option);
    Glob(ChallengeOptions) = options;
    CInstance* body = Body(true);
    Figures().probAsked.clear();
    Figures().itemClasses = {18};
    Converse(body, kStep, {0});
    ASSERT_EQ(Figures().probAsked.size(), 1u);
    EXPECT_NEAR(Figures().probAsked[0], c.chance, 1e-12);
  }
}

}  // namespace bw::game::dead_explorer_test
