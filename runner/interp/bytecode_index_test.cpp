/*
 * Tests the instruction index through the buffer calls: hand-made words go in, then the checks
 * compare the routine and number given to each instruction, or the buffer that the registry names
 * as builder. The fixture fills the global opcode table with distinct empty routines, so comparing
 * function pointers shows which one was picked. Buffers borrow their bytecode from arrays of the
 * test.
 */
#include "runner/interp/bytecode_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/value/objects/code_unit.h"

namespace {

void OpA(VM_Frame*) {}
void OpB(VM_Frame*) {}
void IntToRealOp(VM_Frame*) {}
void CallBuiltinOp(VM_Frame*) {}
void CallScriptOp(VM_Frame*) {}
void PopSelfOp(VM_Frame*) {}

// Bit 30 is OR-ed on top of the opcode, so opcodes here must stay below 0x20. Word(0x19, 2, true)
// gives 0x59020000.
uint32_t Word(uint32_t opcode, uint32_t type, bool operand, uint32_t low = 0) {
  return (opcode << 24) | (type << 16) | (operand ? 0x40000000u : 0) | low;
}

class InstructionIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is global to the process, so it is copied whole here and put back in TearDown;
    // otherwise later tests would run with these stubs.
    saved_ = VM_OpcodeTable;
    for (auto& op : VM_OpcodeTable.opcodes) op = OpA;
    // 0x19 gets its own generic routine, which lets a test tell a call that stayed generic from
    // other instructions.
    VM_OpcodeTable.opcodes[0x19] = OpB;
    VM_OpcodeTable.intToReal = IntToRealOp;
    VM_OpcodeTable.callBuiltin = CallBuiltinOp;
    VM_OpcodeTable.callScript = CallScriptOp;
    VM_OpcodeTable.popToSelfVar = PopSelfOp;
  }
  void TearDown() override { VM_OpcodeTable = saved_; }

  // A buffer over `words` that does not own them.
  static void Over(VMBuffer& b, std::vector<uint32_t>& words) {
    // The vector must outlive the buffer's use and must not grow meanwhile, since both the
    // bytecode pointer and the registry key are its storage address.
    b.bytecode = reinterpret_cast<uint8_t*>(words.data());
    b.size = int32_t(words.size() * 4);
  }
  static bw::VMOpcodeHandler* Handlers(VMBuffer& b) {
    return static_cast<bw::VMOpcodeHandler*>(b.handlerTable);
  }
  static int32_t* Offsets(VMBuffer& b) { return static_cast<int32_t*>(b.offsetTable); }

  bw::VMOpcodeTable saved_;
};

TEST_F(InstructionIndexTest, SpecialisedRoutinesAndOperandWordsAreDecodedOnce) {
  std::vector<uint32_t> code = {
      Word(0x07, 0, false) | (uint32_t('R') << 16),                   // int -> real
      Word(0x19, 2, true), 5,                                          // built-in 5
      Word(0x19, 2, true), 100003,                                     // script 3
      Word(0x19, 2, true), 499999,                                     // kept generic
      Word(0x05, 5, true, 0xfff9) | (5u << 20), 0,                     // pop into self
      Word(0x01, 0, true), 0, 0,                                       // 8-byte operand
      Word(0x02, 9, true),                                             // type 9: no operand
  };
  VMBuffer b;
  Over(b, code);
  bw::Interp_VMBufferPrepareInstructionIndex(&b);
  bw::VMOpcodeHandler* h = Handlers(b);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h[0], IntToRealOp);
  EXPECT_EQ(h[1], CallBuiltinOp);
  EXPECT_EQ(h[2], CallScriptOp);
  EXPECT_EQ(h[3], OpB);
  EXPECT_EQ(h[4], PopSelfOp);
  EXPECT_EQ(h[5], OpA);
  EXPECT_EQ(h[6], OpA);
  // The 13 words hold 7 instructions. The fourteenth entry lies one past the code and must read
  // -1, like an operand word.
  const std::vector<int32_t> expected = {0, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, -1, 6, -1};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Offsets(b)[i], expected[i]) << i;
  // The index goes first, while the bytecode address that keys the registry is still set; then the
  // pointer to the vector's storage is dropped before the buffer is destroyed.
  bw::Interp_InterpreterFreeInstructionIndex(&b);
  b.bytecode = nullptr;
}

TEST_F(InstructionIndexTest, BuffersOverTheSameBytecodeShareOneIndex) {
  std::vector<uint32_t> code = {Word(0x01, 0, false), Word(0x02, 0, false)};
  VMBuffer* first = new VMBuffer();
  VMBuffer* second = new VMBuffer();
  Over(*first, code);
  Over(*second, code);
  bw::Interp_VMBufferPrepareInstructionIndex(first);
  bw::Interp_VMBufferPrepareInstructionIndex(second);
  EXPECT_EQ(first->handlerTable, second->handlerTable);
  // Both buffers were prepared, yet the registry still names the one that built the tables.
  EXPECT_EQ(bw::Interp_InstructionIndexBuilder(first->bytecode), first);
  delete second;  // the borrower frees nothing
  EXPECT_EQ(bw::Interp_InstructionIndexBuilder(first->bytecode), first);
  EXPECT_EQ(Handlers(*first)[1], OpA);
  delete first;
  // The builder is gone by now, so the lookup takes the address from the vector itself.
  EXPECT_EQ(bw::Interp_InstructionIndexBuilder(reinterpret_cast<uint8_t*>(code.data())), nullptr);
  // A later buffer at the same address builds afresh instead of taking freed tables.
  VMBuffer third;
  Over(third, code);
  bw::Interp_VMBufferPrepareInstructionIndex(&third);
  EXPECT_EQ(bw::Interp_InstructionIndexBuilder(third.bytecode), &third);
  bw::Interp_InterpreterFreeInstructionIndex(&third);
  third.bytecode = nullptr;
}

TEST_F(InstructionIndexTest, EmptyAndTruncatedBytecodeGetsSafeTables) {
  static uint8_t empty[4];
  VMBuffer b;
  b.bytecode = empty;
  b.size = 0;
  bw::Interp_VMBufferPrepareInstructionIndex(&b);
  // With no instructions, entry 0 is already the spare one: a null routine and offset -1.
  EXPECT_EQ(Handlers(b)[0], nullptr);
  EXPECT_EQ(Offsets(b)[0], -1);
  bw::Interp_InterpreterFreeInstructionIndex(&b);

  // An instruction whose operand runs past the end is the last one indexed.
  std::vector<uint32_t> code = {Word(0x01, 0, false), Word(0x01, 0, true)};
  VMBuffer t;
  Over(t, code);
  bw::Interp_VMBufferPrepareInstructionIndex(&t);
  EXPECT_EQ(Offsets(t)[0], 0);
  // The second word asks for an 8-byte operand although the code ends right after it; the word
  // itself is still numbered 1.
  EXPECT_EQ(Offsets(t)[1], 1);
  bw::Interp_InterpreterFreeInstructionIndex(&t);
  b.bytecode = t.bytecode = nullptr;
}

// Forty separate vectors give forty distinct addresses, one instruction each.
TEST_F(InstructionIndexTest, RegistryKeepsEveryBlockAcrossGrowth) {
  std::vector<std::vector<uint32_t>> blocks(40, std::vector<uint32_t>{Word(0x03, 0, false)});
  std::vector<VMBuffer> buffers(40);
  for (size_t i = 0; i < blocks.size(); ++i) {
    Over(buffers[i], blocks[i]);
    bw::Interp_VMBufferPrepareInstructionIndex(&buffers[i]);
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(bw::Interp_InstructionIndexBuilder(buffers[i].bytecode), &buffers[i]);
  // Removing the even entries must leave the odd ones findable, whatever slots the removed ones
  // occupied.
  for (size_t i = 0; i < blocks.size(); i += 2) bw::Interp_InterpreterFreeInstructionIndex(&buffers[i]);
  for (size_t i = 1; i < blocks.size(); i += 2)
    EXPECT_EQ(bw::Interp_InstructionIndexBuilder(buffers[i].bytecode), &buffers[i]);
  for (auto& b : buffers) {
    // The even buffers are freed a second time here, so the call has to accept a buffer whose
    // tables are already gone.
    bw::Interp_InterpreterFreeInstructionIndex(&b);
    b.bytecode = nullptr;
  }
}

}  // namespace
