// The inventory screen: the cursor's moves, what opening and closing the screen set, the bags'
// motion and fan-out, and the input and actions of the menu.

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::screen_test {

using test::InvAnswers;
using test::InventoryCalls;
using test::InventoryCallsOf;

// Runs the screen's events and scripts by hand in a test world and checks the state they leave. A
// test of the open screen sets bags, items and cursor first, then calls Open, whose Create event
// reads them, then Step once per simulated frame. Bag statuses are 0 closed, 1 opening, 2 open and
// 3 closing, and a full slide takes ten steps. Tests with a table of cases rebuild the world for
// each case themselves. InventoryCalls keeps a record of calls such as sounds, which some tests
// clear before the part they check.
class InventoryScreen : public test::InventoryWorld {
 protected:
  inline static BW_VAR(InventoryInst);
  inline static BW_VAR(Font_Small);
  inline static BW_VAR(MenuEnable);
  inline static BW_VAR(MenuSelectionIndex);
  inline static BW_VAR(MenuItemGrid);
  inline static BW_VAR(MenuStr);
  inline static BW_VAR(MenuItemPos);
  inline static BW_VAR(MenuStrW);
  inline static BW_VAR(MenuX);
  inline static BW_VAR(MenuY);
  inline static BW_VAR(BagCount);
  inline static BW_VAR(Fan);
  inline static BW_VAR(DB_Inst);
  inline static BW_VAR(DB_Started);
  inline static BW_VAR(Script);
  inline static BW_VAR(Level);
  inline static BW_VAR(Offset);
  inline static BW_VAR(Cursed);
  inline static BW_VAR(CurseEffectStr);
  inline static BW_VAR(CurseTaskStr);
  inline static BW_VAR(CurseTaskCount);
  inline static BW_VAR(Font_ItemValues);
  inline static BW_VAR(SwitchBlock_ActiveColor);
  inline static BW_VAR(DBScriptFunction_Inventory_ItemInfo);
  inline static BW_VAR(Get_ShowDialogue);
  inline static BW_BUILTIN_VAR(depth);
  inline static BW_BUILTIN_VAR(sprite_index);

  // The base world has to exist before its globals are set. DB_Inst starts as -4, GameMaker's
  // noone, so that no dialogue blocks input. The level's Index of 1 keeps the special drop rule
  // for level 0 out of play.
  void SetUp() override {
    InventoryWorld::SetUp();
    Glob(Font_Small) = -1;
    Glob(DB_Inst) = -4;
    Value level = Struct();
    Field(level, Index) = 1;
    Field(level, SwitchBlock_ActiveColor) = 1;
    Glob(Level) = level;
  }
  // Writes the pair straight into the inventory, so it plays no sound and can name a place where
  // the cursor may not stay, as the test of its correction needs.
  static void Select(int bag, int slot) { Field(Inv(), SlotSelected) = Array({int64_t(bag), slot}); }
  static std::string Selected() { return Address(Field(Inv(), SlotSelected)); }
  // InventoryInst names the screen before Create runs. Cursor and bag contents must be in place by
  // then, because Create corrects the selection and counts what the bags hold.
  CInstance* Open() {
    screen_ = Spawn(asset::oInventory);
    Glob(InventoryInst) = screen_->id;
    EXPECT_EQ(RunEvent("bws_Object_oInventory_Create_0", screen_), "");
    return screen_;
  }
  // One step of the screen with the verbs pressed (and "strafe" held when asked).
  void Step(std::set<std::string> pressed = {}, bool strafe = false) {
    // Both sets are replaced, so a verb lasts for one step unless the next call names it again.
    InvAnswers().pressed = std::move(pressed);
    InvAnswers().held = strafe ? std::set<std::string>{"strafe"} : std::set<std::string>{};
    ASSERT_EQ(RunEvent("bws_Object_oInventory_Step_0", screen_), "");
    // Step_2 is GameMaker's end-step event, hence its place after Step_0. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    if (Alive(screen_)) { ASSERT_EQ(RunEvent("bws_Object_oInventory_Step_2", screen_), ""); }
  }
  // One digit per bag, from 0 to 5: "000201" means that bag 3 is open, bag 5 is opening and the
  // rest are closed.
  static std::string Statuses() {
    std::string text;
    for (int b = 0; b < 6; ++b) text += std::to_string(Field(Bag(b), Status).Int());
    return text;
  }
  // Takes bags 1 to 4; the entry for bag 0 is -1, which is no item class. Ownership is set in
  // three places that have to agree: the bag, the state of its item, and the icon in the central
  // bag. OwnBag(2), for example, puts class 4 into slot 2 of bag 5.
  void OwnBag(int bag) {
    static constexpr int kItem[5] = {-1, 49, 4, 50, 15};
    Field(Bag(bag), Owns) = true;
    ItemState(kItem[bag], Owns)[0] = true;
    Put(5, bag, kItem[bag], 0);
  }
  // Reads the flag column that the Step event tests, so it needs a screen that has been opened.
  bool MenuRow(int row) { return CallScript("ds_grid_get", {Var(screen_, MenuItemGrid).Get(), 1, row}).Truthy(); }
  CInstance* screen_ = nullptr;
};

// The script is called directly, with no screen open. Directions are 1 up, 2 down, 3 left and 4
// right.
TEST_F(InventoryScreen, TheCursorFollowsTheMoveTableAndPassesDisabledIcons) {
  struct Case {
    const char* what;
    int fromBag, fromSlot, dir;
    std::vector<int> owned;     // bags 1-4 owned
    std::vector<int> disabled;  // icon slots disabled
    const char* to;
  };
  // The central bag is five slots wide with the icons in slots 0 to 4, so slot 12 lies in column 2
  // (12 = 2 * 5 + 2). Down from there wraps to icon 2, and with that icon disabled goes on to slot
  // 7.
  const Case cases[] = {
      {"up in bag 1 stays", 1, 1, 1, {1}, {}, "[1, 1]"},
      {"up in bag 2 stays", 2, 0, 1, {2}, {}, "[2, 0]"},
      {"up from icon 2 into bag 2", 5, 2, 1, {2}, {}, "[2, 0]"},
      {"up from icon 2 without bag 2", 5, 2, 1, {}, {}, "[5, 12]"},
      {"right from icon 4 without bag 4 wraps", 5, 4, 4, {}, {}, "[5, 0]"},
      {"left from icon 0 into bag 0", 5, 0, 3, {}, {}, "[0, 1]"},
      {"right from bag 0 into bag 5", 0, 3, 4, {}, {}, "[5, 5]"},
      {"down from bag 3 passes a disabled icon", 3, 0, 2, {3}, {2}, "[5, 7]"},
      {"left along the icons to icon 0", 5, 4, 3, {}, {1, 2, 3}, "[5, 0]"},
      {"down from the bottom row to an icon", 5, 12, 2, {}, {}, "[5, 2]"},
      {"down from the bottom row past a disabled icon", 5, 12, 2, {}, {2}, "[5, 7]"},
      {"left from bag 4 into bag 5", 4, 4, 3, {4}, {}, "[5, 14]"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so that owned bags and disabled icons do not carry over to the
    // next.
    SetUp();
    for (int b : c.owned) Field(Bag(b), Owns) = true;
    for (int s : c.disabled) Field(SlotOf(5, s), Enabled) = false;
    Select(c.fromBag, c.fromSlot);
    CallScript("Inventory_SetSelector", {c.dir});
    EXPECT_EQ(Selected(), c.to) << c.what;
    // One move sound is expected in every case, even where the cursor stays put.
    EXPECT_EQ(InventoryCalls(), std::vector<std::string>{"audio_play_sound_stopall(169, 1, 0)"}) << c.what;
    TearDown();
  }
  // The last case has taken its world down, and the framework still calls TearDown after the test,
  // so it is given a new one.
  SetUp();
}

TEST_F(InventoryScreen, APictureSitsByItsOriginWithItsCorrection) {
  CSprite corrected, plain;
  corrected.xOrigin = 8;
  corrected.yOrigin = 16;
  plain.xOrigin = 3;
  plain.yOrigin = 4;
  Sprite_TablePut(431, &corrected);
  Sprite_TablePut(432, &plain);
  Sprite_TablePut(462, &plain);
  // Sprite 431 has 1 and 3 added to its origin of (8, 16).
  EXPECT_EQ(Address(CallScriptAs(hero_, "Inventory_GetPosOffset", {431, 0})), "[9, 19]");
  EXPECT_EQ(Address(CallScriptAs(hero_, "Inventory_GetPosOffset", {432, 0})), "[3, 4]");
  // Sprites 432 and 462 share one picture, yet 462 comes out 2 lower: the correction goes by the
  // sprite's number, not by its origin.
  EXPECT_EQ(Address(CallScriptAs(hero_, "Inventory_GetPosOffset", {462, 0})), "[3, 6]");
  EXPECT_EQ(Address(Var(hero_, Offset)), "[3, 6]") << "the caller's own Offset";
  // The table was given the addresses of local sprites, so it is cleared before they go out of
  // scope.
  Sprite_TableClear();
}

// Bag 3 is owned but empty, so the cursor cannot stay at [3, 1] and moves to the bag's icon at [5,
// 3]. Bag 3 opens all the same, because the cursor on its icon counts as well.
TEST_F(InventoryScreen, OpeningCorrectsTheCursorAndOpensOnlyTheBagUnderIt) {
  Unlock(2);
  OwnBag(3);
  OwnBag(2);
  Put(2, 0, 5, 0, 4);
  Select(3, 1);  // bag 3 holds nothing
  Open();
  EXPECT_EQ(Selected(), "[5, 3]");
  EXPECT_EQ(Statuses(), "000201");
  EXPECT_EQ(Field(Bag(3), Position).Real(), 1);
  EXPECT_TRUE(Glob(Paused).Truthy());
  // Icon 0 is enabled without any OwnBag call; icons 1 and 4 are off because their bags are not
  // owned.
  for (int s = 0; s < 5; ++s) EXPECT_EQ(Field(SlotOf(5, s), Enabled).Truthy(), s == 0 || s == 2 || s == 3) << s;
  EXPECT_EQ(Address(Var(screen_, BagCount)), "[0, 0, 4, 0, 0]");
  EXPECT_EQ(Value(Var(screen_, MenuStr)).Text(), std::string("EQUIP   USE   DROP   INFO"));
  // The entry after the four rows marks the end of the menu text, so it equals the text's width.
  EXPECT_EQ(Var(screen_, MenuItemPos)[4].Real(), Var(screen_, MenuStrW).Real());
  EXPECT_EQ(Var(screen_, depth).Real(), -1000);
  EXPECT_EQ(Var(screen_, MenuY).Real(), 2000 + 50 + 88 - 13);
  // A cursor in a bag that holds items stays, and that bag starts open without sliding.
  TearDown();
  SetUp();
  OwnBag(2);
  Put(2, 0, 5, 0, 4);
  Select(2, 0);
  Open();
  EXPECT_EQ(Selected(), "[2, 0]");
  EXPECT_EQ(Statuses(), "002001");
  EXPECT_EQ(Field(Bag(2), Position).Real(), 1);
}

// A bag caught halfway is finished at once: opening (1) becomes 2 with Position 1, closing (3)
// becomes 0 with Position 0. The central bag, still opening after Open, ends at 2 as well.
TEST_F(InventoryScreen, ClosingSnapsMovingBagsAndFreesTheHero) {
  Open();
  Field(Bag(0), Status) = int64_t{1};
  Field(Bag(4), Status) = int64_t{3};
  Field(Bag(4), Position) = 0.4;
  // State 26 is set back to 1 when the screen goes, while state 6 further down is kept.
  Var(hero_, State) = 26;
  ASSERT_EQ(RunEvent("bws_Object_oInventory_Destroy_0", screen_), "");
  EXPECT_EQ(Statuses(), "200002");
  EXPECT_EQ(Field(Bag(0), Position).Real(), 1);
  EXPECT_EQ(Field(Bag(4), Position).Real(), 0);
  EXPECT_EQ(Glob(InventoryInst).Real(), -4);
  EXPECT_FALSE(Glob(Paused).Truthy());
  EXPECT_EQ(Var(hero_, State).Real(), 1);
  // A hero holding an item used from the screen keeps it.
  Open();
  Var(hero_, State) = 6;
  ASSERT_EQ(RunEvent("bws_Object_oInventory_Destroy_0", screen_), "");
  EXPECT_EQ(Var(hero_, State).Real(), 6);
}

TEST_F(InventoryScreen, TheScreenOpensInTenStepsAndEndsWhenItHasClosed) {
  Open();
  // A step adds 0.1 to the Position, so nine steps leave the bag opening and the tenth completes
  // it.
  for (int i = 1; i <= 9; ++i) {
    Step();
    EXPECT_EQ(Field(Bag(5), Status).Real(), 1) << i;
  }
  Step();
  EXPECT_EQ(Field(Bag(5), Status).Real(), 2);
  // Status 3 starts the closing, which also takes ten steps; the tenth removes the screen
  // instance.
  Field(Bag(5), Status) = int64_t{3};
  for (int i = 1; i <= 9; ++i) Step({"right"});
  EXPECT_EQ(Selected(), "[5, 5]") << "no input while closing";
  EXPECT_TRUE(Alive(screen_));
  Step();
  EXPECT_FALSE(Alive(screen_));
}

TEST_F(InventoryScreen, StrafeFansTheOwnedBagsOut) {
  struct Case {
    const char* what;
    std::vector<int> owned;
    double bag1X, bag3X;
  };
  // The second case does not own bag 3 and still expects its X at 145 (111 + 34), as the spread
  // moves a closed bag too. With bag 1 alone, neither bag moves sideways.
  const Case cases[] = {{"food and pendant bags", {1, 3}, 67 - 34, 111 + 34},
                        {"the bomb bag spreads them too (bag 3 is shifted closed)", {1, 2}, 67 - 34, 111 + 34},
                        {"only the food bag", {1}, 67, 111}};
  for (const Case& c : cases) {
    SetUp();
    for (int b : c.owned) OwnBag(b);
    Open();
    for (int i = 0; i < 10; ++i) Step({}, true);
    EXPECT_EQ(Field(Bag(1), Status).Real(), 2) << c.what;
    EXPECT_NEAR(Field(Bag(1), X).Real(), c.bag1X, 1e-9) << c.what;
    EXPECT_NEAR(Field(Bag(1), Y).Real(), 16, 1e-9) << c.what;
    EXPECT_NEAR(Field(Bag(3), X).Real(), c.bag3X, 1e-9) << c.what;
    EXPECT_EQ(Field(Bag(0), Status).Real(), 2) << c.what << ": bag 0 is always owned";
    EXPECT_EQ(Field(Bag(4), Status).Real(), 0) << c.what << ": not owned";
    // Released, the bags fold back and close.
    Step();
    // Fan is 2 while the bags fold back and 0 once they are closed. This step and the nine that
    // follow make the full ten.
    EXPECT_EQ(Var(screen_, Fan).Real(), 2) << c.what;
    for (int i = 0; i < 9; ++i) Step();
    EXPECT_EQ(Statuses(), "000002") << c.what;
    EXPECT_EQ(Var(screen_, Fan).Real(), 0) << c.what;
    TearDown();
  }
  SetUp();
  // The bag the cursor is in stays open when strafe is let go.
  OwnBag(4);
  // The item lets the cursor stay at [4, 0] when the screen opens; in an empty bag it would be
  // moved to the icon.
  Put(4, 0, 14, 0, 1);
  Select(4, 0);
  Open();
  for (int i = 0; i < 10; ++i) Step({}, true);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Statuses(), "000022");
}

TEST_F(InventoryScreen, MovingAlongTheIconsClosesOneBagAndOpensTheNext) {
  OwnBag(4);
  Select(5, 0);
  Open();
  EXPECT_EQ(Statuses(), "200001");
  Step({"left"});
  Step({"right"});  // back from bag 0 to icon 0: bag 0 stays open
  EXPECT_EQ(Selected(), "[5, 0]");
  // Icons 1 to 3 are disabled, so one press goes from 0 to 4. Both slides start in that same step,
  // bag 0 closing while bag 4 opens.
  Step({"right"});
  EXPECT_EQ(Selected(), "[5, 4]") << "past the icons of bags not owned";
  EXPECT_EQ(Field(Bag(0), Status).Real(), 3);
  EXPECT_EQ(Field(Bag(4), Status).Real(), 1);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Field(Bag(0), Status).Real(), 0);
  EXPECT_EQ(Field(Bag(4), Status).Real(), 2);
  EXPECT_NEAR(Field(Bag(4), X).Real(), 189, 1e-9);
}

TEST_F(InventoryScreen, TheMenuSkipsDisabledRowsAndCarriesOutTheSelectedOne) {
  Unlock(3);
  Put(5, 5, 13, 2, 7);
  // The catalogue has to be changed before the menu opens, since the rows take their flags at that
  // moment.
  Field(Glob(ItemData)[13].Get(), CanEquip) = false;
  Select(5, 5);
  Open();
  for (int i = 0; i < 10; ++i) Step();
  // "item" on an item that cannot be equipped counts as not pressed: "sword" opens the menu.
  Step({"item", "sword"});
  EXPECT_TRUE(Var(screen_, MenuEnable).Truthy());
  EXPECT_FALSE(MenuRow(0));
  EXPECT_EQ(Var(screen_, MenuSelectionIndex).Real(), 1) << "the first enabled row";
  // From row 1 the selection meets the disabled row 0, goes to -1 and wraps to 3.
  Step({"left"});
  EXPECT_EQ(Var(screen_, MenuSelectionIndex).Real(), 3) << "past EQUIP, wrapping to INFO";
  Step({"left"});
  EXPECT_EQ(Var(screen_, MenuSelectionIndex).Real(), 2);
  // DROP: the whole stack lies next to the hero as one item that shows no message.
  Step({"sword"});
  EXPECT_FALSE(Var(screen_, MenuEnable).Truthy());
  EXPECT_EQ(Holds(5, 5), "-");
  CInstance* dropped = First(212);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(Var(dropped, Amount).Real(), 7);
  EXPECT_FALSE(Var(dropped, Get_ShowDialogue).Truthy());

  // Only INFO left: the selection cannot leave it.
  Put(5, 5, 13, 2, 1);
  Field(Glob(ItemData)[13].Get(), CanUse) = false;
  Field(Glob(ItemData)[13].Get(), CanDrop) = false;
  // The selection starts at row 0 and passes three disabled rows before it stops at 3.
  Step({"sword"});
  EXPECT_EQ(Var(screen_, MenuSelectionIndex).Real(), 3);
  InventoryCalls().clear();
  Step({"right"});
  Step({"left"});
  EXPECT_EQ(Var(screen_, MenuSelectionIndex).Real(), 3);
  // INFO opens the dialogue box in front of the screen; the cursor waits until it has gone.
  Step({"sword"});
  const Value box = Glob(DB_Inst);
  ASSERT_TRUE(CallScript("instance_exists", {box}).Truthy());
  EXPECT_EQ(Field(box, depth).Real(), -1001);
  EXPECT_EQ(Field(box, Y).Real(), 146);
  EXPECT_EQ(std::string(CallMethodOf(screen_, DBScriptFunction_Inventory_ItemInfo).Text()), "Name 13 2 1:^Info 13 2");
  Step({"down"});
  EXPECT_EQ(Selected(), "[5, 5]");
  CallScript("instance_destroy", {box});
  Room_ApplyActivationChanges(g_currentRoom);
  // This step finds the box gone and clears DB_Started at its end; a "down" pressed in it would be
  // lost.
  Step();
  Step({"down"});
  EXPECT_EQ(Selected(), "[5, 10]");
}

TEST_F(InventoryScreen, AUseDecidesWhetherTheMenuAndTheScreenStayOpen) {
  struct Case {
    const char* what;
    int cls;
    double magic;
    bool menuOpen;
    int screenStatus;
    const char* equipped;
  };
  // Bombs leave the menu flag true because their path ends the step before it is cleared, and a
  // closing screen reads no more input. The cape clears the flag first, then equips its own slot
  // and closes the screen.
  const Case cases[] = {
      {"bombs close the screen", 5, 0, true, 3, "[-1, -1]"},
      {"a ring keeps the menu open", 38, 20, true, 2, "[-1, -1]"},
      {"a potion closes the menu only", 36, 0, false, 2, "[-1, -1]"},
      {"the cape is equipped and closes the screen", 9, 20, false, 3, "[5, 5]"},
      {"a refused cape leaves the menu open", 9, 0, true, 2, "[-1, -1]"},
  };
  for (const Case& c : cases) {
    SetUp();
    Unlock(3);
    Put(5, 5, c.cls, 0, 2);
    // The magic is the amount held for class 26: with 20 the cape works, with 0 its use fails and
    // nothing closes.
    ItemState(26, Amount) = c.magic;
    Select(5, 5);
    Open();
    // Brings the screen to Status 2, so that a 3 found later must come from the use.
    for (int i = 0; i < 10; ++i) Step();
    Step({"sword"});  // the menu, on EQUIP
    Step({"right"});  // USE
    ASSERT_EQ(Var(screen_, MenuSelectionIndex).Real(), 1) << c.what;
    Step({"sword"});
    EXPECT_EQ(Var(screen_, MenuEnable).Truthy(), c.menuOpen) << c.what;
    EXPECT_EQ(Field(Bag(5), Status).Real(), c.screenStatus) << c.what;
    EXPECT_EQ(Address(Field(Inv(), SlotEquiped)), c.equipped) << c.what;
    TearDown();
  }
  SetUp();
}

}  // namespace bw::game::screen_test

namespace bw::game::screen_test {

// The Draw event runs through every bag, item and amount without a report, with the curse box.
TEST_F(InventoryScreen, TheDrawEventRunsOverEveryBagAndItem) {
  CSprite picture;
  picture.width = 20;
  picture.height = 20;
  picture.frameCount = 6;
  // The sprites that the drawing code names by constant, and 402, which serves below as the
  // screen's own panel picture.
  for (int s : {400, 401, 402, 403, 412, 413, 414, 415, 470}) Sprite_TablePut(s, &picture);
  Unlock(4);
  OwnBag(2);
  Put(2, 0, 5, 0, 4);
  // The items are picked for their branches in Inventory_DrawItem: 44 has a fixed sprite, 31 takes
  // its frame from the level, and 39 has an amount of 0.
  Put(0, 0, 44, 1);
  Put(5, 5, 39, 0, 0);
  Put(5, 6, 31, 0, 1);
  // The cursor on icon 2 makes bag 2 open together with the screen.
  Select(5, 2);
  Open();
  Var(screen_, sprite_index) = 402;
  // One step takes the central bag to Position 0.1, the alpha expected below. Bag 2 is given the
  // same alpha although it is fully open.
  Step();
  Glob(Cursed) = true;
  // The backslash stands for a line break, which the curse box has to turn into a space.
  Glob(CurseEffectStr) = "Pendants no longer\\work.";
  Glob(CurseTaskStr) = "Kill 15 enemies.";
  Glob(CurseTaskCount) = 15;
  Glob(Font_ItemValues) = -1;
  InventoryCalls().clear();
  EXPECT_EQ(RunEvent("bws_Object_oInventory_Draw_0", screen_), "");
  // Bags in their draw order, the open ones only, faded with the opening central bag.
  EXPECT_EQ(InventoryCalls(), (std::vector<std::string>{"PixelRender(2, 0.1)", "PixelRender(5, 0.1)"}));
  Sprite_TableClear();
}

}  // namespace bw::game::screen_test
