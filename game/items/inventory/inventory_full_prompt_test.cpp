// The inventory-full prompt: its place over the hero, the choice it offers for the item he stands
// on, and its texts.

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"

namespace bw::game::inventory_full_prompt_test {

using test::InvAnswers;

// Runs the prompt's Create and Step events against a spawned hero and item, then reads back the
// box's place, size and two choice flags. Every table row gets a world of its own. Whether the
// item can be lifted is set on the item itself, while the consumable answer comes from the
// Item_CanConsume fake through InvAnswers().
class InventoryFullPrompt : public test::InventoryWorld {
 protected:
  inline static BW_VAR(ItemInst);
  inline static BW_VAR(W);
  inline static BW_VAR(H);
  inline static BW_VAR(MaxedOut);
  inline static BW_VAR(CanConsume);
  inline static BW_VAR(CanPickup);
  inline static BW_VAR(Class);
  inline static BW_BUILTIN_VAR(x);
};

TEST_F(InventoryFullPrompt, TheBoxGrowsUpwardWhenTheActionButtonHasAChoice) {
  struct Case {
    const char* what;
    bool itemExists, canPickup, canConsume, holding, star;
    double h, y;
    bool consume, pickup;
  };
  // Without a choice the box is 20 high at 100 - 42 = 58; a choice adds 9 to the height and raises
  // the top by 8, giving 29 and 50. Carrying something or star power skips both lookups, so the
  // flags stay false.
  const Case cases[] = {
      {"neither choice", true, false, false, false, false, 20, 58, false, false},
      {"consumable", true, false, true, false, false, 29, 50, true, false},
      {"liftable", true, true, false, false, false, 29, 50, false, true},
      {"both: the box shows one line", true, true, true, false, false, 29, 50, true, true},
      {"carrying something", true, true, true, true, false, 20, 58, false, false},
      {"star power", true, true, true, false, true, 20, 58, false, false},
      {"the item is gone", false, true, true, false, false, 20, 58, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    CInstance* prompt = Spawn(158);
    ASSERT_EQ(RunEvent("bws_Object_oInventoryFull_Create_0", prompt), "");
    EXPECT_EQ(Var(prompt, X).Real(), 77) << c.what;
    EXPECT_EQ(Var(prompt, Y).Real(), 58) << c.what;
    CInstance* item = Spawn(212, 100, 100);
    Var(item, Class) = 13;
    Var(item, Index) = 0;
    Var(item, CanPickup) = c.canPickup;
    Var(prompt, ItemInst) = c.itemExists ? Value(item->id) : Value(-4);
    // Must follow SetUp, which puts the fakes' default answers back.
    InvAnswers().canConsume = c.canConsume;
    Var(hero_, ItemHolding) = c.holding ? Value(item->id) : Value(-4);
    Var(hero_, StarActive) = c.star;
    // Moved after Create, so Step has to recompute X: 100 - 23 = 77 becomes 120 - 23 = 97.
    Var(hero_, x) = 120;
    ASSERT_EQ(RunEvent("bws_Object_oInventoryFull_Step_2", prompt), "");
    EXPECT_EQ(Var(prompt, W).Real(), 46) << c.what;
    EXPECT_EQ(Var(prompt, H).Real(), c.h) << c.what;
    EXPECT_EQ(Var(prompt, X).Real(), 97) << c.what << ": follows the hero";
    EXPECT_EQ(Var(prompt, Y).Real(), c.y) << c.what;
    EXPECT_EQ(Var(prompt, CanConsume).Truthy(), c.consume) << c.what;
    EXPECT_EQ(Var(prompt, CanPickup).Truthy(), c.pickup) << c.what;
    TearDown();
  }
  // The loop ends torn down, and the fixture's own TearDown still runs after the body.
  SetUp();
}

}  // namespace bw::game::inventory_full_prompt_test
