// The inventory record after start-up: the item states by catalogue type, the bags' places and
// slot positions, the central bag's flags, the screen places and the cursor's move table.

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"

namespace bw::game::inventory_record_test {

// Checks what Inventory_InitData leaves behind, which the fixture's SetUp has already run over a
// catalogue of 51 classes. The tests only read the global record and move table, mostly turning
// nested arrays into text with Address so that a whole row compares at once. Expected numbers rest
// on the fixture's six-frame sprites and on the bag shapes, so changing either shifts them.
class InventoryRecord : public test::InventoryWorld {
 protected:
  inline static BW_VAR(Index_Min);
  inline static BW_VAR(Index_Max);
  inline static BW_VAR(W);
  inline static BW_VAR(H);
  inline static BW_VAR(X1);
  inline static BW_VAR(Y1);
  inline static BW_VAR(X2);
  inline static BW_VAR(Y2);
  inline static BW_VAR(DialogueBox_Y);
  inline static BW_VAR(CurseBox_X);
  inline static BW_VAR(CurseBox_Y);
  inline static BW_VAR(InventorySlotMap);
  inline static BW_VAR(InventoryInst);
  inline static BW_VAR(InventoryDrawBagOrder);
  inline static BW_VAR(StartingGear);
};

TEST_F(InventoryRecord, EachClassGetsTheStateOfItsCatalogueType) {
  // Type 0 a counter, 1 and 4 an owned flag per index, 2 a level, 3 a count per index, 5 none.
  for (int c = 0; c < 51; ++c) {
    // This is the player's state, held in the inventory record; the catalogue is a global that is
    // also called ItemData.
    const Value state = Field(Inv(), ItemData)[c];
    switch (StartType(c)) {
      case 0: EXPECT_EQ(Field(state, Amount).Real(), 0) << c; break;
      case 1:
      case 4: EXPECT_EQ(Address(Field(state, Owns)), "[0, 0, 0, 0, 0, 0]") << c; break;
      case 2:
        EXPECT_FALSE(Field(state, Owns).Truthy()) << c;
        EXPECT_EQ(Field(state, Index).Real(), -1) << c;
        EXPECT_EQ(Field(state, Index_Min).Real(), -1) << c;
        // The highest index is the frame count less one: 6 - 1 = 5.
        EXPECT_EQ(Field(state, Index_Max).Real(), 5) << c;
        break;
      case 3: EXPECT_EQ(Address(Field(state, Amount)), "[0, 0, 0, 0, 0, 0]") << c; break;
      default: EXPECT_EQ(state.Kind(), uint32_t(KIND_REAL)) << c << ": a class without state keeps 0";
    }
  }
  // Bag 5 has five columns, so slot 5 is the first one below the icon row.
  EXPECT_EQ(Address(Field(Inv(), SlotSelected)), "[5, 5]");
  EXPECT_EQ(Address(Field(Inv(), SlotEquiped)), "[-1, -1]");
  EXPECT_EQ(Glob(InventoryInst).Real(), -4);
  EXPECT_EQ(Address(Glob(InventoryDrawBagOrder)), "[1, 3, 2, 0, 4, 5]");
  EXPECT_EQ(Glob(StartingGear).Get().Kind(), uint32_t(KIND_INT64));
}

TEST_F(InventoryRecord, TheBagsLieAroundTheCentralBag) {
  struct Case {
    int bag;
    double w, h, x1, y1, x2, y2;
    bool owned;
    int slot;
    double slotX, slotY;
  };
  // Bag 5 is placed while still 78 high: x = (256 - 122) / 2 = 67 and y = (224 - 78 - 62 - 16) / 2
  // + 16 = 50. Only then does it grow by 10 to 88. Bag 0 opens left to 67 - 56 = 11, and bag 4
  // opens right to 67 + 122 = 189.
  const Case cases[] = {
      {0, 56, 78, 67, 50, 11, 50, true, 5, 96, 101},   {1, 78, 34, 67, 50, 67, 16, false, 2, 118, 57},
      {2, 34, 34, 111, 50, 111, 16, false, 0, 118, 57}, {3, 78, 34, 111, 50, 111, 16, false, 0, 118, 57},
      {4, 56, 78, 133, 50, 189, 50, false, 0, 140, 57}, {5, 122, 88, 67, 50, 67, 50, true, 14, 162, 101},
  };
  for (const Case& c : cases) {
    const Value b = Bag(c.bag);
    EXPECT_EQ(Field(b, W).Real(), c.w) << c.bag;
    EXPECT_EQ(Field(b, H).Real(), c.h) << c.bag;
    EXPECT_EQ(Field(b, X1).Real(), c.x1) << c.bag;
    EXPECT_EQ(Field(b, Y1).Real(), c.y1) << c.bag;
    EXPECT_EQ(Field(b, X2).Real(), c.x2) << c.bag;
    EXPECT_EQ(Field(b, Y2).Real(), c.y2) << c.bag;
    EXPECT_EQ(Field(b, X).Real(), c.x1) << c.bag << ": a bag starts closed";
    EXPECT_EQ(Field(b, Owns).Truthy(), c.owned) << c.bag;
    EXPECT_EQ(Field(SlotOf(c.bag, c.slot), X).Real(), c.slotX) << c.bag;
    EXPECT_EQ(Field(SlotOf(c.bag, c.slot), Y).Real(), c.slotY) << c.bag;
  }
  EXPECT_EQ(Field(SlotOf(5, 0), X).Real(), 74);
  // Slots start 7 pixels inside the bag and lie 22 apart; slot 7 is row 1, column 2, so 67 + 7 +
  // 44 = 118.
  EXPECT_EQ(Field(SlotOf(5, 7), X).Real(), 118);
  EXPECT_EQ(Field(SlotOf(5, 7), Y).Real(), 79);
  for (int s = 0; s < 15; ++s) {
    EXPECT_EQ(Field(SlotOf(5, s), Ignore).Truthy(), s < 5) << s;
    EXPECT_EQ(Field(SlotOf(5, s), Locked).Truthy(), s >= 5) << s;
  }
  // Uses the grown height: 50 + 88 + 16 - 8 = 146.
  EXPECT_EQ(Field(Inv(), DialogueBox_Y).Real(), 146);
  EXPECT_EQ(Field(Inv(), CurseBox_X).Real(), 12);
  EXPECT_EQ(Field(Inv(), CurseBox_Y).Real(), 151);
  // Nothing can be placed automatically until a general slot is unlocked.
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {13, 0})), "[5, -1]");
}

TEST_F(InventoryRecord, TheMoveTableHoldsFallbacksOnTheIconRowOnly) {
  const Value map = Glob(InventorySlotMap);
  EXPECT_EQ(Address(map[5][0]), "[[5, 10, 5, 10], [5, 5, 5, 5], [0, 1, 5, 4], [5, 1, 5, 1]]");
  // Up from icon 1 enters bag 1 at slot 1, or falls back to slot 11 of bag 5.
  EXPECT_EQ(Address(map[5][1][0]), "[1, 1, 5, 11]");
  EXPECT_EQ(Address(map[5][4][3]), "[4, 0, 5, 0]");
  EXPECT_EQ(Address(map[5][5]), "[[5, 0], [5, 10], [5, 9], [5, 6]]");
  EXPECT_EQ(Address(map[0][3][3]), "[5, 5]");
  EXPECT_EQ(Address(map[4][4][2]), "[5, 14]");
  EXPECT_EQ(Address(map[2][0]), "[[2, 0], [5, 2], [2, 0], [2, 0]]");
  // Address prints an integer and a real alike, so the kind needs its own check.
  EXPECT_EQ(map[5][0][0][0].Kind(), uint32_t(KIND_INT64)) << "bag numbers are integers";
}

}  // namespace bw::game::inventory_record_test
