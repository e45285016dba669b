#pragma once
// The decoded form of a verified bytecode block, which the interpreter's run loop executes.
//
// Every instruction of the block has one decoded entry, in order, so that an instruction number
// is an index into the entries and a branch target is an index. An entry names the shape the
// loop runs inline (operands unpacked, constants loaded, the member sites of its variable
// references resolved); a short run of instructions that the loop runs as one (a local struct's
// member read, a comparison and its branch...) is decoded at its first instruction with the
// count it covers, and the instructions it covers keep entries of their own, so that a branch
// into the run, a fallback to the general handlers or a breakpoint lands on a whole instruction.
// Every entry keeps its instruction's word and byte offset: errors, the debugger and the general
// handlers see the block as it is.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/value/heap/member_slots.h"

namespace bw {

// The shapes the run loop executes inline; kGeneral runs the instruction's general handler.
enum VMShape : uint16_t {
  kShapeGeneral = 0,
  kShapeEnd,             // past the last instruction: the run ends
  kShapePush8,           // push.d / push.l: the 8-byte constant
  kShapePush4,           // push.i/.f/.b, push.e, pushi: the 4-byte constant
  kShapePushLocal,       // pushloc: the value of a local
  kShapeLocalMemberPush, // pushloc s; push.v stack.m: a member of a local struct
  kShapeLocalMemberPop,  // pushloc s; pop.v.v stack.m: a value into a member of a local struct
  kShapePopLocal,        // pop.v.v local.x: a value into a local
  kShapeArithDD,         // add/sub/mul/div/mod of two doubles
  kShapeArithVD,         // of a value (below) and a double (top)
  kShapeArithVV,         // of two values
  kShapeArithVK,         // push.d k; op.d.v: of a value and a constant
  kShapeSetDD,           // set of two doubles
  kShapeSetVD,           // set of a value and a double
  kShapeSetVV,           // set of two values
  kShapeSetVDBranch,     // set.d.v; bt/bf
  kShapeSetVVBranch,     // set.v.v; bt/bf
  kShapeSetVKBranch,     // push.d k; set.d.v; bt/bf
  kShapeConvVI,          // conv.v.i of a real value
  kShapeConvIV,          // conv.i.v
  kShapeBranch,          // b
  kShapeBranchTrue,      // bt
  kShapeBranchFalse,     // bf
  kShapePushLocalElement,  // push.v local.a[]: an element of a local array
  kShapePopLocalElement,   // pop.v.v local.a[]: a value into an element of a local array
  kShapePushLocalInt,      // pushloc x; conv.v.i: a local real as a 32-bit integer
  kShapeLocalArithK,       // pushloc x; push.d k; op.d.v
  kShapeLocalArithKToLocal,  // pushloc x; push.d k; op.d.v; pop.v.v local.y
  kShapeArithVVToLocal,    // op.v.v; pop.v.v local.y
  kShapePushElementByLocal,  // pushloc k; conv.v.i; push.v local.a[]
  kShapePopElementByLocal,   // pushloc k; conv.v.i; pop.v.v local.a[]
  kShapePushGlobal,        // pushglb g
  kShapeMemberArithVV,     // pushloc s; push.v stack.m; op.v.v: the member as the right operand
  kShapeMemberArithK,      // pushloc s; push.v stack.m; push.d k; op.d.v
  kShapeMemberSetKBranch,  // pushloc s; push.v stack.m; push.d k; set.d.v; bt/bf
  kShapeArithVVToMember,   // op.v.v; pushloc s; pop.v.v stack.m
  kShapeArithVKToLocal,    // push.d k; op.d.v; pop.v.v local.y
  kShapeGlobalSetBranch,   // pushglb g; set.v.v; bt/bf
  kShapeMemberArithVVToMember,  // pushloc s; push.v stack.m; op.v.v; pushloc s; pop.v.v stack.n
  kShapeMemberArithVVToLocal,   // pushloc s; push.v stack.m; op.v.v; pop.v.v local.y
  kShapeLocalSetKBranch,        // pushloc x; push.d k; set.d.v; bt/bf
  kShapeLocalGlobalSetBranch,   // pushloc x; pushglb g; set.v.v; bt/bf
  // Runs that join two of the shapes above; each reads the second one's fields from its entry.
  kShapeMemberMemberArithToMember,  // pushloc s; push.v stack.a; then s.c = that OP s.b
  kShapeLocalElementArith,          // pushloc x; then a[k] read; op.v.v: x OP a[k]
  kShapeArithVVToElementByLocal,    // op.v.v; then pushloc k; conv.v.i; pop.v.v local.a[]
  kShapeLocalArithKArithKToLocal,   // pushloc x; push.d k1; op.d.v; then push.d k2; op.d.v; pop.v.v local.y
  kShapeLocalArithKToLocalBranch,   // pushloc x; push.d k; op.d.v; pop.v.v local.y; then b
  kShapeMemberArithKThenVV,         // pushloc s; push.v stack.m; push.d k; op.d.v; then op.v.v
  kShapeMemberArithKToElementByLocal,  // the same, then op.v.v stored into a[k] (the store's shape)
  kShapeCount
};

struct VMInsn {
  const void* label = nullptr;  // the run loop's code for the shape, filled in by the loop
  uint16_t shape = kShapeGeneral;
  uint8_t op = 0;       // arithmetic instruction number, or comparison kind
  uint8_t onTrue = 0;   // fused branch: 1 when it branches on true (bt)
  uint32_t local = 0;   // the local's number in the run's table of local slots
  uint32_t local2 = 0;  // the second local of a shape that names two
  uint32_t word = 0;    // the instruction's word
  int32_t offset = 0;   // the instruction's byte offset in the block
  int32_t target = 0;   // branch target (instruction index); for fused runs, the entries covered
  uint32_t ref = 0;     // the variable reference word (the struct's for a local member shape)
  uint32_t ref2 = 0;    // the member's reference word
  uint32_t ref3 = 0;    // where a shape that stores names its target (a member, a local)
  // Comparison outcomes as three bits (below, equal, above): those for which the comparison
  // holds, and those for which a fused branch is taken.
  uint8_t holds = 0;
  uint8_t taken = 0;
  MemberSite* site = nullptr;
  MemberSite* site2 = nullptr;
  MemberSite* site3 = nullptr;
  union {
    double d;
    int64_t l;
    int32_t i;
  } k{};
};

struct VMDecodedCode {
  std::vector<VMInsn> insns;     // one per instruction, then the end entry
  std::vector<int32_t> indexOf;  // per 4-byte word: the instruction starting there, -1 otherwise
  int32_t localCount = 0;        // distinct locals the shapes name
  bool labelled = false;         // the entries' labels are filled in
  int32_t IndexAt(int32_t offset) const { return indexOf[size_t(offset / 4)]; }
};

// The outcomes (bit 0 below, bit 1 equal, bit 2 above) for which comparison `kind` holds; kinds
// outside 1-6 hold only above. A table of three bits per kind, without a branch on the kind.
inline uint8_t Interp_VMCompareOutcomes(int32_t kind) {
  constexpr uint32_t kBelow = 1, kEqual = 2, kAbove = 4;
  // Kinds 0 to 6: none (above), less, less or equal, equal, not equal, greater or equal, greater.
  constexpr uint32_t kTable = kAbove | kBelow << 3 | (kBelow | kEqual) << 6 | kEqual << 9 |
                              (kBelow | kAbove) << 12 | (kEqual | kAbove) << 15 | kAbove << 18;
  return uint8_t(uint32_t(kind) <= 6 ? (kTable >> (uint32_t(kind) * 3)) & 7 : kAbove);
}

// Decodes a block the verifier passed. `sites` has one member site per word of the block (and
// one more); the entries point into it, so it must not move while the decoded form lives.
void Interp_VMDecode(const uint8_t* code, int32_t length, std::vector<MemberSite>& sites, VMDecodedCode& out);

}  // namespace bw
