/*
 * Turns a bytecode block into an array of entries in three passes. The first walks the bytes,
 * giving each instruction a general entry and filling the offset-to-index table that branch
 * targets are resolved through. The second goes forward, looks up to four instructions ahead, and
 * gives an entry a faster shape when the opcodes, operand types and reference flags match exactly.
 * The third goes backward and joins neighbouring shapes into longer runs. The passes must keep
 * this order: the second needs the finished index table, and the third needs the shapes the second
 * chose.
 */
#include "runner/interp/vm_decode.h"

#include <cstring>
#include <unordered_map>

#include "runner/interp/vm_bytecode.h"

namespace bw {
namespace {

using namespace bw::vm;

// Copies the bytes out, so the code pointer need not be aligned for a 32-bit load.
uint32_t WordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The mask covers two four-bit type fields: bits 16-19 for the top operand and 20-23 for the one
// below. TypePair builds the same layout, so a single compare checks both operands, as with a
// value below and a double on top.
constexpr uint32_t kTypesMask = 0x00FF0000u;
constexpr uint32_t TypePair(uint32_t below, uint32_t top) { return (below << 20) | (top << 16); }

// A plain member reference: scope from the immediate, no index, not by reference.
bool PlainMember(uint32_t ref) {
  // One compare tests four flags: no-index and scope-in-immediate must be set, by-reference and
  // instance-scope clear.
  return (ref & (kRefNoIndex | kRefByReference | kRefScopeInImmediate | kRefInstanceScope)) ==
         (kRefNoIndex | kRefScopeInImmediate);
}

bool IsRealArith(uint32_t op) { return op == kAdd || op == kSub || op == kMul || op == kDiv || op == kMod; }

// A member of the struct on top of the stack, read (push.v stack.m) or written (pop.v.v stack.m).
bool StackMemberRead(uint32_t w, bool hasRef, uint32_t ref) {
  return hasRef && OpOf(w) == kPush && HasOperand(w) && T1Of(w) == kVar && T2Of(w) == 0 &&
         ImmOf(w) == kScopeStackTarget && PlainMember(ref);
}
bool StackMemberWrite(uint32_t w, bool hasRef, uint32_t ref) {
  return hasRef && OpOf(w) == kPop && HasOperand(w) && T1Of(w) == kVar && T2Of(w) == kVar &&
         ImmOf(w) == kScopeStackTarget && PlainMember(ref);
}

// An element of a local: scope from the immediate, an index, not by reference.
bool LocalElement(uint32_t ref) {
  return (ref & (kRefNoIndex | kRefByReference | kRefScopeInImmediate | kRefInstanceScope)) == kRefScopeInImmediate;
}

// pop.v.v local.x of a plain member reference.
bool IsLocalStore(uint32_t w, uint32_t ref) {
  // Bit 30 is dropped before the compare and HasOperand is asked separately; the opcode, both
  // types and the 16-bit immediate must match exactly.
  return (w & 0xFFFFFFFFu & ~(1u << 30)) == ((uint32_t(kPop) << 24) | TypePair(kVar, kVar) | uint32_t(uint16_t(kScopeLocal))) &&
         HasOperand(w) && PlainMember(ref);
}

bool IsCondBranch(uint32_t w) { return OpOf(w) == kBranchTrue || OpOf(w) == kBranchFalse; }

// Names the shapes whose `op` is a comparison kind. A new comparison shape must be listed here
// too, or its `holds` and `taken` stay 0.
bool IsComparison(uint16_t shape) {
  switch (shape) {
    case kShapeSetDD: case kShapeSetVD: case kShapeSetVV: case kShapeSetVDBranch: case kShapeSetVVBranch:
    case kShapeSetVKBranch: case kShapeMemberSetKBranch: case kShapeGlobalSetBranch: case kShapeLocalSetKBranch:
    case kShapeLocalGlobalSetBranch:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Interp_VMDecode(const uint8_t* code, int32_t length, std::vector<MemberSite>& sites, VMDecodedCode& out) {
  using namespace vm;
  out.insns.clear();
  // The extra slot is for offset `length`, so a branch to the end of the block resolves to the end
  // entry. With a push.d (12 bytes) and a 4-byte instruction, length is 16 and the five slots
  // become 0, -1, -1, 1, 2.
  out.indexOf.assign(size_t(length / 4) + 1, -1);
  // Plain entries first: every instruction, its word and offset.
  for (int32_t pc = 0; pc < length;) {
    // A new entry starts as kShapeGeneral, so whatever the second pass does not recognise still
    // runs through its general handler.
    VMInsn insn;
    insn.word = WordAt(code + pc);
    insn.offset = pc;
    out.indexOf[size_t(pc / 4)] = int32_t(out.insns.size());
    out.insns.push_back(insn);
    pc += 4 + (HasOperand(insn.word) ? OperandSize(T1Of(insn.word)) : 0);
  }
  out.indexOf[size_t(length / 4)] = int32_t(out.insns.size());
  VMInsn end;
  end.shape = kShapeEnd;
  end.offset = length;
  out.insns.push_back(end);

  // Leaves out the end entry, so the `i + n < count` tests below keep lookahead on real
  // instructions.
  const int32_t count = int32_t(out.insns.size()) - 1;
  // Call this after hasRef has held for the same index. An instruction without an operand would
  // yield the next instruction's word, or bytes past the block at its end.
  auto operand32 = [&](int32_t i) { return WordAt(code + out.insns[size_t(i)].offset + 4); };
  // Tests just for a four-byte operand, which an integer constant has as well; callers also check
  // the opcode and types before treating it as a variable reference.
  auto hasRef = [&](int32_t i) {
    const uint32_t w = out.insns[size_t(i)].word;
    return HasOperand(w) && OperandSize(T1Of(w)) == 4;
  };
  // Sites are indexed by word, not by instruction: the instruction at byte 24 uses sites[6].
  auto siteOf = [&](int32_t i) { return &sites[size_t(out.insns[size_t(i)].offset / 4)]; };
  // The distance counts words from the branch's own word, so a fused shape must pass the index of
  // its branch, not of its first instruction. A branch at byte 40 with distance -6 goes to byte
  // 16, found in indexOf[4].
  auto targetOf = [&](int32_t i) {
    const VMInsn& b = out.insns[size_t(i)];
    return out.IndexAt(b.offset + 4 * BranchOffsetOf(b.word));
  };

  // Each distinct local the shapes name gets a number: the run keeps the slot it found for it.
  std::unordered_map<uint32_t, uint32_t> locals;
  // The table's size is read before the insertion, so a new local gets the next number from 0 and
  // a known one keeps its own. Masking off the flags lets a plain and an indexed reference to one
  // local share a number.
  auto localOf = [&](uint32_t ref) -> uint32_t {
    return locals.emplace(ref & kRefIdMask, uint32_t(locals.size())).first->second;
  };

  // Steps by one even after a fused run, so the covered instructions get shapes too. For pushloc
  // x; push.d 10; set.d.v; bf, the four entries become LocalSetKBranch, SetVKBranch, SetVDBranch
  // and BranchFalse.
  for (int32_t i = 0; i < count; ++i) {
    VMInsn& insn = out.insns[size_t(i)];
    const uint32_t w = insn.word;
    const uint32_t op = OpOf(w), t1 = T1Of(w);
    const uint32_t types = w & kTypesMask;
    const bool hasNext = i + 1 < count, hasNext2 = i + 2 < count;
    const uint32_t next = hasNext ? out.insns[size_t(i + 1)].word : 0;
    switch (op) {
      case kPush:
        if (hasRef(i) && t1 == kVar && T2Of(w) == 0 && ImmOf(w) == kScopeLocal && LocalElement(operand32(i))) {
          insn.ref = operand32(i);
          insn.site = siteOf(i);
          insn.local = localOf(insn.ref);
          insn.shape = kShapePushLocalElement;
        } else if (HasOperand(w) && (t1 == kDouble || t1 == kLong)) {
          // Both types are copied as raw 8 bytes; a double is then readable as k.d through the
          // union.
          std::memcpy(&insn.k.l, code + insn.offset + 4, 8);
          insn.shape = kShapePush8;
          if (t1 != kDouble || !hasNext) break;
          // The constant is the right operand and the left is already on the stack. Without a
          // conditional branch after the comparison, the entry stays a plain push.
          if (OpOf(next) == kSet && (next & kTypesMask) == TypePair(kVar, kDouble) && hasNext2 &&
              IsCondBranch(out.insns[size_t(i + 2)].word)) {
            insn.shape = kShapeSetVKBranch;
            insn.op = uint8_t(CmpOf(next));
            insn.onTrue = OpOf(out.insns[size_t(i + 2)].word) == kBranchTrue;
            insn.target = targetOf(i + 2);
          } else if (IsRealArith(OpOf(next)) && (next & kTypesMask) == TypePair(kVar, kDouble)) {
            insn.shape = kShapeArithVK;
            insn.op = uint8_t(OpOf(next));
            if (hasNext2 && hasRef(i + 2) && IsLocalStore(out.insns[size_t(i + 2)].word, operand32(i + 2))) {
              insn.shape = kShapeArithVKToLocal;
              // With no source local in this run, the first set of fields (ref, site, local)
              // describes the destination. kShapeLocalArithKToLocal differs: its source is there
              // and its destination in the second set.
              insn.ref = operand32(i + 2);
              insn.site = siteOf(i + 2);
              insn.local = localOf(insn.ref);
            }
          }
        } else if (HasOperand(w) && (t1 == kFloat || t1 == kInt || t1 == kBool)) {
          std::memcpy(&insn.k.i, code + insn.offset + 4, 4);
          insn.shape = kShapePush4;
        } else if (t1 == kImm) {
          insn.k.i = ImmOf(w);
          insn.shape = kShapePush4;
        }
        break;
      case kPushImmediate:
        insn.k.i = ImmOf(w);
        insn.shape = kShapePush4;
        break;
      case kPushLocal:
        if (!hasRef(i)) break;
        insn.ref = operand32(i);
        insn.site = siteOf(i);
        insn.local = localOf(insn.ref);
        insn.shape = kShapePushLocal;
        // For a conversion the low type field is the source and the high one the result, so this
        // pair reads as value to int.
        if (hasNext && OpOf(next) == kConv && (next & kTypesMask) == TypePair(kInt, kVar)) {
          insn.shape = kShapePushLocalInt;
          // ...and an element of a local array at that index, read or written.
          if (hasNext2 && hasRef(i + 2) && LocalElement(operand32(i + 2)) && ImmOf(out.insns[size_t(i + 2)].word) == kScopeLocal) {
            const uint32_t w2 = out.insns[size_t(i + 2)].word;
            const bool read = OpOf(w2) == kPush && T1Of(w2) == kVar && T2Of(w2) == 0;
            const bool write = OpOf(w2) == kPop && T1Of(w2) == kVar && T2Of(w2) == kVar;
            // Here ref and local name the index, ref2 and local2 the array. If the third
            // instruction is neither form, the entry remains kShapePushLocalInt and covers two
            // instructions.
            if (read || write) {
              insn.shape = read ? kShapePushElementByLocal : kShapePopElementByLocal;
              insn.ref2 = operand32(i + 2);
              insn.site2 = siteOf(i + 2);
              insn.local2 = localOf(insn.ref2);
            }
          }
        } else if (i + 3 < count && OpOf(out.insns[size_t(i + 2)].word) == kSet &&
                   IsCondBranch(out.insns[size_t(i + 3)].word) &&
                   ((OpOf(next) == kPush && HasOperand(next) && T1Of(next) == kDouble &&
                     (out.insns[size_t(i + 2)].word & kTypesMask) == TypePair(kVar, kDouble)) ||
                    (OpOf(next) == kPushGlobal && hasRef(i + 1) &&
                     (out.insns[size_t(i + 2)].word & kTypesMask) == TypePair(kVar, kVar)))) {
          // A loop's test: the local against a constant or a global, and the branch.
          insn.op = uint8_t(CmpOf(out.insns[size_t(i + 2)].word));
          insn.onTrue = OpOf(out.insns[size_t(i + 3)].word) == kBranchTrue;
          insn.target = targetOf(i + 3);
          if (OpOf(next) == kPush) {
            insn.shape = kShapeLocalSetKBranch;
            std::memcpy(&insn.k.d, code + out.insns[size_t(i + 1)].offset + 4, 8);
          } else {
            insn.shape = kShapeLocalGlobalSetBranch;
            insn.ref2 = operand32(i + 1);
            insn.site2 = siteOf(i + 1);
          }
        } else if (hasNext2 && OpOf(next) == kPush && HasOperand(next) && T1Of(next) == kDouble &&
                   IsRealArith(OpOf(out.insns[size_t(i + 2)].word)) &&
                   (out.insns[size_t(i + 2)].word & kTypesMask) == TypePair(kVar, kDouble)) {
          insn.shape = kShapeLocalArithK;
          insn.op = uint8_t(OpOf(out.insns[size_t(i + 2)].word));
          std::memcpy(&insn.k.d, code + out.insns[size_t(i + 1)].offset + 4, 8);
          // ...and the result stored into a local.
          if (i + 3 < count && hasRef(i + 3) && IsLocalStore(out.insns[size_t(i + 3)].word, operand32(i + 3))) {
            insn.shape = kShapeLocalArithKToLocal;
            insn.ref2 = operand32(i + 3);
            insn.site2 = siteOf(i + 3);
            insn.local2 = localOf(insn.ref2);
          }
        }
        // The runs matched above need a conversion, a double constant or a global push next, while
        // a stack member access is a push or pop of a value. The two cases exclude each other, so
        // no fused shape is overwritten here.
        if (hasNext && hasRef(i + 1)) {
          const uint32_t ref2 = operand32(i + 1);
          if (StackMemberRead(next, true, ref2) || StackMemberWrite(next, true, ref2)) {
            insn.shape = OpOf(next) == kPush ? kShapeLocalMemberPush : kShapeLocalMemberPop;
            insn.ref2 = ref2;
            insn.site2 = siteOf(i + 1);
          }
          // The member read straight into the arithmetic or comparison that follows.
          const uint32_t w2 = i + 2 < count ? out.insns[size_t(i + 2)].word : 0;
          const uint32_t w3 = i + 3 < count ? out.insns[size_t(i + 3)].word : 0;
          const uint32_t w4 = i + 4 < count ? out.insns[size_t(i + 4)].word : 0;
          if (insn.shape == kShapeLocalMemberPush && i + 2 < count) {
            // The left operand is already on the stack, under the struct that this run pushes.
            if (IsRealArith(OpOf(w2)) && (w2 & kTypesMask) == TypePair(kVar, kVar)) {
              insn.shape = kShapeMemberArithVV;
              insn.op = uint8_t(OpOf(w2));
              // ...and the result stored into a member of the same local struct, or a local.
              if (i + 4 < count && OpOf(w3) == kPushLocal && hasRef(i + 3) && hasRef(i + 4) &&
                  (operand32(i + 3) & kRefIdMask) == (insn.ref & kRefIdMask) &&
                  StackMemberWrite(w4, true, operand32(i + 4))) {
                // The entry has no number for a second struct, which is why the ids had to match.
                // With a different struct the run ends at the arithmetic, and the store is decoded
                // at its own pushloc as kShapeLocalMemberPop.
                insn.shape = kShapeMemberArithVVToMember;
                insn.ref3 = operand32(i + 4);
                insn.site3 = siteOf(i + 4);
              } else if (i + 3 < count && hasRef(i + 3) && IsLocalStore(w3, operand32(i + 3))) {
                insn.shape = kShapeMemberArithVVToLocal;
                insn.ref3 = operand32(i + 3);
                insn.site3 = siteOf(i + 3);
                // ref2 already holds the member that is read, so the destination's reference goes
                // in ref3 while its number goes in local2.
                insn.local2 = localOf(insn.ref3);
              }
            } else if (i + 3 < count && OpOf(w2) == kPush && HasOperand(w2) && T1Of(w2) == kDouble) {
              // If neither arithmetic nor a compare and branch follows, the shape stays
              // kShapeLocalMemberPush, and entry i + 2 pushes the constant itself.
              std::memcpy(&insn.k.d, code + out.insns[size_t(i + 2)].offset + 4, 8);
              if (IsRealArith(OpOf(w3)) && (w3 & kTypesMask) == TypePair(kVar, kDouble)) {
                insn.shape = kShapeMemberArithK;
                insn.op = uint8_t(OpOf(w3));
              } else if (i + 4 < count && OpOf(w3) == kSet && (w3 & kTypesMask) == TypePair(kVar, kDouble) &&
                         IsCondBranch(w4)) {
                insn.shape = kShapeMemberSetKBranch;
                insn.op = uint8_t(CmpOf(w3));
                insn.onTrue = OpOf(w4) == kBranchTrue;
                insn.target = targetOf(i + 4);
              }
            }
          }
        }
        break;
      case kPop:
        if (hasRef(i) &&
            (w & 0x00FFFFFFu) == (TypePair(kVar, kVar) | uint32_t(uint16_t(kScopeLocal)))) {
          insn.ref = operand32(i);
          insn.site = siteOf(i);
          if (PlainMember(insn.ref)) insn.shape = kShapePopLocal;
          else if (LocalElement(insn.ref)) insn.shape = kShapePopLocalElement;
          // A reference that fits neither form stays general and takes no number, so it adds
          // nothing to localCount.
          if (insn.shape != kShapeGeneral) insn.local = localOf(insn.ref);
        }
        break;
      case kConv:
        if (types == TypePair(kInt, kVar)) insn.shape = kShapeConvVI;
        else if (types == TypePair(kVar, kInt)) insn.shape = kShapeConvIV;
        break;
      case kAdd: case kSub: case kMul: case kDiv: case kMod:
        insn.op = uint8_t(op);
        // Double has type code 0, so a zero pair means two doubles. Pairs not listed here, such as
        // those with integers, stay general.
        if (types == 0) insn.shape = kShapeArithDD;
        else if (types == TypePair(kVar, kDouble)) insn.shape = kShapeArithVD;
        else if (types == TypePair(kVar, kVar)) insn.shape = kShapeArithVV;
        if (insn.shape == kShapeArithVV && hasNext && hasRef(i + 1) && IsLocalStore(next, operand32(i + 1))) {
          insn.shape = kShapeArithVVToLocal;
          insn.ref2 = operand32(i + 1);
          insn.site2 = siteOf(i + 1);
          insn.local2 = localOf(insn.ref2);
        } else if (insn.shape == kShapeArithVV && hasNext2 && OpOf(next) == kPushLocal && hasRef(i + 1) &&
                   hasRef(i + 2) && StackMemberWrite(out.insns[size_t(i + 2)].word, true, operand32(i + 2))) {
          insn.shape = kShapeArithVVToMember;
          // The struct is pushed after the arithmetic, so the first fields describe that later
          // pushloc and the second ones the member stored to.
          insn.ref = operand32(i + 1);
          insn.site = siteOf(i + 1);
          insn.local = localOf(insn.ref);
          insn.ref2 = operand32(i + 2);
          insn.site2 = siteOf(i + 2);
        }
        break;
      case kPushGlobal:
        if (hasRef(i)) {
          insn.ref = operand32(i);
          insn.site = siteOf(i);
          insn.shape = kShapePushGlobal;
          // The global is the right operand; the left was pushed before this entry.
          if (hasNext2 && OpOf(next) == kSet && (next & kTypesMask) == TypePair(kVar, kVar) &&
              IsCondBranch(out.insns[size_t(i + 2)].word)) {
            insn.shape = kShapeGlobalSetBranch;
            insn.op = uint8_t(CmpOf(next));
            insn.onTrue = OpOf(out.insns[size_t(i + 2)].word) == kBranchTrue;
            insn.target = targetOf(i + 2);
          }
        }
        break;
      case kSet: {
        insn.op = uint8_t(CmpOf(w));
        const bool branch = hasNext && IsCondBranch(next);
        if (branch) {
          insn.onTrue = OpOf(next) == kBranchTrue;
          insn.target = targetOf(i + 1);
        }
        // Two doubles have no fused form, so a branch after them runs from its own entry.
        if (types == 0) insn.shape = kShapeSetDD;
        else if (types == TypePair(kVar, kDouble)) insn.shape = branch ? kShapeSetVDBranch : kShapeSetVD;
        else if (types == TypePair(kVar, kVar)) insn.shape = branch ? kShapeSetVVBranch : kShapeSetVV;
        break;
      }
      case kBranch: case kBranchTrue: case kBranchFalse:
        insn.target = targetOf(i);
        insn.shape = op == kBranch ? kShapeBranch : op == kBranchTrue ? kShapeBranchTrue : kShapeBranchFalse;
        break;
      default:
        break;
    }
    if (IsComparison(insn.shape)) {
      // For less or equal (kind 2), `holds` is below plus equal, 1 + 2 = 3. Followed by bf,
      // `taken` is the complement within three bits, 4: the jump happens when the left side is
      // above.
      insn.holds = Interp_VMCompareOutcomes(insn.op);
      insn.taken = insn.onTrue ? insn.holds : uint8_t(~insn.holds & 7);
    }
  }

  // Runs of two shapes joined into one. Only the first entry's shape (and op) changes: the
  // second keeps its own shape for a branch into it, and the joined code reads its fields. From
  // the end back, so that a run may join one that was itself joined.
  for (int32_t i = count - 1; i >= 0; --i) {
    VMInsn& insn = out.insns[size_t(i)];
    // Past the last instruction this yields kShapeEnd, which matches none of the joins, so the
    // tests below need no bounds check. The distance each one uses is the number of instructions
    // the first shape covers.
    auto shapeAt = [&](int32_t j) { return j < count ? out.insns[size_t(j)].shape : uint16_t(kShapeEnd); };
    switch (insn.shape) {
      case kShapeLocalMemberPush:  // the member read is the left operand of a member store
        // For s.c = s.a + s.b, entry i reads s.a in two instructions and entry i + 2 does the
        // remaining five. Both must use the same local.
        if (shapeAt(i + 2) == kShapeMemberArithVVToMember && out.insns[size_t(i + 2)].local == insn.local)
          insn.shape = kShapeMemberMemberArithToMember;
        break;
      case kShapePushLocal:  // the local, an element read, and arithmetic on the two
        // The local takes one instruction and the element read three, which puts the arithmetic at
        // i + 4. Its operation is copied here because the element's entry carries none.
        if (shapeAt(i + 1) == kShapePushElementByLocal && i + 4 < count) {
          const uint32_t w = out.insns[size_t(i + 4)].word;
          if (IsRealArith(OpOf(w)) && (w & kTypesMask) == TypePair(kVar, kVar)) {
            insn.shape = kShapeLocalElementArith;
            insn.op = uint8_t(OpOf(w));
          }
        }
        break;
      case kShapeArithVV:
        // This runs before the member shapes that precede it are looked at, which lets the
        // kShapeMemberArithK case below find the joined shape.
        if (shapeAt(i + 1) == kShapePopElementByLocal) insn.shape = kShapeArithVVToElementByLocal;
        break;
      case kShapeLocalArithK:
        // For y = x * 2 + 1, this entry keeps the 2 and the multiplication; entry i + 3 keeps the
        // 1, the addition and the destination y.
        if (shapeAt(i + 3) == kShapeArithVKToLocal) insn.shape = kShapeLocalArithKArithKToLocal;
        break;
      case kShapeMemberArithK:  // the result the right operand of the arithmetic that follows
        // `op` still describes the arithmetic with the constant; the operation that follows is in
        // entry i + 4. That entry may have been joined to an element store already, so both of its
        // shapes are tested.
        if (shapeAt(i + 4) == kShapeArithVV) insn.shape = kShapeMemberArithKThenVV;
        else if (shapeAt(i + 4) == kShapeArithVVToElementByLocal) insn.shape = kShapeMemberArithKToElementByLocal;
        break;
      case kShapeLocalArithKToLocal:  // a loop's step and the jump back to its test
        // The jump's target stays in entry i + 4, since this entry's own `target` is not set.
        if (shapeAt(i + 4) == kShapeBranch) insn.shape = kShapeLocalArithKToLocalBranch;
        break;
      default:
        break;
    }
  }
  // Numbers were handed out without gaps, so a table of this size has a place for each `local` and
  // `local2` assigned above.
  out.localCount = int32_t(locals.size());
}

}  // namespace bw
