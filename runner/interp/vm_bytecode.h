#pragma once
// The interpreter's instruction format, shared by the verifier, the run loop and the assembler
// of the tools.
//
// One little-endian 32-bit word per instruction, optionally followed by one operand:
//   bits 24-28 instruction number, bit 29 branch form (bits 0-22 a signed word offset from the
//   branch itself), bit 30 an operand follows (its size given by t1), bit 31 single-type form,
//   bits 16-19 t1 (type of the top entry), bits 20-23 t2 (type of the entry below), bits 0-15 a
//   signed immediate.
// Stack entries are typed and have the width of their type: double and int64 8 bytes, float,
// int32 and bool 4, a whole value 16, a string record pointer 8, the immediate type 4.

#include <cstdint>

namespace bw::vm {

enum Op : uint32_t {
  kPush = 0, kPushLocal = 1, kPushGlobal = 2, kPushBuiltin = 3, kPushImmediate = 4, kPop = 5,
  kDup = 6, kConv = 7, kMul = 8, kDiv = 9, kRem = 10, kMod = 11, kAdd = 12, kSub = 13, kAnd = 14,
  kOr = 15, kXor = 16, kNeg = 17, kNot = 18, kShl = 19, kShr = 20, kSet = 21, kBranch = 22,
  kBranchTrue = 23, kBranchFalse = 24, kCall = 25, kPushEnv = 26, kPopEnv = 27, kRet = 28,
  kExit = 29, kPopNull = 30, kBreak = 31,
};

enum Type : uint32_t {
  kDouble = 0, kFloat = 1, kInt = 2, kLong = 3, kBool = 4, kVar = 5, kString = 6,
  kCodeString = 7, kDelete = 8, kNone = 9, kImm = 15,
};

// Comparison kinds of `set` (immediate bits 8-11).
enum Cmp : int32_t { kLess = 1, kLessEqual = 2, kEqual = 3, kNotEqual = 4, kGreaterEqual = 5, kGreater = 6 };

// Variable reference word of the value forms.
constexpr uint32_t kRefIdMask = 0x07FFFFFF;
constexpr uint32_t kRefByReference = 1u << 28;
constexpr uint32_t kRefScopeInImmediate = 1u << 29;
constexpr uint32_t kRefInstanceScope = 1u << 30;
constexpr uint32_t kRefNoIndex = 1u << 31;
constexpr int32_t kNoIndex = int32_t(0x80000000u);

// Interpreter scopes besides the target ids.
constexpr int32_t kScopeBuiltinOrSelf = -6;
constexpr int32_t kScopeLocal = -7;
constexpr int32_t kScopeStackTarget = -9;

inline uint32_t OpOf(uint32_t word) { return (word >> 24) & 0x1F; }
inline uint32_t T1Of(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t T2Of(uint32_t word) { return (word >> 20) & 0xF; }
inline bool HasOperand(uint32_t word) { return (word & (1u << 30)) != 0; }
inline int32_t ImmOf(uint32_t word) { return int16_t(word & 0xFFFF); }
inline int32_t BranchOffsetOf(uint32_t word) { return int32_t(word << 9) >> 9; }
inline int32_t CmpOf(uint32_t word) { return int32_t((word >> 8) & 0xF); }

// Operand bytes by t1.
inline int32_t OperandSize(uint32_t type) {
  static constexpr int8_t kSizes[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
  return kSizes[type & 0xF];
}
// Stack entry bytes by type. Types 10 and 11, which no instruction names, are the stack's own:
// the record of a running `with` block, and a value that points at an array element.
inline int32_t EntryWidth(uint32_t type) {
  static constexpr int8_t kWidths[16] = {8, 4, 4, 8, 4, 16, 8, 8, 0, 0, 24, 16, 0, 0, 0, 4};
  return kWidths[type & 0xF];
}

// Encoders, for the assembler and tests.
inline uint32_t Word(uint32_t op, uint32_t t1, uint32_t t2, int32_t imm, bool operand) {
  return (op << 24) | (t1 << 16) | (t2 << 20) | (uint32_t(imm) & 0xFFFF) | (operand ? 1u << 30 : 0u);
}
inline uint32_t BranchWord(uint32_t op, int32_t wordOffset) {
  return (op << 24) | (1u << 29) | (1u << 31) | (uint32_t(wordOffset) & 0x7FFFFF);
}

}  // namespace bw::vm
