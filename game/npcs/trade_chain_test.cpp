// The chain of trades across the village and the dungeon: each trader takes the item the one
// before gave (book for mirror, mirror for mushroom, mushroom for Magic Powder, powder for the
// Bombos Medallion, medallion for the Treasure Room Key) only at the end of the talk that closes
// the deal, and hands over his own; a No, or a hero without the item, leaves the bag as it was.
// Also the elder's gift, and the villagers that only pick their line.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/game/npcs/villager_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::trade_chain_test {

using test::VillagerCallsOf;

class TradeChain : public test::VillagerWorld {
 protected:
  inline static BW_VAR(Transformed);
  inline static BW_VAR(Revealed);
  inline static BW_VAR(Sleep);
  inline static BW_VAR(DoorInst);
  inline static BW_VAR(Status);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(image_index);
  inline static BW_VAR(TransformInit);
  inline static BW_VAR(TransformFlash_Color);

 public:
  void Transform(CInstance* npc) { Var(npc, Transformed) = true; }
  void Reveal(CInstance* npc) { Var(npc, Revealed) = true; }
 protected:
  // The reply a villager set up for itself comes on its own after the parent's delay: the test
  // then plays the next talk as the hero's would be.
  std::vector<int> Talks(CInstance* npc, const std::vector<double>& exitCodes) {
    std::vector<int> shown;
    for (double code : exitCodes) shown.push_back(Talk(npc, code));
    return shown;
  }
};

TEST_F(TradeChain, EachTraderTakesThePaidItemOnlyWhenTheDealCloses) {
  const struct {
    int32_t object;
    int paid, given;
    std::function<void(TradeChain*, CInstance*)> ready;
    std::vector<double> answers;   // each talk's exit code: 1 Yes, 0 No or a plain line
    std::vector<int> shown;        // the Response line of each talk (-1 the ordinary lines)
    int finalResponse;
    double finalHolding;           // what the trader gives after the trade: nothing left
  } cases[] = {
      {asset::oVillager_Librarian, 3, 30, nullptr, {0}, {0}, 1, -4},
      {asset::oVillager_MirrorLady, 30, 32, nullptr, {1, 0}, {0, 2}, 1, -1},
      {asset::oVillager_ShopKeeper_Potions, 32, 37, nullptr, {1, 0}, {0, 2}, 1, -1},
      {asset::oVillager_Treeman, 37, 29, &TradeChain::Transform, {0, 1, 0}, {0, 1, 2}, 4, -1},
      {asset::oVillager_King, 29, 22, &TradeChain::Reveal, {0, 1, 0}, {-1, 0, 2}, 2, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    Carry(c.paid);
    Var(hero_, ItemHolding) = -4;
    CInstance* npc = Npc(c.object);
    if (c.ready) c.ready(this, npc);
    std::vector<int> shown;
    for (size_t t = 0; t < c.answers.size(); ++t) {
      shown.push_back(Talk(npc, c.answers[t]));
      if (t + 1 < c.answers.size()) {
        EXPECT_TRUE(Carries(c.paid)) << "still carried after talk " << t;
        EXPECT_EQ(HeldObject(), -1) << "nothing given after talk " << t;
      }
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(Carries(c.paid));
    EXPECT_EQ(HeldObject(), kItemObjects + c.given);
    EXPECT_TRUE(Glob(Paused).Truthy());
    EXPECT_EQ(Var(npc, ResponseIndex).Int(), c.finalResponse);
    EXPECT_EQ(Var(npc, ItemHolding).Real(), c.finalHolding);
    Glob(Paused) = false;
  }
  // The king fades out after his trade and talks no more.
  CInstance* king = First(asset::oVillager_King);
  EXPECT_TRUE(Var(king, Sleep).Truthy());
  EXPECT_TRUE(Var(king, DialogueIgnore).Truthy());
}

TEST_F(TradeChain, ANoOrAMissingItemKeepsTheBagAndTheOfferComesBack) {
  const struct {
    const char* what;
    int32_t object;
    std::vector<int> carried;
    std::function<void(TradeChain*, CInstance*)> ready;
    std::vector<double> answers;
    std::vector<int> shown;
  } cases[] = {
      {"librarian without the book", asset::oVillager_Librarian, {}, nullptr, {0, 0}, {-1, -1}},
      {"mirror lady without the mirror", asset::oVillager_MirrorLady, {}, nullptr, {0, 0}, {-1, -1}},
      // No to the offer, the No reply, then the offer again.
      {"mirror lady told No", asset::oVillager_MirrorLady, {30}, nullptr, {0, 0, 0}, {0, 3, 0}},
      {"potion shop told No", asset::oVillager_ShopKeeper_Potions, {32}, nullptr, {0, 0, 0}, {0, 3, 0}},
      // Without powder the Treeman's question turns into his please-bring-some line.
      {"Treeman without powder", asset::oVillager_Treeman, {}, &TradeChain::Transform, {0, 0, 0}, {0, 5, 5}},
      {"Treeman told No", asset::oVillager_Treeman, {37}, &TradeChain::Transform, {0, 0, 0, 0}, {0, 1, 3, 1}},
      {"Treeman still a tree", asset::oVillager_Treeman, {37}, nullptr, {0, 0}, {-1, -1}},
      {"king without the medallion", asset::oVillager_King, {}, &TradeChain::Reveal, {0, 0, 0}, {-1, 4, 4}},
      {"king told No", asset::oVillager_King, {29}, &TradeChain::Reveal, {0, 0, 0, 0}, {-1, 0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* npc = Npc(c.object);
    for (int cls : c.carried) Carry(cls);
    if (c.ready) c.ready(this, npc);
    EXPECT_EQ(Talks(npc, c.answers), c.shown);
    for (int cls : c.carried) EXPECT_TRUE(Carries(cls));
    EXPECT_EQ(HeldObject(), -1);
    CallScript("instance_destroy", {npc->id});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
    for (int cls : c.carried) CallScript("Inventory_DeleteItemClass", {cls});
  }
}

TEST_F(TradeChain, TheTreemanAsksOnceHeOwnsPowderAgain) {
  CInstance* tree = Npc(asset::oVillager_Treeman);
  Transform(tree);
  EXPECT_EQ(Talks(tree, {0, 0}), (std::vector<int>{0, 5}));
  Carry(37);
  EXPECT_EQ(Talk(tree, 1), 1);
  EXPECT_EQ(Var(tree, ResponseIndex).Int(), 2);
}

TEST_F(TradeChain, ThePowderTurnsTheTreeIntoAManWhoThenSpeaks) {
  CInstance* tree = Npc(asset::oVillager_Treeman);
  Var(tree, TransformInit) = true;
  Var(hero_, State) = 4;  // busy: the request waits for him to stand idle
  EXPECT_EQ(Event(tree, "Step"), "");
  EXPECT_EQ(Var(tree, alarm)[2].Int(), -1);
  Var(hero_, State) = 0;
  EXPECT_EQ(Event(tree, "Step"), "");
  EXPECT_EQ(Var(tree, alarm)[2].Int(), 40);
  EXPECT_FALSE(Var(tree, TransformInit).Truthy());
  // The flash: one colour a step from where the index stood, green first, never reset.
  EXPECT_EQ(Event(tree, "Alarm", 2), "");
  EXPECT_EQ(Var(tree, alarm)[3].Int(), 60);
  std::vector<int> colours;
  for (int step = 0; step < 7; ++step) {
    EXPECT_EQ(Event(tree, "Step"), "");
    colours.push_back(Var(tree, TransformFlash_Color).Int());
  }
  EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
  // The beam sound repeats until the flash ends, then stops.
  EXPECT_EQ(Event(tree, "Alarm", 6), "");
  EXPECT_EQ(Var(tree, alarm)[6].Int(), 14);
  EXPECT_EQ(Event(tree, "Alarm", 3), "");
  Var(tree, alarm)[6] = -1;
  EXPECT_EQ(Event(tree, "Alarm", 6), "");
  EXPECT_EQ(Var(tree, alarm)[6].Int(), -1);
  // The change plays to his sprite's last frame; 45 steps later he starts talking.
  EXPECT_EQ(Var(tree, alarm)[4].Int(), 40);
  EXPECT_EQ(Event(tree, "Alarm", 4), "");
  // Here he has no sprite, so its last frame is reached at the first Step.
  EXPECT_EQ(Event(tree, "Step"), "");
  EXPECT_TRUE(Var(tree, Transformed).Truthy());
  EXPECT_EQ(Var(tree, alarm)[5].Int(), 45);
  EXPECT_EQ(Event(tree, "Alarm", 5), "");
  EXPECT_TRUE(Var(tree, DB_Init).Truthy());
  // Now he speaks his answers: the first talk shows Response 0.
  EXPECT_EQ(Talk(tree, 0), 0);
}

TEST_F(TradeChain, TheElderGivesHisStoneOnceAndSpeaksAgainOnHisOwn) {
  Carry(47);  // a stone the hero found before goes at the gift
  CInstance* elder = Npc(asset::oVillager_Elder);
  EXPECT_EQ(Talk(elder, 0), -1);
  EXPECT_EQ(HeldObject(), kItemObjects + 47);
  EXPECT_FALSE(Carries(47));
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_EQ(Var(elder, alarm)[2].Int(), 90);
  EXPECT_EQ(Var(elder, ItemHolding).Int(), -1);
  EXPECT_EQ(Event(elder, "Alarm", 2), "");
  EXPECT_TRUE(Var(elder, DB_Init).Truthy());
  EXPECT_EQ(Talks(elder, {0, 0, 0}), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(Count(kItemObjects + 47), 1);
}

TEST_F(TradeChain, TheTreasureBoysLineFollowsTheDoorAndTheKey) {
  CInstance* boy = Npc(asset::oVillager_TreasureBoy, 300, 200);
  // No door in his corner yet: he keeps looking and his own lines stay.
  Carry(22);
  EXPECT_EQ(Event(boy, "Step"), "");
  EXPECT_EQ(Var(boy, ResponseIndex).Int(), -1);
  CInstance* door = Spawn(asset::oDoor, 260, 170);
  Var(door, Status) = 2;
  const struct {
    int status;
    bool key;
    int response;
  } steps[] = {{2, true, 0}, {2, false, 0}, {0, false, 1}, {0, true, 1}, {2, true, 0}};
  EXPECT_EQ(Event(boy, "Step"), "");  // finds the door
  for (const auto& s : steps) {
    Var(door, Status) = s.status;
    if (s.key != Carries(22)) s.key ? Carry(22) : (void)CallScript("Inventory_DeleteItemClass", {22});
    EXPECT_EQ(Event(boy, "Step"), "");
    EXPECT_EQ(Var(boy, ResponseIndex).Int(), s.response) << "status " << s.status << " key " << s.key;
  }
}

TEST_F(TradeChain, OrvessaSaysHerLinesOnceThenHerAnswer) {
  CInstance* orvessa = Npc(asset::oVillager_Orvessa);
  EXPECT_EQ(Talks(orvessa, {0, 0, 0}), (std::vector<int>{-1, 0, 0}));
}

TEST_F(TradeChain, TheChessPlayerPutsABoardUpAfterAYes) {
  CInstance* player = Npc(asset::oVillager_ChessPlayer, 300, 200);
  // He answers the talk request himself, since his Step replaces his kind's.
  Var(player, DB_Init_Child) = true;
  EXPECT_EQ(Event(player, "Step"), "");
  EXPECT_TRUE(Var(player, DB_InitDone).Truthy());
  for (double answer : {1.0, 0.0, 1.0}) {
    Var(player, DB_Started) = true;
    OpenBox();
    EXPECT_EQ(Event(player, "Step"), "");
    CloseBox(answer);
    EXPECT_EQ(Event(player, "Step"), "");
    EXPECT_FALSE(Var(player, DB_Started).Truthy());
  }
  EXPECT_EQ(Count(49), 2);
  CInstance* board = First(49);
  EXPECT_EQ(board->x, 288);
  EXPECT_EQ(board->y, 100);
}

}  // namespace bw::game::trade_chain_test
