// Rollback input bits: widths per key class, the default definition's layout, values packed most
// significant bit first and read back, and the input struct scripts get.

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/rollback/rollback_input.h"
#include "runner/value/entry/entry_points.h"

namespace bw::rollback_input_test {

TEST(RollbackInputBits, WidthsOfTheKeyClasses) {
  struct Case {
    int32_t code, width;
  };
  // Codes at both ends of a range stand for it. A button's pressure goes up to 250 and needs 8
  // bits, an axis up to 500 and needs 9. 300 matches no range, so it counts as a key and still
  // takes its one bit, although keys above 255 read as not held.
  const Case cases[] = {{1, 1},      {5, 1},      {65, 1},     {32769, 1}, {32775, 8}, {32776, 8},
                        {32785, 9},  {32788, 9},  {40960, 32}, {40961, 32}, {40962, 14}, {40963, 14},
                        {40964, 1},  {40965, 1},  {300, 1}};
  for (const Case& c : cases) EXPECT_EQ(Rollback_InputWidth(c.code), c.width) << c.code;
}

TEST(RollbackInputBits, ValuesArePackedMostSignificantBitFirstAndCut) {
  struct Case {
    int32_t position, width;
    uint32_t value, readBack;
  };
  // Most of these values straddle bytes: 32 bits from position 7 touch five. 16384 is bit 14, just
  // past a 14-bit field, so only the 5 survives. 0xfffffff6 is -10 as a signed number, which a
  // room coordinate may be.
  const Case cases[] = {
      {0, 1, 1, 1}, {3, 8, 250, 250}, {5, 9, 250, 250}, {1, 14, 16384 + 5, 5}, {7, 32, 0xfffffff6u, 0xfffffff6u}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(8, 0);
    Rollback_BitsPut(bytes.data(), c.position, c.width, c.value);
    EXPECT_EQ(Rollback_BitsGet(bytes.data(), c.position, c.width), c.readBack) << c.position << "/" << c.width;
  }
  // A round trip would pass with either bit order as long as both functions agreed, so this checks
  // the byte itself. Lowest bit first would set bit 6 and give 0x40.
  std::vector<uint8_t> one(2, 0);
  Rollback_BitsPut(one.data(), 3, 4, 0x8);  // the top bit of the value goes first: bit 3
  EXPECT_EQ(one[0], 0x08);
}

class RollbackInputStruct : public registries_test::World {
 protected:
  void TearDown() override {
    // The definition and buffers are process-wide and would otherwise carry over into the next
    // test.
    Rollback_ResetInputDefinition();
    World::TearDown();
  }
};

TEST_F(RollbackInputStruct, DefaultDefinitionLayoutAndReadBack) {
  Rollback_ResetInputDefinition();
  Rollback_EnsureInputDefinition();
  const auto& d = Rollback_InputDefinition();
  ASSERT_EQ(d.size(), 12u);
  EXPECT_EQ(d.front().label, "space");
  EXPECT_EQ(d.back().label, "z");  // bit 11: bit 3 of byte 1
  EXPECT_EQ(Rollback_InputBytesPerPlayer(), 2);

  // The buffers take their size from the definition, so it has to be in place first. With two
  // bytes each, player 1's record starts at byte 2.
  Rollback_SetupInputBuffers(2);
  auto& sync = Rollback_SynchronisedInput();
  ASSERT_EQ(sync.size(), 4u);
  sync[2] = 0x01;  // player 1: space held
  sync[3] = 0x08;  // player 1: z held
  // The first shift makes z's held bit the previous input; the second moves it to the frame
  // before, where the release is detected.
  Rollback_ShiftInputs();
  sync.assign(4, 0);
  sync[2] = 0x01;  // space still held, z let go
  Rollback_ShiftInputs();
  RValue out;
  Value_InitUndefined(&out);
  out.flags = 0;
  Rollback_GetPlayerInputStruct(1, false, &out);
  ASSERT_EQ(out.Kind(), KIND_OBJECT);
  auto member = [&](const char* name) { return RValue_ToReal(VxObjectBase::FindSlotByName(out.obj, name)); };
  EXPECT_EQ(member("space"), 1);
  EXPECT_EQ(member("space_pressed"), 0);
  EXPECT_EQ(member("z"), 0);
  EXPECT_EQ(member("z_released"), 1);
  EXPECT_EQ(registries_test::RaisedError([&] { Rollback_GetPlayerInputStruct(2, false, &out); }),
            "Input player_id 2 is out of range.");
}

TEST_F(RollbackInputStruct, StickAndTriggerValuesReadBackExactly) {
  Rollback_ResetInputDefinition();
  RValue def;
  def.flags = 0;
  RValue_InitNewStruct(&def);
  def.obj->SetReal("jump", 32, 0);
  def.obj->SetReal("move", 32785, 0);
  def.obj->SetReal("fire", 32775, 0);
  Rollback_ParseInputDefinition(def.obj);
  EXPECT_EQ(Rollback_InputBytesPerPlayer(), 3);  // 1 + 9 + 8 bits
  Rollback_SetupInputBuffers(1);
  auto& sync = Rollback_SynchronisedInput();
  // Sorted by key code: jump (1 bit), fire (8 bits), move (9 bits).
  Rollback_BitsPut(sync.data(), 1, 8, 125);
  // 250 is the stick at rest: 250 / 500 * 2 - 1 = 0.
  Rollback_BitsPut(sync.data(), 9, 9, 250);
  Rollback_ShiftInputs();
  RValue out;
  Value_InitUndefined(&out);
  out.flags = 0;
  Rollback_GetPlayerInputStruct(0, false, &out);
  EXPECT_EQ(RValue_ToReal(VxObjectBase::FindSlotByName(out.obj, "fire")), 0.5);
  EXPECT_EQ(RValue_ToReal(VxObjectBase::FindSlotByName(out.obj, "move")), 0.0);
}

}  // namespace bw::rollback_input_test
