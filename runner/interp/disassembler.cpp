/*
 * Turns bytecode into readable text. Disasm_Instruction decodes one word, appends its line and
 * returns the offset behind the operand, which Disasm_Dump feeds back in until the length is
 * reached. Names and strings are looked up in the interpreter's current tables, so the same bytes
 * can print differently depending on what is loaded or running.
 */
#include "runner/interp/disassembler.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "runner/value/heap/variable_names.h"

namespace bw {

void TextBuilder_Printf(std::string* text, const char* format, ...) {
  char line[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text->append(line);
}

int32_t VM_OperandSize(uint32_t type) {
  switch (type) {
    case 0: case 3: return 8;
    case 1: case 2: case 4: case 5: case 6: return 4;
    default: return 0;
  }
}

const char* Disasm_TypeSuffix(uint32_t type) {
  static const char* const kSuffixes[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                            ".~", ".u", "", "", "", "", "", ".e"};
  // The mask keeps the index inside the table; types 10 to 14 have an empty suffix.
  return kSuffixes[type & 0xF];
}

// Takes the whole top byte, flag bits included, not the 5-bit opcode. That is why 5 and 0x45 have
// different names and why call appears as both 0x99 and 0xD9.
const char* Disasm_OpcodeName(uint8_t opcode, int32_t immediate) {
  switch (opcode) {
    case 5: return "popv";
    case 7: return "conv";
    case 8: return "mul";
    case 9: return "div";
    case 10: return "rem";
    case 11: return "mod";
    case 12: return "add";
    case 13: return "sub";
    case 14: return "and";
    case 15: return "or";
    case 16: return "xor";
    case 17: return "neg";
    case 18: return "not";
    case 19: return "shl";
    case 20: return "shr";
    case 21: return "set";
    case 0x45: return "pop";
    case 0x80: return "pushv";
    case 0x84: return "push.i";
    case 0x86: return "dup";
    case 0x99: case 0xD9: return "call";
    case 0x9C: return "ret";
    case 0x9D: return "exit";
    case 0x9E: return "popz";
    case 0xB6: return "b";
    case 0xB7: return "bt";
    case 0xB8: return "bf";
    case 0xBA: return "pushenv";
    case 0xBB: return "popenv";
    case 0xC0: return "push";
    case 0xC1: return "push.l";
    case 0xC2: return "push.g";
    case 0xC3: return "push.b";
    case 0xFF: {
      static const char* const kExtended[] = {"chkindex", "pushaf", "popaf", "pushac", "setowner", "isstaticok",
                                              "setstatic", "savearef", "restorearef", "isnullish", "pushref"};
      // Immediate -1 picks entry 0, "chkindex", and -11 picks entry 10, "pushref"; other values
      // print as "break".
      if (immediate <= -1 && immediate >= -11) return kExtended[-immediate - 1];
      return "break";
    }
    default: return "unknown";
  }
}

int32_t Disasm_Instruction(const uint8_t* code, int32_t offset, std::string* console) {
  uint32_t word;
  // Copied rather than cast, because a byte pointer promises no alignment.
  std::memcpy(&word, code + offset, 4);
  const uint8_t opcode = uint8_t(word >> 24);
  const uint32_t t1 = (word >> 16) & 0xF, t2 = (word >> 20) & 0xF;
  // The low half is signed: 0xFFFF reads as -1.
  const int32_t immediate = int16_t(word & 0xFFFF);
  // Sized as the interpreter reads it: a `.ds` operand is a 4-byte index although the data
  // loader's table (VM_OperandSize) counts it as none.
  const int32_t end = offset + 4 + ((opcode & 0x40) != 0 ? vm::OperandSize(t1) : 0);
  std::string line;
  TextBuilder_Printf(&line, "[%08x] %08x : ", uint32_t(reinterpret_cast<uintptr_t>(code + offset)), uint32_t(offset));
  for (int32_t i = offset; i < end; ++i) TextBuilder_Printf(&line, "%02x", code[i]);
  // Pads the hex digits to 25 columns: 4 bytes give 8 digits and 17 spaces, and 12 bytes still
  // leave one space.
  line.append(size_t(std::max(0, 25 - 2 * (end - offset))), ' ');
  const char* name = Disasm_OpcodeName(opcode, immediate);
  line.append(name);
  int32_t width = int32_t(std::strlen(name));
  // Bit 0x20 of the opcode byte means no type suffix, as on branches. Otherwise bit 0x80 means one
  // suffix, and without it both types are shown, as in "add.d.d".
  if ((opcode & 0x20) == 0) {
    line.append(Disasm_TypeSuffix(t1));
    // Each suffix counts as two columns, so ".ds" moves its operand one column right, and the
    // tests expect exactly that.
    width += 2;
    if ((opcode & 0x80) == 0) {
      line.append(Disasm_TypeSuffix(t2));
      width += 2;
    }
  }
  if (width < 10) line.append(size_t(10 - width), ' ');
  const uint8_t* operand = code + offset + 4;
  // This opcode keeps its value in the low half of the word and has bit 0x40 clear, so the operand
  // branch below would not print it.
  if (opcode == 0x84) {
    TextBuilder_Printf(&line, "%d", immediate);
  } else if ((opcode & 0x40) != 0) {
    switch (t1) {
      case 0: { double d; std::memcpy(&d, operand, 8); TextBuilder_Printf(&line, "%f", d); break; }
      case 1: { float f; std::memcpy(&f, operand, 4); TextBuilder_Printf(&line, "%f", double(f)); break; }
      case 2: { int32_t v; std::memcpy(&v, operand, 4); TextBuilder_Printf(&line, "%d", v); break; }
      case 3: { long long v; std::memcpy(&v, operand, 8); TextBuilder_Printf(&line, "%lld", v); break; }
      case 4: { int32_t v; std::memcpy(&v, operand, 4); line.append(v == 1 ? "true" : "false"); break; }
      case 5: {
        uint32_t v;
        std::memcpy(&v, operand, 4);
        // Bit 29 decides whether a name is looked up; the number passed on is the low 27 bits,
        // without bits 27 and 28.
        if ((v & (1u << 29)) != 0) TextBuilder_Printf(&line, "$%s$", Variable_GetName(int32_t(v & 0x07FFFFFFu)));
        else line.append("$unknown$");
        break;
      }
      case 6: {
        uint32_t index;
        std::memcpy(&index, operand, 4);
        int32_t count = 0;
        const char* const* texts = Interp_VMGameStrings(&count);
        // The index is unsigned, so a negative value fails the bound too. A missing table, an
        // index past the end and a null entry all print as empty quotes.
        const char* text = texts != nullptr && index < uint32_t(count) ? texts[index] : nullptr;
        TextBuilder_Printf(&line, "\"%s\"", text != nullptr ? text : "");
        break;
      }
      case 7: {
        uint32_t index;
        std::memcpy(&index, operand, 4);
        const char* text = Interp_VMCurrentCodeString(index);
        TextBuilder_Printf(&line, "\"%s\"", text != nullptr ? text : "");
        break;
      }
      case 15: TextBuilder_Printf(&line, "%d", immediate); break;
      default: break;
    }
  } else if ((opcode & 0x20) != 0) {
    // The shifts drop the top nine bits and extend the sign of the 23-bit field. It counts words
    // from this instruction: 0x7FFFFF is -1, so at offset 4 the target is 0.
    const int32_t field = int32_t(word << 9) >> 9;
    TextBuilder_Printf(&line, "0x%08x", uint32_t(offset + field * 4));
  }
  line.append("\n");
  console->append(line);
  return end;
}

void Disasm_Dump(const uint8_t* code, int32_t length, std::string* console) {
  // The returned offset is at least 4 higher, so the loop ends. Only the start of an instruction
  // is compared with the length, so the length must fall on an instruction boundary.
  for (int32_t offset = 0; offset < length;) offset = Disasm_Instruction(code, offset, console);
}

}  // namespace bw
