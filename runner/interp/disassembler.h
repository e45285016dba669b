#pragma once
// The bytecode disassembler: one text line per instruction (address, offset, bytes, mnemonic
// with type suffixes, operand), for the interpreter's trace mode.

#include <cstdint>
#include <string>

namespace bw {

// Formats at most 4,095 characters and appends them to the text.
void TextBuilder_Printf(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the instruction at the offset to `console`; returns the next instruction's offset.
int32_t Disasm_Instruction(const uint8_t* code, int32_t offset, std::string* console);
// Every instruction from offset 0 until the length is reached.
void Disasm_Dump(const uint8_t* code, int32_t length, std::string* console);
const char* Disasm_OpcodeName(uint8_t opcode, int32_t immediate);
const char* Disasm_TypeSuffix(uint32_t type);
int32_t VM_OperandSize(uint32_t type);

}  // namespace bw
