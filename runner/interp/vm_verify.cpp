/*
 * Proves a block of bytecode well formed before it runs, by executing it on entry types instead of
 * values. A first pass marks where instructions start and where branches land; a work list then
 * walks each reachable stretch, and every instruction changes a stack of type codes the way the
 * run would change the real one. Paths that meet must bring the same stack. The walk leaves behind
 * the deepest stack, the stacks at the run's ends, the try sites and the `with` targets for the
 * interpreter to use. The same walk also answers what the stack holds before or after one given
 * instruction.
 */
#include "runner/interp/vm_verify.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_family.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

using namespace bw::vm;
using TypeStack = std::vector<uint8_t>;

// Copying through memcpy keeps the read valid for any alignment of the block; the word comes out
// in the host's byte order.
uint32_t ReadWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The immediate type is pushed as a 32-bit integer.
uint8_t Norm(uint32_t t) { return uint8_t(t == kImm ? kInt : t); }

// Relies on the numbering of the type codes: the types that can be converted and calculated with
// are those up to kString.
bool IsValueType(uint32_t t) { return t <= kString; }

// Bool is left out on purpose of this test; ResultType handles the few operations that take one
// separately.
bool IsNumeric(uint32_t t) { return t == kDouble || t == kInt || t == kLong; }

// The type of the result of a two-operand operation on (below, top), or -1 when the pair has
// no defined result.
int ResultType(uint32_t op, uint32_t below, uint32_t top) {
  // A float operand has no result here, so code must convert it first.
  if (!IsValueType(below) || !IsValueType(top) || below == kFloat || top == kFloat) return -1;
  const bool var = below == kVar || top == kVar;
  if (op == kAdd) {
    if (var) return (below == kBool || top == kBool) ? -1 : int(kVar);
    if (below == kString && top == kString) return kString;
    // A string on top of a number keeps the number's type: kInt below and kString on top give
    // kInt. The reverse order, a string below a number, is refused by the next line.
    if (top == kString) return below == kInt ? int(kInt) : below == kDouble ? int(kDouble) : below == kLong ? int(kLong) : -1;
    if (below == kString) return -1;
  }
  if (op == kSub || op == kMul || op == kDiv || op == kRem || op == kMod || op == kXor ||
      op == kShl || op == kShr || op == kAnd || op == kOr) {
    // With one value operand the result is a value, but the other side is limited: numbers always
    // pass, a string only for subtraction and multiplication, a bool only for and/or.
    if (var) {
      const uint32_t other = below == kVar ? top : below;
      if (other == kVar || IsNumeric(other)) return kVar;
      if (other == kString && (op == kSub || op == kMul)) return kVar;
      if (other == kBool && (op == kAnd || op == kOr)) return kVar;
      return -1;
    }
    if (below == kBool && top == kBool)
      return (op == kAnd || op == kOr || op == kXor) ? int(kBool) : -1;
    if ((op == kAnd || op == kOr) && ((below == kBool && top == kDouble) || (below == kDouble && top == kBool)))
      return kDouble;
    if (!IsNumeric(below) || !IsNumeric(top)) return -1;
  } else if (op != kAdd) {
    return -1;
  }
  // Additions reach this point too, so the numeric test is repeated for them. The wider type wins:
  // kInt with kInt stays kInt, kLong with kDouble gives kDouble, and kInt with kLong gives kLong.
  if (!IsNumeric(below) || !IsNumeric(top)) return -1;
  if (below == kInt && top == kInt) return kInt;
  if (below == kDouble || top == kDouble) return kDouble;
  return kLong;
}

// Entries differ in width, so the depth in bytes has to be summed and cannot be taken from the
// entry count.
int32_t Bytes(const TypeStack& s) {
  int32_t n = 0;
  for (uint8_t t : s) n += EntryWidth(t);
  return n;
}

// The number of top entries that make up exactly `bytes`, or -1.
int32_t TopEntriesCovering(const TypeStack& s, int32_t bytes) {
  // Stops at the first entry that reaches or passes `bytes`. Asked for 8 over a top entry 16 wide,
  // the sum becomes 16 and the answer is -1, since an entry cannot be split. Zero bytes gives zero
  // entries.
  int32_t n = 0, sum = 0;
  for (size_t i = s.size(); i > 0 && sum < bytes; --i, ++n) sum += EntryWidth(s[i - 1]);
  return sum == bytes ? n : -1;
}

// An unknown id is recognised by the placeholder text the name lookup returns, so this test
// depends on that exact spelling.
bool VariableKnown(uint32_t id) {
  return std::strcmp(Variable_GetName(int32_t(id)), "<unknown variable>") != 0;
}

// One walk over one block. The functions at the end of the file fill this aggregate by position,
// so moving or inserting a field means changing their initialisers as well.
struct Walker {
  const uint8_t* code;
  int32_t length;
  const VMVerifyLimits& limits;
  VMVerifiedCode& out;
  std::vector<uint8_t> isStart;   // per word: an instruction starts here
  std::vector<uint8_t> isJoin;    // per word: a branch lands here
  std::vector<int32_t> joinState; // per word: index into states, -1 unseen
  // The stack each join was first reached with. An entry is not changed once added; later arrivals
  // are only compared with it.
  std::vector<TypeStack> states;
  std::vector<int32_t> work;      // join offsets to walk
  // The default of -1 matches no instruction offset, so a plain verification never captures and
  // walks everything reachable.
  int32_t captureAt = -1;         // when set: the stack after this instruction goes to captured
  TypeStack* captured = nullptr;
  bool found = false;
  bool captureBefore = false;     // capture the stack before that instruction instead

  // Returns false so that a check can record its message and leave in one statement; the callers
  // pass that false up until the walk ends.
  bool Fail(int32_t offset, const char* what) {
    out.error = what;
    out.errorOffset = offset;
    return false;
  }

  // First pass: every instruction decodes and its operand lies inside the block.
  bool Decode() {
    if (length < 0 || length % 4 != 0) return Fail(0, "length is not a whole number of words");
    // The extra slot stands for the offset just past the block, which is a legal place to branch
    // to. A block of 12 bytes gets slots 0 to 3, and slot 3 is the end.
    isStart.assign(size_t(length / 4) + 1, 0);
    isJoin.assign(size_t(length / 4) + 1, 0);
    for (int32_t pc = 0; pc < length;) {
      const uint32_t w = ReadWord(code + pc);
      isStart[size_t(pc / 4)] = 1;
      const int32_t size = 4 + (HasOperand(w) ? OperandSize(T1Of(w)) : 0);
      // Comparing with what is left, not adding to `pc`, keeps the test free of overflow. Later
      // steps read operand words without a bounds check because of it.
      if (size > length - pc) return Fail(pc, "operand runs past the end");
      pc += size;
    }
    isStart[size_t(length / 4)] = 1;
    // Branches may go forward, so the starts of the whole block must be known before a target can
    // be judged.
    for (int32_t pc = 0; pc < length;) {
      const uint32_t w = ReadWord(code + pc);
      const uint32_t op = OpOf(w);
      if (op == kBranch || op == kBranchTrue || op == kBranchFalse || op == kPushEnv ||
          (op == kPopEnv && ((w >> 16) & 0xFF) != 0xF0)) {
        // Offsets count words from the branch instruction itself: at byte 8, an offset of 3 lands
        // on byte 20. The sum is 64 bits wide so that a wild offset cannot wrap into range.
        const int64_t target = int64_t(pc) + 4 * int64_t(BranchOffsetOf(w));
        if (target < 0 || target > length || !isStart[size_t(target / 4)])
          return Fail(pc, "branch target outside the instructions");
        isJoin[size_t(target / 4)] = 1;
      }
      // A try block's handlers are entered from the call that opens it.
      if (op == kCall && T1Of(w) == kInt && HasOperand(w) && int32_t(ReadWord(code + pc + 4)) == limits.tryHookId) {
        // Handlers must be marked before the walk, or code falling into one would run on without
        // comparing stacks. Joins are not consulted yet because isJoin is still being filled;
        // TrySite repeats the lookup with them and reports bad constants there.
        int32_t catchAt = -1, finallyAt = -1, start = 0;
        if (ConstantArgument(pc, &catchAt, &start, false) && ConstantArgument(start, &finallyAt, &start, false)) {
          for (int32_t target : {catchAt, finallyAt})
            if (target >= 0 && target < length && target % 4 == 0 && isStart[size_t(target / 4)])
              isJoin[size_t(target / 4)] = 1;
        }
      }
      pc += 4 + (HasOperand(w) ? OperandSize(T1Of(w)) : 0);
    }
    return true;
  }

  // The first arrival fixes the stack for `at` and queues it; later ones must match it entry for
  // entry. Since a join is queued only once, the walk ends even for loops. A mismatch is reported
  // at `from`, the instruction that came here, not at the join.
  bool Arrive(int32_t at, const TypeStack& s, int32_t from) {
    int32_t& slot = joinState[size_t(at / 4)];
    if (slot < 0) {
      slot = int32_t(states.size());
      states.push_back(s);
      work.push_back(at);
      return true;
    }
    if (states[size_t(slot)] != s) return Fail(from, "stack differs between paths that join");
    return true;
  }

  // A place where the run ends; every path that ends there must leave the same stack, since the
  // run's end releases the entries by the types recorded here.
  bool End(int32_t at, const TypeStack& s, int32_t from) {
    for (auto& e : out.ends)
      if (e.first == at) return e.second == s || Fail(from, "stack differs between paths that join");
    out.ends.emplace_back(at, s);
    return true;
  }

  // The constant pushed and made a value by the instructions that end at `end` (a 16-bit or
  // 32-bit integer push, then its conversion); false when the code there is anything else or a
  // branch lands inside it.
  bool ConstantArgument(int32_t end, int32_t* value, int32_t* start, bool checkJoins = true) {
    // Works backwards from `end`. With `end` at 20 the conversion sits at 16; a 16-bit push is
    // then at 12 and *start becomes 12, while a 32-bit push is at 8 with its number at 12 and
    // *start becomes 8.
    if (end < 8 || !isStart[size_t(end / 4 - 1)] || (checkJoins && isJoin[size_t(end / 4 - 1)])) return false;
    const uint32_t conv = ReadWord(code + end - 4);
    if (OpOf(conv) != kConv || T1Of(conv) != kInt || T2Of(conv) != kVar) return false;
    const int32_t e = end - 4;
    // Operand words are never marked as starts, so this tells a one-word push from the last word
    // of a longer one.
    if (isStart[size_t(e / 4 - 1)]) {
      const uint32_t w = ReadWord(code + e - 4);
      if (HasOperand(w) || !(OpOf(w) == kPushImmediate || (OpOf(w) == kPush && T1Of(w) == kImm))) return false;
      *value = ImmOf(w);
      *start = e - 4;
      return true;
    }
    if (e < 8 || !isStart[size_t(e / 4 - 2)]) return false;
    const uint32_t w = ReadWord(code + e - 8);
    if (!HasOperand(w) || OpOf(w) != kPush || T1Of(w) != kInt) return false;
    *value = int32_t(ReadWord(code + e - 4));
    *start = e - 8;
    return true;
  }

  // A call of the try built-in: its two arguments (catch on top, then finally) must be constants
  // pushed right before it, each an instruction of the block or -1. The handlers join with the
  // stack under the arguments (the catch with the thrown value on top of it).
  bool TrySite(int32_t pc, int32_t argc, const TypeStack& s) {
    // A branch landing on the call or between the pushes could bring other arguments, so those
    // places must not be joins. Landing on the first push is fine, because both constants are
    // still pushed on the way to the call.
    int32_t catchAt = -1, finallyAt = -1, start = 0;
    if (argc != 2 || isJoin[size_t(pc / 4)] || !ConstantArgument(pc, &catchAt, &start) ||
        isJoin[size_t(start / 4)] || !ConstantArgument(start, &finallyAt, &start))
      return Fail(pc, "try handlers are not constant offsets");
    // Dropping two entries is valid because kCall has already checked that the stack holds `argc`
    // entries, and `argc` is 2 here.
    TypeStack base(s.begin(), s.end() - 2);
    for (int32_t target : {catchAt, finallyAt}) {
      if (target == -1) continue;
      if (target < 0 || target >= length || target % 4 != 0 || !isStart[size_t(target / 4)])
        return Fail(pc, "try handler outside the instructions");
      // These stacks have to agree with what Interp_VMResumeAtHandler builds: it writes the thrown
      // value above the block's entries for a catch, and resumes a finally on those entries alone.
      TypeStack at = base;
      if (target == catchAt) at.push_back(kVar);
      if (!Arrive(target, at, pc)) return false;
    }
    // The call takes its word and one operand word. Interp_VMPushTry finds the site by the frame's
    // `ip`, which is why the offset after the call is the key.
    const int32_t after = pc + 8;
    for (const VMTrySite& site : out.trySites)
      if (site.after == after) return true;
    out.trySites.push_back(VMTrySite{after, catchAt, finallyAt, base});
    return true;
  }

  // Pops the operands of a variable reference: the index, then a stack target.
  bool PopReference(int32_t pc, uint32_t w, uint32_t ref, TypeStack& s, bool checkId) {
    // Only references whose scope is written in the instruction's immediate are accepted, so which
    // entries a reference pops is known without running the code.
    if ((ref & kRefScopeInImmediate) == 0) return Fail(pc, "scope taken from the stack");
    int32_t scope = ImmOf(w);
    if (ref & kRefInstanceScope) return Fail(pc, "instance scope");
    if (scope != -1 && scope != -2 && scope != -5 && scope != kScopeBuiltinOrSelf &&
        scope != kScopeLocal && scope != kScopeStackTarget)
      return Fail(pc, "unsupported variable scope");
    if (checkId && !VariableKnown(ref & kRefIdMask)) return Fail(pc, "unknown variable id");
    // A reference taken by address uses an index even when the no-index flag is set. The index
    // lies above the stack target, so it has to come off first.
    const bool index = (ref & kRefNoIndex) == 0 || (ref & kRefByReference) != 0;
    if (index) {
      if (s.empty() || s.back() != kInt) return Fail(pc, "array index is not an integer entry");
      s.pop_back();
    }
    if (scope == kScopeStackTarget) {
      if (s.empty() || s.back() != kVar) return Fail(pc, "target is not a value entry");
      s.pop_back();
    }
    return true;
  }

  // Checks one instruction against `s` and applies its effect to it. `falls` tells Run whether
  // execution can continue with the next instruction. After a failure `s` may be half changed,
  // which does no harm because the walk stops.
  bool Step(int32_t pc, uint32_t w, TypeStack& s, bool& falls) {
    const uint32_t op = OpOf(w), t1 = T1Of(w), t2 = T2Of(w);
    const bool hasOperand = HasOperand(w);
    uint32_t operand = 0;
    // Only a one-word operand is read. A wider one leaves 0 here, since pushing it needs nothing
    // but its type.
    if (hasOperand && OperandSize(t1) == 4) operand = ReadWord(code + pc + 4);
    auto top = [&](uint32_t t) { return !s.empty() && s.back() == Norm(t); };
    falls = true;
    // The with record is the stack's own entry type: no instruction names it.
    if ((w & (1u << 29)) == 0 && (t1 == kVMWithRecordType || t2 == kVMWithRecordType ||
                                  t1 == kVMElementPointerType || t2 == kVMElementPointerType))
      return Fail(pc, "unknown instruction");
    switch (op) {
      case kPush:
        if (t1 == kImm) { s.push_back(kInt); return true; }
        if (!hasOperand) return Fail(pc, "push without an operand");
        if (t1 == kVar) {
          if (!PopReference(pc, w, operand, s, true)) return false;
          s.push_back(uint8_t((operand & kRefByReference) != 0 ? kVMElementPointerType : kVar));
          return true;
        }
        // The operand is unsigned and is widened before the comparison: 0xFFFFFFFF counts as
        // 4294967295 and is refused, where a signed 32-bit reading would be -1 and pass.
        if (t1 == kString && int64_t(operand) >= limits.stringCount) return Fail(pc, "string index out of range");
        if (t1 == kCodeString && int64_t(operand) >= limits.codeStringCount)
          return Fail(pc, "string index out of range");
        if (t1 > kCodeString) return Fail(pc, "unknown instruction");
        // Strings from either table are the same kind of entry once pushed.
        s.push_back(uint8_t(t1 == kCodeString ? kString : t1));
        return true;
      case kPushLocal:
      case kPushGlobal:
        if (t1 != kVar || !hasOperand) return Fail(pc, "unknown instruction");
        if (!VariableKnown(operand & kRefIdMask)) return Fail(pc, "unknown variable id");
        s.push_back(kVar);
        return true;
      case kPushBuiltin:  // the index is checked when the instruction runs
        if (t1 != kVar || !hasOperand) return Fail(pc, "unknown instruction");
        s.push_back(kVar);
        return true;
      case kPushImmediate:
        s.push_back(kInt);
        return true;
      case kPop:
        if (t1 == kVar || t1 == kInt) {
          if (!hasOperand || OperandSize(t1) != 4) return Fail(pc, "pop without a variable reference");
          if (t2 != kDouble && t2 != kInt && t2 != kLong && t2 != kBool && t2 != kVar && t2 != kString)
            return Fail(pc, "unknown instruction");
          if (t1 == kInt) {  // the value is on top, the reference below it
            if (!top(t2)) return Fail(pc, "entry type mismatch");
            s.pop_back();
            return PopReference(pc, w, operand, s, true);
          }
          // Here the reference's index and target lie above the value, the opposite of the kInt
          // form, so the two pops must not be swapped.
          if (!PopReference(pc, w, operand, s, true)) return false;
          if (!top(t2)) return Fail(pc, "entry type mismatch");
          s.pop_back();
          return true;
        }
        if (t1 == kImm) {  // exchange the top entry with the one below it
          const int32_t e = EntryWidth(t2);
          // Both bytes are signed counts of words. Exchanging two values 16 bytes wide needs 4 in
          // the low byte and 0 in the next; anything but a swap of two equally wide neighbours is
          // refused.
          const int32_t o = int8_t(w & 0xFF) * 4, a = int8_t((w >> 8) & 0xFF) * 4;
          if (e == 0 || o != e || a != 0 || s.size() < 2 || s.back() != Norm(t2) ||
              EntryWidth(s[s.size() - 2]) != o)
            return Fail(pc, "unsupported exchange");
          std::swap(s[s.size() - 1], s[s.size() - 2]);
          return true;
        }
        return Fail(pc, "unknown instruction");
      case kDup: {
        if (t2 != 0) return Fail(pc, "unknown instruction");
        const int32_t imm = ImmOf(w) & 0xFFFF;
        // Bit 15 chooses the form. When clear, the low bits hold the number of entries to copy
        // less one, so an immediate of 1 copies the top two.
        if ((imm & 0x8000) == 0) {
          if (!IsValueType(t1)) return true;  // other types copy nothing
          const size_t n = size_t(imm & 0x7FFF) + 1;
          if (s.size() < n) return Fail(pc, "stack underflow");
          for (size_t i = s.size() - n; i < s.size(); ++i)
            if (s[i] != Norm(t1)) return Fail(pc, "entry type mismatch");
          s.insert(s.end(), s.end() - long(n), s.end());
          return true;
        }
        if (t1 != kInt && t1 != kVar) return Fail(pc, "unknown instruction");
        const int32_t unit = EntryWidth(t1);
        // With bit 15 set, the top k units move below the m units under them. For kInt, 0x9001
        // means k of 1 and m of 2 units, turning x, a, b, c into x, c, a, b. Both spans must fall
        // on entry boundaries.
        const int32_t k = (imm & 0x7FF) * unit, m = ((imm >> 11) & 0xF) * unit;
        const int32_t kEntries = TopEntriesCovering(s, k);
        if (kEntries < 0) return Fail(pc, "stack underflow");
        TypeStack rest(s.begin(), s.end() - kEntries);
        const int32_t mEntries = TopEntriesCovering(rest, m);
        if (mEntries < 0) return Fail(pc, "stack underflow");
        TypeStack moved(s.end() - kEntries, s.end());
        s.resize(s.size() - size_t(kEntries));
        s.insert(s.end() - mEntries, moved.begin(), moved.end());
        return true;
      }
      case kConv:
        if (!IsValueType(t1) || !IsValueType(t2)) return Fail(pc, "unknown instruction");
        if (!top(t1)) return Fail(pc, "entry type mismatch");
        s.back() = uint8_t(t2);
        return true;
      case kMul: case kDiv: case kRem: case kMod: case kAdd: case kSub: case kAnd: case kOr:
      case kXor: case kShl: case kShr: {
        // The second type field describes the lower operand and the first the upper one. The pair
        // is judged before the stack is looked at, so an undefined pair is reported as an unknown
        // instruction, not as a mismatch.
        const int r = ResultType(op, t2, t1);
        if (r < 0) return Fail(pc, "unknown instruction");
        if (s.size() < 2 || s.back() != t1 || s[s.size() - 2] != t2) return Fail(pc, "entry type mismatch");
        s.pop_back();
        s.back() = uint8_t(r);
        return true;
      }
      case kNeg:
      case kNot:
        if (!IsValueType(t1)) return Fail(pc, "unknown instruction");
        if (!top(t1)) return Fail(pc, "entry type mismatch");
        if (t1 == kString) s.back() = kVar;
        return true;
      case kSet: {
        const int32_t cmp = CmpOf(w);
        if (!IsValueType(t1) || !IsValueType(t2) || cmp < kLess || cmp > kGreater)
          return Fail(pc, "unknown instruction");
        if (s.size() < 2 || s.back() != t1 || s[s.size() - 2] != t2) return Fail(pc, "entry type mismatch");
        s.pop_back();
        s.back() = kBool;
        return true;
      }
      case kBranch:
      case kBranchTrue:
      case kBranchFalse: {
        // The condition is tested by width, not by type, so whatever entry takes 4 bytes is
        // accepted.
        if (op != kBranch) {
          if (s.empty() || EntryWidth(s.back()) != 4) return Fail(pc, "branch condition is not a bool entry");
          s.pop_back();
        }
        // Decode has already checked this target, so it can index the tables. The end of the block
        // has no instruction to walk and is recorded as an end of the run instead.
        const int32_t target = pc + 4 * BranchOffsetOf(w);
        if (target == length ? !End(length, s, pc) : !Arrive(target, s, pc)) return false;
        falls = op != kBranch;
        return true;
      }
      case kCall: {
        const int32_t argc = ImmOf(w);
        if (argc < 0) return Fail(pc, "negative argument count");
        if (t1 == kVar && !hasOperand) {  // a function value over the value that chooses self
          // Besides the arguments, the function value and the value choosing self are taken: a
          // call with 2 arguments removes four entries and leaves one result.
          if (s.size() < size_t(argc) + 2) return Fail(pc, "stack underflow");
          for (size_t i = s.size() - size_t(argc) - 2; i < s.size(); ++i)
            if (s[i] != kVar) return Fail(pc, "argument is not a value entry");
          s.resize(s.size() - size_t(argc) - 2);
          s.push_back(kVar);
          return true;
        }
        if (t1 != kInt || !hasOperand) return Fail(pc, "unknown instruction");
        // Built-ins by table index; scripts, a script id on the stack (499999) and extension
        // functions are looked up when the call runs.
        if (int64_t(operand) >= limits.functionCount && operand < 100000) return Fail(pc, "unknown function id");
        if (operand == 499999 && argc < 1) return Fail(pc, "stack underflow");
        if (s.size() < size_t(argc)) return Fail(pc, "stack underflow");
        // Must come before the arguments are popped, because TrySite works out the block's own
        // stack by dropping them itself.
        if (int32_t(operand) == limits.tryHookId && !TrySite(pc, argc, s)) return false;
        for (size_t i = s.size() - size_t(argc); i < s.size(); ++i)
          if (s[i] != kVar) return Fail(pc, "argument is not a value entry");
        s.resize(s.size() - size_t(argc));
        s.push_back(kVar);
        return true;
      }
      case kPushEnv: {
        if (w & (1u << 23)) {  // the struct on top
          if (s.empty() || s.back() != kVar) return Fail(pc, "target is not a value entry");
          s.pop_back();
        } else {
          if (s.empty() || s.back() != kInt) return Fail(pc, "with target is not an integer entry");
          s.pop_back();
          // A constant -9 right before names a value target under it.
          if (pc >= 4 && isStart[size_t(pc / 4 - 1)]) {
            const uint32_t prev = ReadWord(code + pc - 4);
            if (!HasOperand(prev) && ImmOf(prev) == kScopeStackTarget &&
                (OpOf(prev) == kPushImmediate || (OpOf(prev) == kPush && T1Of(prev) == kImm))) {
              if (s.empty() || s.back() != kVar) return Fail(pc, "target is not a value entry");
              s.pop_back();
              auto& list = out.withValueTargets;
              // Interp_VMWithTakesValue searches this list by halving, so it is kept sorted and
              // without duplicates at insertion.
              auto at = std::lower_bound(list.begin(), list.end(), pc);
              if (at == list.end() || *at != pc) list.insert(at, pc);
            }
          }
        }
        // The record goes on before the branch is followed, so the jump to `popenv` and the normal
        // way through the body both arrive with it on top.
        s.push_back(uint8_t(kVMWithRecordType));
        // With nothing to visit the run goes straight to the block's `popenv`.
        const int32_t target = pc + 4 * BranchOffsetOf(w);
        if (target == length ? !End(length, s, pc) : !Arrive(target, s, pc)) return false;
        return true;
      }
      case kPopEnv: {
        if (s.empty() || s.back() != kVMWithRecordType) return Fail(pc, "no with block to end");
        if (((w >> 16) & 0xFF) != 0xF0) {  // back to the block's start for the next instance
          // The record is still on the stack when going back, matching what `pushenv` left at the
          // start of the body. It comes off only on the way out, and the 0xF0 form has no way back
          // at all.
          const int32_t target = pc + 4 * BranchOffsetOf(w);
          if (target == length ? !End(length, s, pc) : !Arrive(target, s, pc)) return false;
        }
        s.pop_back();
        return true;
      }
      case kBreak: {
        const int32_t sub = ImmOf(w);
        // kVar in a pattern also takes an element pointer.
        auto need = [&](std::initializer_list<uint8_t> types) {
          if (s.size() < types.size()) return false;
          size_t i = s.size() - types.size();
          for (uint8_t t : types) {
            const uint8_t have = s[i++];
            if (have != t && !(t == kVar && have == kVMElementPointerType)) return false;
          }
          return true;
        };
        switch (sub) {
          case -1:  // chkindex
            if (!need({kInt})) return Fail(pc, "array index is not an integer entry");
            return true;
          case -2: case -4:  // pushaf, pushac
            if (!need({kVar, kInt})) return Fail(pc, "entry type mismatch");
            s.pop_back();
            s.back() = uint8_t(sub == -2 ? kVar : kVMElementPointerType);
            return true;
          case -3:  // popaf: the value, the target, the index
            // The pattern alone would let an element pointer stand for any of the values. The
            // entry being stored must be a real value, hence the extra test on the third from the
            // top.
            if (!need({kVar, kVar, kInt}) || s[s.size() - 3] != kVar) return Fail(pc, "entry type mismatch");
            s.resize(s.size() - 3);
            return true;
          case -5:  // setowner
            if (!need({kInt})) return Fail(pc, "entry type mismatch");
            s.pop_back();
            return true;
          case -6:  // isstaticok
            s.push_back(kBool);
            return true;
          case -10:  // isnullish
            if (!need({kVar})) return Fail(pc, "entry type mismatch");
            s.push_back(kBool);
            return true;
          case -11:  // pushref
            if (!hasOperand || OperandSize(t1) != 4) return Fail(pc, "unknown instruction");
            s.push_back(kVar);
            return true;
          case 0:  // breakpoints are written by the debugger, never read from a block
            return Fail(pc, "unknown instruction");
          default:  // the rest touch no entry; an unknown one is the run's error
            return true;
        }
      }
      case kRet:
        // This form returns without an entry of its own, so a value is added to make the recorded
        // stack end like that of a value return.
        if (t1 == kImm) s.push_back(kVar);
        else if (EntryWidth(t1) > 0 && !top(t1)) return Fail(pc, "entry type mismatch");
        // The returned entry is not popped first; it is part of the stack recorded for this end.
        if (!End(pc, s, pc)) return false;
        falls = false;
        return true;
      case kExit:
        if (!End(pc, s, pc)) return false;
        falls = false;
        return true;
      case kPopNull:
        if (EntryWidth(t1) == 0) return true;
        if (t1 == kVar && !s.empty() && s.back() == kVMElementPointerType) {
          s.pop_back();
          return true;
        }
        if (!top(t1)) return Fail(pc, "entry type mismatch");
        s.pop_back();
        return true;
      default:
        return Fail(pc, "unknown instruction");
    }
  }

  bool Run(int32_t start) {
    if (!Decode()) return false;
    if (start < 0 || start > length || start % 4 != 0 || !isStart[size_t(start / 4)])
      return Fail(start, "start outside the instructions");
    joinState.assign(isStart.size(), -1);
    if (!Arrive(start, TypeStack{}, start)) return false;
    while (!work.empty()) {
      int32_t pc = work.back();
      work.pop_back();
      // A copy, because Step changes it while the recorded state must stay as it was for later
      // arrivals, and Arrive may reallocate `states`.
      TypeStack s = states[size_t(joinState[size_t(pc / 4)])];
      for (;;) {
        if (pc == length) {
          if (!End(length, s, pc)) return false;
          break;
        }
        const uint32_t w = ReadWord(code + pc);
        bool falls = true;
        if (captureBefore && pc == captureAt) {
          *captured = s;
          found = true;
          return true;
        }
        if (!Step(pc, w, s, falls)) return false;
        // Tested after Step and before `falls`, so the stack after an instruction that does not
        // continue can be captured too. The rest of the block is then left unwalked.
        if (pc == captureAt && !captureBefore) {
          *captured = s;
          found = true;
          return true;
        }
        const int32_t bytes = Bytes(s);
        if (bytes > kVMMaxStackBytes) return Fail(pc, "stack too deep");
        if (bytes > out.maxBytes) out.maxBytes = bytes;
        if (!falls) break;
        pc += 4 + (HasOperand(w) ? OperandSize(T1Of(w)) : 0);
        // Falling into a join ends this stretch. Arrive compares or queues the stack, and the code
        // from there on is walked from the recorded state.
        if (pc < length && isJoin[size_t(pc / 4)]) {
          if (!Arrive(pc, s, pc)) return false;
          break;
        }
      }
    }
    return true;
  }
};

}  // namespace

// The pointer leads into `code.trySites`, so it lasts only while that list is left alone;
// Interp_VMPushTry copies the site.
const VMTrySite* Interp_VMTrySiteAfter(const VMVerifiedCode& code, int32_t after) {
  for (const VMTrySite& site : code.trySites)
    if (site.after == after) return &site;
  return nullptr;
}

bool Interp_VMWithTakesValue(const VMVerifiedCode& code, int32_t offset) {
  return std::binary_search(code.withValueTargets.begin(), code.withValueTargets.end(), offset);
}

// Null means that no run end was recorded at `offset`, which differs from an end with an empty
// stack.
const std::vector<uint8_t>* VMVerifiedCode::EndStack(int32_t offset) const {
  for (const auto& e : ends)
    if (e.first == offset) return &e.second;
  return nullptr;
}

bool Interp_VMStackAfter(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
                   int32_t offset, std::vector<uint8_t>& types) {
  VMVerifiedCode scratch;
  Walker walker{code, length, limits, scratch, {}, {}, {}, {}, {}, offset, &types, false};
  // A walk that succeeds without reaching `offset` also yields false, and `types` is written only
  // when the instruction was reached.
  return walker.Run(start) && walker.found;
}

bool Interp_VMStackBefore(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
                    int32_t offset, std::vector<uint8_t>& types) {
  VMVerifiedCode scratch;
  Walker walker{code, length, limits, scratch, {}, {}, {}, {}, {}, offset, &types, false, true};
  return walker.Run(start) && walker.found;
}

bool Interp_VMVerify(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
               VMVerifiedCode& out) {
  out = VMVerifiedCode{};
  Walker walker{code, length, limits, out, {}, {}, {}, {}, {}, -1, nullptr, false};
  const bool ok = walker.Run(start);
  // After a failure the error and its offset stay for the caller, while the end stacks gathered so
  // far are dropped, so EndStack finds none.
  if (!ok) out.ends.clear();
  return ok;
}

}  // namespace bw
