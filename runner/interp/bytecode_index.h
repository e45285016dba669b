#pragma once
// Instruction index of a bytecode block: the handler table (one interpreter routine per
// instruction, plus one spare entry) and the offset table (per 4-byte word of the bytecode, the
// number of the instruction starting there, -1 for operand words). Blocks that share the same
// bytecode share the tables through a registry keyed by the bytecode's address; only the block
// that built them frees them.
//
// Instruction word: bits 24-28 opcode, bits 16-19 data type, bit 30 set when an operand follows;
// operand size by data type 0..15: 8, 4, 4, 8, 4, 4, 4, 4, then 0.

#include <cstdint>

struct VM_Frame;
class VMBuffer;

namespace bw {

using VMOpcodeHandler = void (*)(VM_Frame* frame);

// The interpreter's routines. The interpreter fills this record at start-up; the index builder
// picks from it.
struct VMOpcodeTable {
  VMOpcodeHandler opcodes[32];
  VMOpcodeHandler intToReal;        // opcode 0x07 'R' form: int32 on top of the stack -> real
  VMOpcodeHandler callBuiltin;      // opcode 0x19, operand below 100000
  VMOpcodeHandler callScript;       // opcode 0x19, operand 100000..500000 except 499999
  VMOpcodeHandler popToSelfVar;     // opcode 0x05 store into a variable of self
};

struct InstructionIndex {
  VMOpcodeHandler* handlers = nullptr;
  int32_t* offsets = nullptr;
};

int32_t Interp_BytecodeOperandSize(uint32_t dataType);

// Builds (or borrows from the registry) the tables of `owner`'s bytecode. No effect when
// `index.handlers` is already set.
void Interp_InstructionIndexPrepare(const void* owner, const uint8_t* bytecode, uint32_t size,
                              InstructionIndex& index);
// Frees the tables when `owner` built them; a borrower only forgets them.
void Interp_InstructionIndexFree(const void* owner, const uint8_t* bytecode, InstructionIndex& index);

// The registry entry for a bytecode address, or null.
const void* Interp_InstructionIndexBuilder(const uint8_t* bytecode);

// The two operations on a code unit's buffer: the first run builds (or borrows) the tables; the
// buffer's destructor frees them when this buffer built them.
void Interp_VMBufferPrepareInstructionIndex(VMBuffer* buffer);
void Interp_InterpreterFreeInstructionIndex(VMBuffer* buffer);

}  // namespace bw

extern bw::VMOpcodeTable VM_OpcodeTable;
