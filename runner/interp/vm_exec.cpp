#include "runner/interp/vm_exec.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <strings.h>
#include <type_traits>
#include <vector>

#include "runner/interp/bytecode_index.h"
#include "runner/interp/vm_breakpoints.h"
#include "runner/interp/disassembler.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_decode.h"
#include "runner/interp/vm_family.h"
#include "runner/interp/vm_run.h"
#include "runner/interp/vm_try.h"
#include "runner/interp/vm_verify.h"
#include "runner/base/command_line.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/rvalue_copy_alt.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw {

// What the interpreter keeps for a block: its verification, its own strings and, once it is
// sound, its decoded form.
struct VMBufferState {
  bool verified = false;
  bool sound = false;
  VMVerifiedCode code;
  std::vector<const char*> codeStrings;
  std::vector<MemberSite> sites;  // per instruction word: where its member was last found
  VMDecodedCode decoded;
};


namespace {

using namespace bw::vm;
using BufferState = VMBufferState;

const char* const* g_gameStrings = nullptr;
// Branches taken by every run: each 4096th pumps the window's messages first, so that a long
// loop in the interpreter keeps the window alive.
uint32_t g_branchCounter = 0;
inline void CountBranch() {
  if ((g_branchCounter++ & 0xFFF) == 0xFFF && Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
}
int32_t g_gameStringCount = 0;

// Stack blocks of finished runs, kept for the next run (a run started from inside a run takes
// another one).
std::vector<std::unique_ptr<uint8_t[]>> g_freeBlocks;
std::vector<int32_t> g_freeBlockSizes;
constexpr int32_t kBlockBytes = 0x8000;

// Takes a block of at least `need` bytes from the pool of finished runs' blocks, or a new one of
// at least 32 KB. `size` receives its size.
std::unique_ptr<uint8_t[]> VMStackPool_Alloc(int32_t need, int32_t* size) {
  for (size_t i = g_freeBlocks.size(); i > 0; --i) {
    if (g_freeBlockSizes[i - 1] >= need) {
      std::unique_ptr<uint8_t[]> bytes = std::move(g_freeBlocks[i - 1]);
      *size = g_freeBlockSizes[i - 1];
      g_freeBlocks.erase(g_freeBlocks.begin() + long(i - 1));
      g_freeBlockSizes.erase(g_freeBlockSizes.begin() + long(i - 1));
      return bytes;
    }
  }
  *size = need < kBlockBytes ? kBlockBytes : need;
  return std::unique_ptr<uint8_t[]>(new uint8_t[size_t(*size)]);
}

// A run's stack block: 32 KB from the pool at the start; when the run's stack comes within 1 KB
// of the block's base it grows (VM_GrowStack). The block goes back to the pool at the end, or to
// the general allocator when it had grown.
constexpr int32_t kStackMargin = 0x400;
constexpr int32_t kStackGrowth = 0x4000;

void VMStackPool_GiveBack(uint8_t* block, int32_t size, bool grown) {
  if (block == nullptr) return;
  if (grown) {
    delete[] block;
    return;
  }
  g_freeBlocks.push_back(std::unique_ptr<uint8_t[]>(block));
  g_freeBlockSizes.push_back(size);
}

// Moves the stack into a block `bytes` larger, its contents kept at the same distance from the
// block's end (where every stored stack position is measured from); returns where `sp` went.
uint8_t* GrowStackBy(uint8_t* sp, VM_Frame* frame, int32_t bytes) {
  const int32_t size = frame->stackSize + bytes;
  auto* grown = new uint8_t[size_t(size)];
  std::memcpy(grown + bytes, frame->stackBlock, size_t(frame->stackSize));
  uint8_t* moved = grown + bytes + (sp - frame->stackBlock);
  VMStackPool_GiveBack(frame->stackBlock, frame->stackSize, frame->stackGrown);
  frame->stackBlock = grown;
  frame->stackSize = size;
  frame->stackGrown = true;
  return moved;
}

struct StackBlock {
  VM_Frame* frame;
  explicit StackBlock(VM_Frame* f) : frame(f) {
    int32_t size = 0;
    frame->stackBlock = VMStackPool_Alloc(kBlockBytes, &size).release();
    frame->stackSize = size;
    frame->stackGrown = false;
  }
  ~StackBlock() { VMStackPool_GiveBack(frame->stackBlock, frame->stackSize, frame->stackGrown); }
  StackBlock(const StackBlock&) = delete;
  StackBlock& operator=(const StackBlock&) = delete;
};

// The bytes the instruction `w` may push beyond what it takes: a `dup` copies up to 32768
// entries, every other instruction pushes at most a with record and a value.
inline int32_t PushBytes(uint32_t w) {
  if (OpOf(w) == kDup && (ImmOf(w) & 0x8000) == 0) return ((ImmOf(w) & 0x7FFF) + 1) * EntryWidth(T1Of(w));
  return 40;
}

BufferState* StateOf(VMBuffer* buffer) {
  if (buffer->interpreterState == nullptr) buffer->interpreterState = new BufferState();
  return static_cast<BufferState*>(buffer->interpreterState);
}

VMVerifyLimits LimitsOf(const BufferState* state) {
  VMVerifyLimits limits;
  limits.functionCount = g_builtinFunctions.count;
  limits.stringCount = g_gameStringCount;
  limits.codeStringCount = int32_t(state->codeStrings.size());
  int tryHook = -1;
  if (Function_Find("@@try_hook@@", &tryHook)) limits.tryHookId = tryHook;
  return limits;
}

bool Verify(VMBuffer* buffer, BufferState* state) {
  if (!state->verified) {
    state->sound = Interp_VMVerify(buffer->bytecode, buffer->size, 0, LimitsOf(state), state->code);
    state->sites.assign(size_t(buffer->size > 0 ? buffer->size / 4 : 0) + 1, MemberSite{});
    state->decoded = VMDecodedCode{};
    if (state->sound) Interp_VMDecode(buffer->bytecode, buffer->size, state->sites, state->decoded);
    state->verified = true;
  }
  return state->sound;
}

template <class T>
inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

inline RValue MakeReal(double d) {
  RValue v;
  v.real = d;
  Value_SetFlagsAndKind(&v, 0, KIND_REAL);
  return v;
}
// A real value written straight onto the stack as its two 8-byte halves (a 16-byte reload of
// a value just built from narrower stores would stall).
inline void StoreReal(uint8_t* p, double d, uint32_t flags = 0) {
  Store(p, d);
  Store(p + 8, uint64_t{flags} | (uint64_t{KIND_REAL} << 32));
}
inline RValue MakeUndefined() {
  RValue v;
  v.i64 = 0;
  Value_SetFlagsAndKind(&v, 0, KIND_UNDEFINED);
  return v;
}

// A double truncated toward zero, limited to the 64-bit range (NaN gives 0).
inline int64_t TruncToInt64(double d) {
  if (!(d == d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(d);
}
inline int32_t TruncToInt32(double d) {
  if (d > -2147483649.0 && d < 2147483648.0) return int32_t(d);  // in range: the same truncation
  return int32_t(uint32_t(uint64_t(TruncToInt64(d))));
}

SharedString* NewString(const char* text, uint32_t length) {
  RValue v;
  v.flags = 0;
  Value_RValueInitStringBytes(&v, text != nullptr ? text : "", text != nullptr ? length : 0);
  return v.str;
}
SharedString* NewString(const char* text) {
  return NewString(text, text != nullptr ? uint32_t(std::strlen(text)) : 0);
}
inline void ReleaseString(SharedString* s) {
  if (s != nullptr) SharedString_Release(s);
}
inline const char* TextOf(const SharedString* s) { return s != nullptr && s->text != nullptr ? s->text : ""; }

// The effective operand of a computing instruction.
enum Tag { kD, kI, kL, kB, kS, kBad };
struct Eff {
  Tag tag;
  double d;
  int64_t l;
  SharedString* s;  // kS: owned
};

void ReportParse(const char* text, const char* what) {
  Runtime_ReportError("unable to convert string \"%s\" to %s", text, what);
}

// One run over one block.
struct Run : VMRun {
  bool traced = false;  // each instruction's disassembly to the debug console
  RValue** localSlots = nullptr;  // per local the decoded form numbers: its slot, once found

  VxObjectBase* ScopeObject(int32_t scope) {
    if (scope == -1) return Value_AsObject(frame.self);
    if (scope == -2) return Value_AsObject(frame.other);
    if (scope == kScopeLocal) return frame.locals;
    return nullptr;
  }

  static const char* OwnerText(int32_t scope) {
    switch (scope) {
      case -1: case kScopeBuiltinOrSelf: return "self";
      case -2: return "other";
      case -5: return "global";
      case kScopeLocal: return "local";
      default: return "<unknown_object>";
    }
  }

  // Reads variable `id` of the scope into `out` (unset when it has no value).
  bool Read(int32_t scope, uint32_t ref, int32_t index, RValue* target, RValue* out) {
    const int32_t id = int32_t(ref & kRefIdMask);
    const bool byRef = (ref & kRefByReference) != 0;
    if (scope == -5 || (scope == kScopeBuiltinOrSelf && GlobalVariable_GetFlag(id) != 0))
      return GlobalVariable_Get(id, index, out, byRef, false);
    VxObjectBase* object = nullptr;
    if (scope == kScopeStackTarget) {
      if ((target->kind & KIND_MASK) == KIND_OBJECT) object = target->obj;
    } else {
      object = ScopeObject(scope == kScopeBuiltinOrSelf ? -1 : scope);
    }
    if (object == nullptr) return false;
    if (object->objectKind == OBJECT_KIND_STRUCT && !byRef) {
      // A plain struct's own member, found through this instruction's member site.
      RValue* slot = Value_MemberFindOwn(object, id, state->sites[size_t(at / 4)]);
      if (slot != nullptr && Value_MemberReadsDirectly(slot)) {
        if (index == kNoIndex) {
          RValue_CopyInit(out, slot);
          return true;
        }
        if (slot->kind == KIND_ARRAY) return RValue_GetIndexed(out, slot, object, index);
      }
    }
    return Value_ObjectGetVariable(object, id, index, out, byRef, false);
  }

  bool Write(int32_t scope, uint32_t ref, int32_t index, RValue* target, RValue* value) {
    const int32_t id = int32_t(ref & kRefIdMask);
    if (scope == -5 || (scope == kScopeBuiltinOrSelf && GlobalVariable_GetFlag(id) != 0)) {
      GlobalVariable_Set(id, index, value);
      return true;
    }
    VxObjectBase* object = nullptr;
    if (scope == kScopeStackTarget) {
      if ((target->kind & KIND_MASK) == KIND_OBJECT) object = target->obj;
    } else {
      object = ScopeObject(scope == kScopeBuiltinOrSelf ? -1 : scope);
    }
    if (object == nullptr) return false;
    if (object->objectKind == OBJECT_KIND_STRUCT) {
      RValue* slot = Value_MemberFindOwn(object, id, state->sites[size_t(at / 4)]);
      if (slot != nullptr && Value_MemberReadsDirectly(slot)) {
        if (index == kNoIndex && Value_MemberReadsDirectly(value)) {
          AssignFound(object, slot, value);
          return true;
        }
        if (index != kNoIndex && slot->kind == KIND_ARRAY && Value_MemberReadsDirectly(value)) {
          RValue_SetIndexed(slot, value, object, index);
          return true;
        }
      }
    }
    return Variable_SetOnObject(object, id, index, value);
  }

  // An instruction of a family that runs out of line (vm_family.h). `pc` is the offset after it.
  uint8_t* Family(VMFamilyHandler handler, uint32_t w, const uint8_t* operand, uint8_t* sp, int32_t pc) {
    sp = handler(*this, w, operand, sp);
    // An interpreter error reported on this run (errors suppressed) moved it to its end.
    if (frame.ip != pc) stopped = true;
    return sp;
  }

  // Pops the reference's index and stack target (the verifier proved they are there).
  uint8_t* PopReference(uint8_t* sp, uint32_t ref, int32_t* index) {
    *index = kNoIndex;
    if ((ref & kRefNoIndex) == 0 || (ref & kRefByReference) != 0) {
      *index = Load<int32_t>(sp);
      sp += 4;
    }
    return sp;
  }

  // --- computing instructions ----------------------------------------------------------------

  // The operand of type `t` at p, unwrapped; kBad after an error was reported.
  Eff Operand(const uint8_t* p, uint32_t t, const char* prefix, int which, bool keepStrings) {
    Eff e{kD, 0, 0, nullptr};
    switch (t) {
      case kDouble: e.d = Load<double>(p); return e;
      case kFloat: e.d = double(Load<float>(p)); return e;
      case kInt: e.tag = kI; e.l = Load<int32_t>(p); return e;
      case kLong: e.tag = kL; e.l = Load<int64_t>(p); return e;
      case kBool: e.tag = kB; e.l = Load<int32_t>(p); return e;
      case kString: e.tag = kS; e.s = Load<SharedString*>(p); if (e.s) Value_SharedStringAddRef(e.s); break;
      case kVar: {
        const RValue v = Load<RValue>(p);
        switch (v.kind & KIND_MASK) {
          case KIND_REAL: case KIND_BOOL: e.d = v.real; return e;
          case KIND_INT32: e.tag = kI; e.l = v.i32; return e;
          case KIND_INT64: e.tag = kL; e.l = v.i64; return e;
          case KIND_STRING: e.tag = kS; e.s = v.str; if (e.s) Value_SharedStringAddRef(e.s); break;
          default: {
            const uint32_t k = v.kind & KIND_MASK;
            const char* ending = k == KIND_ARRAY ? "illegal array use" : k == KIND_PTR ? "illegal pointer use"
                                 : k == KIND_UNDEFINED ? "undefined value" : "Malformed variable";
            char text[160];
            std::snprintf(text, sizeof text, "%s :%d: %s", prefix, which, ending);
            Error("%s", text);
            e.tag = kBad;
            return e;
          }
        }
        break;
      }
      default: e.tag = kBad; Error("%s :: Execution Error", prefix); return e;
    }
    if (keepStrings) return e;
    // The other operations parse a string as a double. The operand holds no reference when the
    // parse error is raised: the entry on the stack still owns the string.
    double d = 0;
    const bool ok = String_ToReal(TextOf(e.s), &d);
    ReleaseString(e.s);
    e.s = nullptr;
    if (!ok) ReportParse(TextOf(Load<SharedString*>(p)), "float");  // the entry's own text
    e.tag = kD;
    e.d = d;
    return e;
  }

  static const char* Prefix(uint32_t op) {
    switch (op) {
      case kAdd: return "DoAdd"; case kSub: return "DoSub"; case kMul: return "DoMul";
      case kDiv: return "DoDiv"; case kRem: return "DoRem"; case kMod: return "DoMod";
      case kAnd: return "DoAnd"; case kOr: return "DoOr"; case kXor: return "DoXor";
      case kShl: return "DoShl"; default: return "DoShr";
    }
  }

  // below OP top over the effective operands; the result owns its string.
  Eff Compute(uint32_t op, uint32_t word, Eff a, Eff b) {
    Eff r{kD, 0, 0, nullptr};
    const char* prefix = Prefix(op);
    if (op == kAdd && (a.tag == kS || b.tag == kS)) {
      if (a.tag == kS && b.tag == kS) {
        const uint32_t na = a.s ? Value_StringLength(a.s) : 0, lb = b.s ? Value_StringLength(b.s) : 0;
        std::string joined;
        joined.reserve(na + lb);
        joined.append(TextOf(a.s), na);
        joined.append(TextOf(b.s), lb);
        r.tag = kS;
        r.s = NewString(joined.data(), uint32_t(joined.size()));
      } else if (b.tag == kS && (a.tag == kD || a.tag == kI || a.tag == kL)) {
        // A text that does not parse is reported once this operation holds no reference.
        const char* unparsed = nullptr;
        if (a.tag == kD) {
          double d = 0;
          if (!String_ToReal(TextOf(b.s), &d)) unparsed = "float";
          r.d = a.d + double(TruncToInt32(d));
        } else {
          int64_t n = 0;
          if (!String_ToInt64(TextOf(b.s), &n)) unparsed = "int64";
          r.tag = a.tag;
          r.l = a.tag == kI ? int32_t(uint32_t(a.l) + uint32_t(n)) : int64_t(uint64_t(a.l) + uint64_t(n));
        }
        if (unparsed != nullptr) {
          const std::string text = TextOf(b.s);
          ReleaseString(a.s);
          ReleaseString(b.s);
          ReportParse(text.c_str(), unparsed);
          return r;
        }
      } else {
        r.tag = kBad;
        Error("DoAdd :: Execution Error");
      }
      ReleaseString(a.s);
      ReleaseString(b.s);
      return r;
    }
    if (op == kMul && (a.tag == kS || b.tag == kS)) {
      if (b.tag == kS && (a.tag == kD || a.tag == kI)) {
        const int32_t count = a.tag == kD ? TruncToInt32(a.d) : int32_t(a.l);
        const uint32_t len = b.s ? Value_StringLength(b.s) : 0;
        const uint64_t total = count > 0 ? uint64_t(count) * len : 0;
        // A string record's length has 31 bits: a longer repetition cannot be held.
        if (total > SHARED_STRING_LENGTH_MASK) {
          r.tag = kBad;
          Error("DoMul :: Execution Error");
        } else {
          std::string text;
          text.reserve(size_t(total));
          for (int32_t i = 0; i < count; ++i) text.append(TextOf(b.s), len);
          r.tag = kS;
          r.s = NewString(text.data(), uint32_t(text.size()));
        }
      } else {
        r.tag = kBad;
        Error("DoMul :: Execution Error");
      }
      ReleaseString(a.s);
      ReleaseString(b.s);
      return r;
    }
    if (a.tag == kB && b.tag == kB) {
      const bool x = a.l != 0, y = b.l != 0;
      r.tag = kB;
      if (op == kAnd) r.l = x && y;
      else if (op == kOr) r.l = x || y;
      else if (op == kXor) r.l = x != y;
      else { r.tag = kBad; Error("%s :: Execution Error", prefix); }
      return r;
    }
    if (a.tag == kB || b.tag == kB) {  // a bool beside a double
      Eff& bl = a.tag == kB ? a : b;
      bl.tag = kD;
      bl.d = op == kOr ? (bl.l == 1 ? 1.0 : 0.0) : double(int32_t(bl.l));
    }
    if (a.tag == kD || b.tag == kD) {
      const double x = a.tag == kD ? a.d : double(a.l), y = b.tag == kD ? b.d : double(b.l);
      switch (op) {
        case kAdd: r.d = x + y; return r;
        case kSub: r.d = x - y; return r;
        case kMul: r.d = x * y; return r;
        case kDiv: r.d = x / y; return r;
        case kRem: {
          const int64_t ty = b.tag == kD ? TruncToInt64(y) : b.l;
          if (int32_t(ty) == 0) { r.tag = kBad; Error("DoRem :: Divide by zero"); return r; }
          const int64_t tx = a.tag == kD ? TruncToInt64(x) : a.l;
          r.d = (ty == -1) ? -double(tx) : double(tx / ty);
          return r;
        }
        case kMod:
          if (std::fabs(y) < 1e-10) { r.tag = kBad; Error("DoMod :: Divide by zero"); return r; }
          r.d = std::fmod(x, y);
          return r;
        case kAnd: case kOr: case kXor: {
          const uint64_t p = uint64_t(TruncToInt64(x)), q = uint64_t(TruncToInt64(y));
          r.d = double(int64_t(op == kAnd ? p & q : op == kOr ? p | q : p ^ q));
          return r;
        }
        default: {  // shifts
          const int64_t count = b.tag == kD ? TruncToInt64(y) : b.l;
          if (a.tag == kI) {
            uint32_t v = uint32_t(a.l);
            const uint32_t c = uint32_t(count) & 31;
            v = op == kShl ? v << c : uint32_t(int32_t(v) >> c);
            if (op == kShr && (word & 0x8000)) v &= 0x7FFFFFFFu;
            r.d = double(int32_t(v));
          } else {
            uint64_t v = uint64_t(a.tag == kD ? TruncToInt64(x) : a.l);
            const uint32_t c = uint32_t(count) & 63;
            v = op == kShl ? v << c : uint64_t(int64_t(v) >> c);
            if (op == kShr && (word & 0x8000)) v &= 0x7FFFFFFFFFFFFFFFull;
            r.d = double(int64_t(v));
          }
          return r;
        }
      }
    }
    if (a.tag == kI && b.tag == kI) return IntegerOp<int32_t>(op, word, prefix, int32_t(a.l), int32_t(b.l), kI);
    // 64-bit integers (a 32-bit side sign-extended).
    return IntegerOp<int64_t>(op, word, prefix, a.l, b.l, kL);
  }

  // One integer operation at the width of T; arithmetic wraps, and so does the one quotient that
  // overflows (by -1).
  template <class T>
  Eff IntegerOp(uint32_t op, uint32_t word, const char* prefix, T x, T y, Tag tag) {
    using U = std::make_unsigned_t<T>;
    constexpr U kShiftMask = U(sizeof(T) * 8 - 1);
    Eff r{tag, 0, 0, nullptr};
    T v;
    switch (op) {
      case kAdd: v = T(U(x) + U(y)); break;
      case kSub: v = T(U(x) - U(y)); break;
      case kMul: v = T(U(x) * U(y)); break;
      case kDiv: case kRem: case kMod:
        if (y == 0) { r.tag = kBad; Error("%s :: Divide by zero", prefix); return r; }
        if (y == -1) v = op == kMod ? T(0) : T(U(0) - U(x));
        else v = op == kMod ? T(x % y) : T(x / y);
        break;
      case kAnd: v = T(x & y); break;
      case kOr: v = T(x | y); break;
      case kXor: v = T(x ^ y); break;
      case kShl: v = T(U(x) << (U(y) & kShiftMask)); break;
      default: {
        U u = U(x >> (U(y) & kShiftMask));
        if (word & 0x8000) u &= U(~U(0)) >> 1;
        v = T(u);
      }
    }
    r.l = int64_t(v);
    return r;
  }

  static RValue ToValue(const Eff& e) {
    RValue v;
    v.flags = 0;
    switch (e.tag) {
      case kI: v.i64 = int64_t(uint64_t(uint32_t(int32_t(e.l)))); v.kind = KIND_INT32; break;
      case kL: v.i64 = e.l; v.kind = KIND_INT64; break;
      case kB: v.real = e.l != 0 ? 1.0 : 0.0; v.kind = KIND_BOOL; break;
      case kS: v.str = e.s; v.kind = KIND_STRING; break;
      default: v.real = e.d; v.kind = KIND_REAL; break;
    }
    return v;
  }

  // Stores `e` as an entry of type `t` at p.
  static void StoreEff(uint8_t* p, uint32_t t, const Eff& e) {
    switch (t) {
      case kVar: Store(p, ToValue(e)); break;
      case kDouble: Store(p, e.tag == kD ? e.d : double(e.l)); break;
      case kLong: Store(p, e.tag == kD ? TruncToInt64(e.d) : e.l); break;
      case kInt: case kBool: Store(p, int32_t(e.tag == kD ? TruncToInt32(e.d) : int32_t(e.l))); break;
      case kString: Store(p, e.s); break;
      default: break;
    }
  }

  static uint32_t ResultTypeOf(uint32_t op, uint32_t below, uint32_t top) {
    if (below == kVar || top == kVar) return kVar;
    if (op == kAdd && below == kString && top == kString) return kString;
    if (below == kBool && top == kBool) return kBool;
    if (below == kInt && (top == kInt || (op == kAdd && top == kString))) return kInt;
    if (below == kDouble || top == kDouble || below == kBool || top == kBool) return kDouble;
    return kLong;
  }

  // Replaces the `consumed` bytes at sp with an entry of type t that owns nothing (zero, null,
  // undefined): what an instruction that failed leaves, so that the stack keeps the shape the
  // verifier gave it after that instruction.
  static uint8_t* HarmlessEntry(uint8_t* sp, int32_t consumed, uint32_t t) {
    uint8_t* at = sp + consumed - EntryWidth(t);
    if (t == kVar) Store(at, MakeUndefined());
    else std::memset(at, 0, size_t(EntryWidth(t)));
    return at;
  }

  uint8_t* Binary(uint32_t w, uint8_t* sp) {
    const uint32_t op = OpOf(w), t1 = T1Of(w), t2 = T2Of(w);
    const int32_t w1 = EntryWidth(t1), w2 = EntryWidth(t2);
    const bool strings = op == kAdd || op == kMul;
    const char* prefix = Prefix(op);
    if (t1 == kVar && t2 == kVar && op <= kSub) {  // the value runtime's own arithmetic
      RValue b = Load<RValue>(sp), a = Load<RValue>(sp + 16), r;
      const uint32_t ka = a.kind & KIND_MASK, kb = b.kind & KIND_MASK;
      if ((ka == KIND_REAL || ka == KIND_INT32 || ka == KIND_INT64 || ka == KIND_STRING) &&
          (kb == KIND_REAL || kb == KIND_INT32 || kb == KIND_INT64 || kb == KIND_STRING) &&
          (op == kAdd || op == kSub || op == kMul || op == kDiv) && (ka != KIND_STRING || kb != KIND_STRING || op == kAdd)) {
        r.flags = 0;
        if (op == kAdd) RValue_Add(&r, &a, &b);
        else if (op == kSub) RValue_Sub(&r, &a, &b);
        else if (op == kMul) Value_MulSlow(&r, &a, &b);
        else RValue_Div(&r, &a, &b);
        RValue_ReleaseIfRef(&a);
        RValue_ReleaseIfRef(&b);
        Store(sp + 16, r);
        return sp + 16;
      }
    }
    // The entries stay on the stack, owning what they hold, until nothing more can raise an
    // error halfway: an error out of an operand or the operation finds them as they were.
    Eff b = Operand(sp, t1, prefix, 1, strings);
    Eff a = b.tag == kBad ? Eff{kBad, 0, 0, nullptr} : Operand(sp + w1, t2, prefix, 2, strings);
    const uint32_t rt = ResultTypeOf(op, t2, t1);
    if (a.tag == kBad || b.tag == kBad) {
      ReleaseString(b.s);
      ReleaseEntry(sp, t1);
      ReleaseEntry(sp + w1, t2);
      return HarmlessEntry(sp, w1 + w2, rt);
    }
    // Compute releases the operands' own references on every road, a raised error included.
    const Eff r = Compute(op, w, a, b);
    ReleaseEntry(sp, t1);
    ReleaseEntry(sp + w1, t2);
    // The operands are gone; after an error a harmless entry stands where the result goes.
    if (r.tag == kBad) return HarmlessEntry(sp, w1 + w2, rt);
    uint8_t* at = sp + w1 + w2 - EntryWidth(rt);
    StoreEff(at, rt, r);
    return at;
  }

  uint8_t* Unary(uint32_t w, uint8_t* sp) {
    const uint32_t op = OpOf(w), t = T1Of(w);
    const bool neg = op == kNeg;
    switch (t) {
      case kDouble: { double d = Load<double>(sp); Store(sp, neg ? -d : double(~TruncToInt64(d))); return sp; }
      case kFloat: { float f = Load<float>(sp); Store(sp, neg ? -f : float(~TruncToInt32(f))); return sp; }
      case kInt: { uint32_t v = Load<uint32_t>(sp); Store(sp, neg ? 0u - v : ~v); return sp; }
      case kLong: { uint64_t v = Load<uint64_t>(sp); Store(sp, neg ? 0ull - v : ~v); return sp; }
      case kBool: { int32_t v = Load<int32_t>(sp); Store(sp, neg ? int32_t(0u - uint32_t(v)) : int32_t(v == 0)); return sp; }
      case kString: {
        SharedString* s = Load<SharedString*>(sp);
        double d = 0;
        if (!String_ToReal(TextOf(s), &d)) {
          ReportParse(TextOf(s), "float");
          Error(neg ? "DoNeg :: Execution Engine - Cannot operate on string type"
                    : "DoNot :: Execution Engine - Cannot operate on string type");
        }
        ReleaseString(s);
        sp -= 8;
        Store(sp, MakeReal(neg ? -d : double(~TruncToInt64(d))));
        return sp;
      }
      default: {
        RValue v = Load<RValue>(sp);
        switch (v.kind & KIND_MASK) {
          case KIND_REAL: case KIND_BOOL: v.real = neg ? -v.real : double(~TruncToInt64(v.real)); break;
          case KIND_INT32: v.i64 = int64_t(uint64_t(neg ? 0u - uint32_t(v.i32) : ~uint32_t(v.i32))); break;
          case KIND_INT64: v.i64 = neg ? int64_t(0ull - uint64_t(v.i64)) : ~v.i64; break;
          case KIND_STRING: {
            double d = 0;
            if (!String_ToReal(TextOf(v.str), &d)) ReportParse(TextOf(v.str), "float");
            RValue_ReleaseIfRef(&v);
            v = MakeReal(neg ? -d : double(~TruncToInt64(d)));
            break;
          }
          default: {
            const uint32_t k = v.kind & KIND_MASK;
            const char* ending = k == KIND_ARRAY ? "illegal array use" : k == KIND_PTR ? "illegal pointer use"
                                 : k == KIND_UNDEFINED ? "undefined value" : k == KIND_REF ? "illegal reference use"
                                 : "Malformed variable";
            char text[96];
            std::snprintf(text, sizeof text, neg ? "DoNeg :1: %s" : "DoNot :: %s", ending);
            Error("%s", text);
            return sp;
          }
        }
        Store(sp, v);
        return sp;
      }
    }
  }

  // The entry of type t at p as a value (taking over what it owns).
  static RValue EntryAsValue(const uint8_t* p, uint32_t t) {
    switch (t) {
      case kDouble: return MakeReal(Load<double>(p));
      case kFloat: return MakeReal(Load<float>(p));
      case kInt: { RValue v; v.flags = 0; v.i64 = Load<int32_t>(p); v.kind = KIND_INT32; return v; }
      case kLong: { RValue v; v.flags = 0; v.i64 = Load<int64_t>(p); v.kind = KIND_INT64; return v; }
      case kBool: { RValue v = MakeReal(Load<int32_t>(p) != 0 ? 1.0 : 0.0); v.kind = KIND_BOOL; return v; }
      case kString: {
        RValue v;
        v.flags = 0;
        v.str = Load<SharedString*>(p);
        v.kind = KIND_STRING;
        if (v.str == nullptr) v = MakeUndefined();
        return v;
      }
      case kVar: return Load<RValue>(p);
      default: return MakeUndefined();
    }
  }

  // Whether comparison kind `kind` holds for the three-way result c (-1, 0, 1): one bit of a
  // table of three bits per kind (below, equal, above), without a branch on the kind. Kinds
  // outside 1-6 ask for "above".
  static bool CompareHolds(int32_t kind, int c) { return ((Interp_VMCompareOutcomes(kind) >> (c + 1)) & 1) != 0; }

  // The real result of `op` on x and y with the left operand's flags, as the general handlers
  // give it (a remainder drops the flags); false for a remainder by (nearly) zero, which the
  // general handler reports.
  static bool RealResult(uint32_t op, double x, double y, uint32_t flags, RValue* v) {
    if (op == kMod) {
      if (std::fabs(y) < 1e-10) return false;
      flags = 0;
    }
    v->real = RealOp(op, x, y);
    Value_SetFlagsAndKind(v, flags, KIND_REAL);
    return true;
  }

  // Arithmetic of two reals held as double entries or real values (the value runtime's own
  // arithmetic for two values); null when the operands are anything else.
  uint8_t* RealArithmetic(uint32_t w, uint8_t* sp) {
    const uint32_t types = w & 0x00FF0000u;
    double x, y;
    uint8_t* at;
    uint32_t flags = 0;
    bool value;
    if (types == 0) {  // double, double
      x = Load<double>(sp + 8);
      y = Load<double>(sp);
      at = sp + 8;
      value = false;
    } else if (types == (uint32_t(kVar) << 20)) {  // value below, double on top
      if (Load<uint32_t>(sp + 8 + 12) != KIND_REAL) return nullptr;
      x = Load<double>(sp + 8);
      y = Load<double>(sp);
      at = sp + 8;
      value = true;
    } else if (types == ((uint32_t(kVar) << 20) | (uint32_t(kVar) << 16))) {
      if (Load<uint32_t>(sp + 12) != KIND_REAL || Load<uint32_t>(sp + 16 + 12) != KIND_REAL) return nullptr;
      x = Load<double>(sp + 16);
      y = Load<double>(sp);
      flags = Load<uint32_t>(sp + 16 + 8);
      at = sp + 16;
      value = true;
    } else {
      return nullptr;
    }
    double r;
    switch (OpOf(w)) {
      case kAdd: r = x + y; break;
      case kSub: r = x - y; break;
      case kMul: r = x * y; break;
      case kDiv: r = x / y; break;
      default:
        if (std::fabs(y) < 1e-10) return nullptr;  // the general handler reports it
        r = std::fmod(x, y);
        flags = 0;
        break;
    }
    if (value) {
      RValue v;
      v.real = r;
      Value_SetFlagsAndKind(&v, flags, KIND_REAL);
      Store(at, v);
    } else {
      Store(at, r);
    }
    return at;
  }

  uint8_t* Compare(uint32_t w, uint8_t* sp) {
    const uint32_t t1 = T1Of(w), t2 = T2Of(w);
    const int32_t kind = CmpOf(w);
    const int32_t w1 = EntryWidth(t1), w2 = EntryWidth(t2);
    int c;
    if (t1 == kDouble && t2 == kDouble) {
      c = Value_CompareReals(Load<double>(sp + 8), Load<double>(sp), MathEpsilon);
    } else {
      RValue b = EntryAsValue(sp, t1), a = EntryAsValue(sp + w1, t2);
      c = Value_CompareFast(&a, &b, kind != kEqual && kind != kNotEqual);
      RValue_ReleaseIfRef(&a);
      RValue_ReleaseIfRef(&b);
    }
    bool r;
    switch (kind) {
      case kLess: r = c == -1; break;
      case kLessEqual: r = c == -1 || c == 0; break;
      case kEqual: r = c == 0; break;
      case kNotEqual: r = c != 0; break;
      case kGreaterEqual: r = c == 0 || c == 1; break;
      default: r = c == 1; break;
    }
    uint8_t* at = sp + w1 + w2 - 4;
    Store<int32_t>(at, r ? 1 : 0);
    return at;
  }

  uint8_t* ConvertFailed(uint8_t* sp, RValue* v, uint32_t to, const char* text) {
    Error("%s", text);
    RValue_ReleaseIfRef(v);
    return HarmlessEntry(sp, 16, to);
  }

  uint8_t* Convert(uint32_t w, uint8_t* sp) {
    const uint32_t from = T1Of(w), to = T2Of(w);
    Eff e{kD, 0, 0, nullptr};
    bool isFloat = false;
    switch (from) {
      case kDouble: e.d = Load<double>(sp); break;
      case kFloat: e.d = Load<float>(sp); isFloat = true; break;
      case kInt: e.tag = kI; e.l = Load<int32_t>(sp); break;
      case kLong: e.tag = kL; e.l = Load<int64_t>(sp); break;
      case kBool: e.tag = kB; e.l = Load<int32_t>(sp); break;
      case kString: e.tag = kS; e.s = Load<SharedString*>(sp); break;
      default: {
        RValue v = Load<RValue>(sp);
        switch (v.kind & KIND_MASK) {
          case KIND_REAL: case KIND_BOOL: e.d = v.real; break;
          case KIND_STRING: e.tag = kS; e.s = v.str; break;  // the entry's reference moves over
          case KIND_INT32: case KIND_REF: e.tag = kI; e.l = v.i32; break;
          case KIND_INT64: e.tag = kL; e.l = v.i64; break;
          case KIND_PTR: case KIND_OBJECT: e.tag = kL; e.l = int64_t(reinterpret_cast<intptr_t>(v.ptr));
            RValue_ReleaseIfRef(&v); break;
          case KIND_UNDEFINED: case KIND_NULL:
            if (to != kBool) return ConvertFailed(sp, &v, to, "DoConv :1: illegal undefined/null use");
            e.tag = kB; e.l = 0; break;
          case KIND_UNSET: return ConvertFailed(sp, &v, to, "DoConv :1: Could not find variable");
          case KIND_ARRAY: return ConvertFailed(sp, &v, to, "DoConv :1: illegal array use");
          default: return ConvertFailed(sp, &v, to, "DoConv :1: Malformed variable");
        }
      }
    }
    uint8_t* at = sp + EntryWidth(from) - EntryWidth(to);
    switch (to) {
      case kDouble: {
        double d;
        if (e.tag == kS) { if (!String_ToReal(TextOf(e.s), &d)) ReportParse(TextOf(e.s), "float"); }
        else if (e.tag == kD) d = isFloat ? double(TruncToInt32(e.d)) : e.d;
        else if (e.tag == kB) d = e.l != 0 ? 1.0 : 0.0;
        else d = double(e.l);
        ReleaseString(e.s);
        Store(at, d);
        return at;
      }
      case kFloat: {
        double d;
        if (e.tag == kS) { if (!String_ToReal(TextOf(e.s), &d)) ReportParse(TextOf(e.s), "float"); }
        else if (e.tag == kD) d = e.d;
        else if (e.tag == kB) d = e.l != 0 ? 1.0 : 0.0;
        else d = double(e.l);
        ReleaseString(e.s);
        Store(at, float(d));
        return at;
      }
      case kInt: case kLong: {
        int64_t n;
        if (e.tag == kS) { if (!String_ToInt64(TextOf(e.s), &n)) ReportParse(TextOf(e.s), "int64"); }
        else if (e.tag == kD) n = TruncToInt64(e.d);
        else if (e.tag == kB) n = e.l != 0;
        else n = e.l;
        ReleaseString(e.s);
        if (to == kInt) Store(at, int32_t(uint32_t(uint64_t(n))));
        else Store(at, n);
        return at;
      }
      case kBool: {
        bool b;
        if (e.tag == kS) b = StringToBool(TextOf(e.s));
        else if (e.tag == kD) b = e.d > 0.5;
        else if (e.tag == kB) b = e.l != 0;
        else b = e.l > 0;
        ReleaseString(e.s);
        Store<int32_t>(at, b ? 1 : 0);
        return at;
      }
      case kVar: {
        RValue v;
        if (e.tag == kS) { v.flags = 0; v.str = e.s; v.kind = KIND_STRING; if (!e.s) v = MakeUndefined(); }
        else if (e.tag == kD) v = MakeReal(e.d);
        else if (e.tag == kI) v = MakeReal(double(e.l));
        else if (e.tag == kL) { v.flags = 0; v.i64 = e.l; v.kind = KIND_INT64; }
        else { v = MakeReal(e.l != 0 ? 1.0 : 0.0); v.kind = KIND_BOOL; }
        Store(at, v);
        return at;
      }
      default: {  // string
        if (e.tag == kS) { Store(at, e.s); return at; }
        char text[64];
        if (e.tag == kD) std::snprintf(text, sizeof text, "%g", e.d);
        else if (e.tag == kI) std::snprintf(text, sizeof text, "%d", int32_t(e.l));
        else if (e.tag == kL) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(e.l));
        else std::snprintf(text, sizeof text, "%s", e.l != 0 ? "true" : "false");
        Store(at, NewString(text));
        return at;
      }
    }
  }

  static bool StringToBool(const char* text) {
    double d = 0;
    if (String_ToReal(text, &d)) return d > 0.5;
    if (strcasecmp(text, "true") == 0) return true;
    if (strcasecmp(text, "false") != 0) Runtime_ReportError("unable to convert string \"%s\" to bool", text);
    return false;
  }

  // --- variables --------------------------------------------------------------------------------

  uint8_t* PushVariable(uint32_t w, uint32_t ref, uint8_t* sp) {
    int32_t index;
    sp = PopReference(sp, ref, &index);
    const int32_t scope = ImmOf(w);
    RValue target = MakeUndefined();
    if (scope == kScopeStackTarget) {
      target = Load<RValue>(sp);
      sp += 16;
    }
    RValue out;
    out.flags = 0;
    RValue_InitUnset(&out);
    const bool ok = Read(scope, ref, index, &target, &out);
    RValue_ReleaseIfRef(&target);
    sp -= 16;
    if (!ok || (out.kind & KIND_MASK) == KIND_UNSET) {
      const int32_t id = int32_t(ref & kRefIdMask);
      char text[512];
      std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) not set before reading it.", OwnerText(scope),
                    Variable_GetName(id), id, index);
      Store(sp, MakeUndefined());
      Error("%s", text);
      return sp;
    }
    // A read by reference points into an array's storage, which a write before the pointer is
    // used may move (the array grows) or cut short: the pointer is found again through the
    // array when it is used, as `pushac`'s are.
    if ((ref & kRefByReference) != 0 && (out.kind & KIND_MASK) == KIND_PTR && ArrayRef_CurrentOwner != nullptr &&
        ArrayRef_CurrentOwner->objectKind == OBJECT_KIND_ARRAY_HOLDER)
      Interp_VMRememberElementPointer(&frame, &out, static_cast<GCArrayThing*>(ArrayRef_CurrentOwner)->array, index);
    Store(sp, out);
    return sp;
  }

  uint8_t* PushNamed(uint32_t op, uint32_t ref, uint8_t* sp) {
    const int32_t id = int32_t(ref & kRefIdMask);
    RValue out;
    out.flags = 0;
    RValue_InitUnset(&out);
    bool ok;
    if (op == kPushGlobal) ok = GlobalVariable_Get(id, kNoIndex, &out, false, false);
    else ok = frame.locals != nullptr && Read(kScopeLocal, ref, kNoIndex, nullptr, &out);
    sp -= 16;
    if (!ok || (out.kind & KIND_MASK) == KIND_UNSET) {
      Store(sp, MakeUndefined());
      char text[512];
      if (op == kPushGlobal)
        std::snprintf(text, sizeof text, "global variable name '%s' index (%d) not set before reading it.",
                      Variable_GetName(id), id);
      else
        std::snprintf(text, sizeof text, "local variable %s(%d) not set before reading it.", Variable_GetName(id), id);
      Error("%s", text);
      return sp;
    }
    Store(sp, out);
    return sp;
  }

  // A built-in variable read by its table index, with no instance and no array index. The
  // instance family's getters work on the instance they are given: without one they have nothing
  // to read, and the index is refused like one past the table.
  uint8_t* PushBuiltin(uint32_t operand, uint8_t* sp) {
    const int32_t index = int32_t(operand & kRefIdMask);
    sp -= 16;
    RValue out = MakeReal(0);
    if (index < InstanceBuiltinCount) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "DoPushBuiltin :: variable index %d is an instance's variable (%s), read without an instance",
                    index, BuiltinVariable_GetName(index));
      Error("%s", text);
    } else if (index < BuiltinVariableCount) {
      if (BuiltinVariableTable[index].getter != nullptr)
        BuiltinVariableTable[index].getter(nullptr, kNoIndex, &out);
    } else {
      char text[128];
      std::snprintf(text, sizeof text, "DoPushBuiltin :: variable index is out of range %d max is %d", index,
                    BuiltinVariableCount);
      Error("%s", text);
    }
    Store(sp, out);
    return sp;
  }

  uint8_t* PopVariable(uint32_t w, uint32_t ref, uint8_t* sp) {
    const uint32_t t1 = T1Of(w), t2 = T2Of(w);
    RValue value;
    if (t1 == kInt) {  // value on top
      value = EntryAsValue(sp, t2);
      if (t2 == kInt) value = MakeReal(double(value.i32));
      else if (t2 == kLong) value = MakeReal(double(value.i64));
      sp += EntryWidth(t2);
    }
    int32_t index;
    sp = PopReference(sp, ref, &index);
    const int32_t scope = ImmOf(w);
    RValue target = MakeUndefined();
    if (scope == kScopeStackTarget) {
      target = Load<RValue>(sp);
      sp += 16;
    }
    if (t1 == kVar) {
      value = EntryAsValue(sp, t2);
      if (t2 == kInt) value = MakeReal(double(value.i32));
      sp += EntryWidth(t2);
      if (t2 == kNone) value = MakeUndefined();
    }
    if (ref & kRefByReference) value.flags &= ~2u;
    const bool ok = Write(scope, ref, index, &target, &value);
    RValue_ReleaseIfRef(&value);
    RValue_ReleaseIfRef(&target);
    if (!ok) {
      char text[512];
      std::snprintf(text, sizeof text, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                    Variable_GetName(int32_t(ref & kRefIdMask)));
      Error("%s", text);
    }
    return sp;
  }

  static void ReleaseEntry(uint8_t* p, uint32_t t) {
    if (t == kVar) {
      RValue v = Load<RValue>(p);
      RValue_ReleaseIfRef(&v);
    } else if (t == kString || t == kCodeString) {
      ReleaseString(Load<SharedString*>(p));
    } else if (t == kVMWithRecordType) {
      Interp_VMReleaseWithRecord(p);
    } else if (t == kVMElementPointerType) {
      // Such an entry holds a value of its own when the read gave one in place of a pointer.
      Interp_VMForgetElementPointer(p);
      RValue v = Load<RValue>(p);
      RValue_ReleaseIfRef(&v);
    }
  }

  uint8_t* Dup(uint32_t w, uint8_t* sp) {
    const uint32_t t = T1Of(w);
    const int32_t imm = ImmOf(w) & 0xFFFF;
    const int32_t width = EntryWidth(t);
    if ((imm & 0x8000) == 0) {
      if (t > kString) return sp;
      const int32_t n = (imm & 0x7FFF) + 1;
      uint8_t* to = sp - n * width;
      std::memmove(to, sp, size_t(n * width));
      for (int32_t i = 0; i < n; ++i) {
        uint8_t* p = to + i * width;
        if (t == kVar) {
          RValue v = Load<RValue>(p), c;
          RValue_CopyInitAlt(&c, &v);
          Store(p, c);
        } else if (t == kString) {
          SharedString* s = Load<SharedString*>(p);
          Store(p, s != nullptr ? NewString(s->text, Value_StringLength(s)) : nullptr);
        }
      }
      return to;
    }
    const int32_t k = (imm & 0x7FF) * width, m = ((imm >> 11) & 0xF) * width;
    std::vector<uint8_t> saved(sp, sp + k);
    std::memmove(sp, sp + k, size_t(m));
    std::memcpy(sp + m, saved.data(), size_t(k));
    return sp;
  }

  uint8_t* Call(uint32_t w, uint32_t id, uint8_t* sp) {
    const int32_t argc = ImmOf(w);
    const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[id];
    // Code from a data file may pass a built-in fewer arguments than it is registered with; the
    // missing ones read as undefined rather than as whatever the array held.
    const int32_t slots = std::max(argc, entry.argc);
    RValue local[8];
    std::vector<RValue> heap;
    RValue* args = local;
    if (slots > 8) {
      heap.resize(size_t(slots));
      args = heap.data();
    }
    if (argc > 0) std::memcpy(static_cast<void*>(args), sp, size_t(argc) * 16);
    for (int32_t i = argc; i < slots; ++i) args[i] = MakeUndefined();
    RValue result = MakeUndefined();
    // The arguments are released however the built-in ends, an exception included: a try block
    // that takes it resumes above them.
    struct ReleaseArguments {
      RValue* args;
      int32_t argc;
      ~ReleaseArguments() {
        for (int32_t i = 0; i < argc; ++i) RValue_ReleaseIfRef(&args[i]);
      }
    } release{args, argc};
    // So is a result the built-in set before it raised.
    struct ReleaseResult {
      RValue* result;
      ~ReleaseResult() {
        if (result != nullptr) RValue_ReleaseIfRef(result);
      }
    } releaseResult{&result};
    if (entry.routine != nullptr) entry.routine(result, frame.self, frame.other, argc, args);
    releaseResult.result = nullptr;
    sp += argc * 16 - 16;
    Store(sp, result);
    return sp;
  }

  // --- fast paths -----------------------------------------------------------------------------
  // They cover the common shapes (plain struct members, reals) and fall back to the general
  // handlers for everything else, so results and error texts stay those of the general handlers.

  // The own slot of member `id` of a plain struct when it can be read or written as it is (no
  // accessor, no native variable), else null. `offset` is the instruction whose site remembers it.
  RValue* DirectSlot(VxObjectBase* object, uint32_t ref, int32_t offset) {
    if (object == nullptr || object->objectKind != OBJECT_KIND_STRUCT) return nullptr;
    RValue* slot = Value_MemberFindOwn(object, int32_t(ref & kRefIdMask), state->sites[size_t(offset / 4)]);
    if (slot == nullptr) return nullptr;
    if (slot->kind == KIND_OBJECT && (slot->obj == nullptr || slot->obj->objectKind == OBJECT_KIND_ACCESSOR))
      return nullptr;
    return slot;
  }

  // The own slot of the variable of `ref` through the site of the instruction word that names
  // it. Such a site only ever remembers that word's variable, so the binding stamp alone tells
  // whether its slot still holds it (no map shows the stamp of a site that remembers nothing).
  [[gnu::always_inline]] static RValue* WordSiteSlot(const VxObjectBase* object, uint32_t ref, MemberSite& site) {
    const PropertyMap* map = object->map;
    if (map == nullptr) return nullptr;
    if (map->bindingStamp == site.stamp) [[likely]] return site.slot;
    return Value_MemberProbeOwn(map, int32_t(ref & kRefIdMask), site);
  }

  [[gnu::always_inline]] RValue* DirectSlot(VxObjectBase* object, uint32_t ref, MemberSite& site) {
    if (object == nullptr || object->objectKind != OBJECT_KIND_STRUCT) return nullptr;
    RValue* slot = WordSiteSlot(object, ref, site);
    if (slot == nullptr) return nullptr;
    if (slot->kind == KIND_OBJECT && (slot->obj == nullptr || slot->obj->objectKind == OBJECT_KIND_ACCESSOR))
      return nullptr;
    return slot;
  }

  // `set` of two reals held as double entries or real values: the stack pointer after it (the
  // truth not yet stored), or null when the operands are anything else.
  static uint8_t* RealCompare(uint32_t w, uint8_t* sp, int32_t* truth) {
    const uint32_t types = w & 0x00FF0000u;
    double x, y;
    if (types == 0) {  // double, double
      x = Load<double>(sp + 8);
      y = Load<double>(sp);
    } else if (types == (uint32_t(kVar) << 20) && Load<uint32_t>(sp + 8 + 12) == KIND_REAL) {  // value, double
      x = Load<double>(sp + 8);
      y = Load<double>(sp);
    } else if (types == ((uint32_t(kVar) << 20) | (uint32_t(kVar) << 16)) &&
               Load<uint32_t>(sp + 12) == KIND_REAL && Load<uint32_t>(sp + 16 + 12) == KIND_REAL) {
      x = Load<double>(sp + 16);
      y = Load<double>(sp);
    } else {
      return nullptr;
    }
    *truth = CompareHolds(CmpOf(w), Value_CompareReals(x, y, MathEpsilon)) ? 1 : 0;
    return sp + EntryWidth(T1Of(w)) + EntryWidth(T2Of(w)) - 4;
  }

  // A plain member reference: scope from the immediate, no index, not by reference.
  static bool PlainMember(uint32_t ref) {
    return (ref & (kRefNoIndex | kRefByReference | kRefScopeInImmediate | kRefInstanceScope)) ==
           (kRefNoIndex | kRefScopeInImmediate);
  }

  // `pushloc` of a struct followed by a read or a write of one of its members: the member is
  // reached without copying the struct onto the stack. Returns the new stack pointer, or null
  // when the shape does not apply (nothing was done); `pc` moves past both instructions.
  uint8_t* LocalMemberAccess(VxObjectBase* local, int32_t& pc, uint8_t* sp) {
    if (pc + 8 > length) return nullptr;
    const uint32_t next = Load<uint32_t>(code + pc);
    if (!HasOperand(next) || T1Of(next) != kVar || ImmOf(next) != kScopeStackTarget) return nullptr;
    const uint32_t ref = Load<uint32_t>(code + pc + 4);
    if (!PlainMember(ref)) return nullptr;
    const uint32_t op = OpOf(next);
    if (op == kPush && T2Of(next) == 0) {
      RValue* slot = DirectSlot(local, ref, pc);
      if (slot == nullptr || (slot->kind & KIND_MASK) == KIND_UNSET) return nullptr;
      sp -= 16;
      RValue_CopyInit(reinterpret_cast<RValue*>(sp), slot);
    } else if (op == kPop && T2Of(next) == kVar) {
      RValue* value = reinterpret_cast<RValue*>(sp);
      if (!Value_MemberReadsDirectly(value)) return nullptr;
      RValue* slot = DirectSlot(local, ref, pc);
      if (slot == nullptr || !Value_MemberReadsDirectly(slot)) return nullptr;
      AssignFound(local, slot, value);
      RValue_ReleaseIfRef(value);
      sp += 16;
    } else {
      return nullptr;
    }
    at = pc;
    pc += 8;
    return sp;
  }

  // Executes one instruction through the general handlers. `pc` is the offset after it; a branch
  // changes it. `fuse`: a `pushloc` may take the member access that follows it along.
  uint8_t* Exec(uint32_t w, const uint8_t* operand, int32_t& pc, uint8_t* sp, bool fuse) {
    switch (OpOf(w)) {
      case kPush: {
        const uint32_t t = T1Of(w);
        switch (t) {
          case kDouble: case kLong: sp -= 8; std::memcpy(sp, operand, 8); break;
          case kFloat: case kInt: case kBool: sp -= 4; std::memcpy(sp, operand, 4); break;
          case kImm: sp -= 4; Store<int32_t>(sp, ImmOf(w)); break;
          case kString: sp -= 8; Store(sp, NewString(g_gameStrings[Load<uint32_t>(operand)])); break;
          case kCodeString: {
            const char* text = state->codeStrings[Load<uint32_t>(operand)];
            sp -= 8;
            Store(sp, text != nullptr ? NewString(text) : nullptr);
            break;
          }
          case kVar: sp = PushVariable(w, Load<uint32_t>(operand), sp); break;
          default: break;
        }
        break;
      }
      case kPushLocal: {
        const uint32_t ref = Load<uint32_t>(operand);
        if (RValue* slot = DirectSlot(frame.locals, ref, at)) {
          if ((slot->kind & KIND_MASK) != KIND_UNSET) {
            if (fuse && slot->kind == KIND_OBJECT) {
              if (uint8_t* next = LocalMemberAccess(slot->obj, pc, sp)) {
                sp = next;
                frame.ip = pc;
                break;
              }
            }
            sp -= 16;
            RValue_CopyInit(reinterpret_cast<RValue*>(sp), slot);
            break;
          }
        }
        sp = PushNamed(kPushLocal, ref, sp);
        break;
      }
      case kPushGlobal: sp = PushNamed(kPushGlobal, Load<uint32_t>(operand), sp); break;
      case kPushBuiltin: sp = PushBuiltin(Load<uint32_t>(operand), sp); break;
      case kPushImmediate: sp -= 4; Store<int32_t>(sp, ImmOf(w)); break;
      case kPop:
        if (T1Of(w) == kImm) {  // exchange the two top entries
          const int32_t e = EntryWidth(T2Of(w)), o = int8_t(w & 0xFF) * 4;
          uint8_t saved[16];
          std::memcpy(saved, sp, size_t(e));
          std::memmove(sp, sp + e, size_t(o));
          std::memcpy(sp + o, saved, size_t(e));
        } else {
          const uint32_t ref = Load<uint32_t>(operand);
          if ((w & 0x00FFFFFFu) == ((uint32_t(kVar) << 20) | (uint32_t(kVar) << 16) | uint32_t(uint16_t(kScopeLocal))) &&
              PlainMember(ref)) {  // a value into a local
            if (uint8_t* next = PopLocal(ref, &state->sites[size_t(at / 4)], sp)) {
              sp = next;
              break;
            }
          }
          sp = PopVariable(w, ref, sp);
        }
        break;
      case kDup: sp = Dup(w, sp); break;
      case kConv:
        if ((w & 0x00FF0000u) == ((uint32_t(kInt) << 20) | (uint32_t(kVar) << 16)) &&
            Load<uint32_t>(sp + 12) == KIND_REAL) {  // real value to 32-bit integer
          const double d = Load<double>(sp);
          sp += 12;
          Store<int32_t>(sp, TruncToInt32(d));
          break;
        }
        if ((w & 0x00FF0000u) == ((uint32_t(kVar) << 20) | (uint32_t(kInt) << 16))) {  // integer to real value
          const RValue v = MakeReal(double(Load<int32_t>(sp)));
          sp -= 12;
          Store(sp, v);
          break;
        }
        sp = Convert(w, sp);
        break;
      case kMul: case kDiv: case kMod: case kAdd: case kSub: {
        if (uint8_t* next = RealArithmetic(w, sp)) {
          sp = next;
          break;
        }
        sp = Binary(w, sp);
        break;
      }
      case kRem: case kAnd: case kOr: case kXor: case kShl: case kShr:
        sp = Binary(w, sp);
        break;
      case kNeg: case kNot: sp = Unary(w, sp); break;
      case kSet: {
        int32_t truth;
        if (uint8_t* next = RealCompare(w, sp, &truth)) {
          sp = next;
          Store<int32_t>(sp, truth);
          break;
        }
        sp = Compare(w, sp);
        break;
      }
      case kBranch:
        CountBranch();
        pc = at + 4 * BranchOffsetOf(w);
        break;
      case kBranchTrue: case kBranchFalse: {
        CountBranch();
        const bool v = Load<int32_t>(sp) != 0;
        sp += 4;
        if (v == (OpOf(w) == kBranchTrue)) pc = at + 4 * BranchOffsetOf(w);
        break;
      }
      case kCall:
        if (T1Of(w) != kInt || Load<uint32_t>(operand) >= uint32_t(g_builtinFunctions.count)) {
          sp = Family(&Interp_DoCall, w, operand, sp, pc);
          break;
        }
        sp = Call(w, Load<uint32_t>(operand), sp);
        // A built-in that reported an interpreter error on this run (errors suppressed) moved
        // the run to its end: the run stops after this instruction.
        if (frame.ip != pc) stopped = true;
        break;
      case kRet:
        if (T1Of(w) == kImm) { sp -= 16; Store(sp, MakeUndefined()); }
        endOffset = at;
        done = true;
        break;
      case kExit:
        endOffset = at;
        done = true;
        break;
      case kPushEnv: sp = Family(&Interp_DoPushEnv, w, operand, sp, pc); break;
      case kPopEnv: sp = Family(&Interp_DoPopEnv, w, operand, sp, pc); break;
      case kBreak: sp = Family(&Interp_DoBreak, w, operand, sp, pc); break;
      case kPopNull: {
        const uint32_t t = T1Of(w);
        ReleaseEntry(sp, t);
        sp += EntryWidth(t);
        break;
      }
      default: break;  // the verifier lets no other instruction through
    }
    if (jump >= 0) {  // a family handler branched
      pc = jump;
      jump = -1;
    }
    return sp;
  }

  // The debugger-aware loop: every instruction through the general handlers, each one asked
  // about first (breakpoints, stepping). Runs from frame.ip until the block ends. With `trace`
  // each instruction's disassembly goes to the debug console before it runs.
  uint8_t* VM_RunLoopDebug(uint8_t* sp, bool trace) {
    int32_t pc = frame.ip;
    std::string line;
    while (pc < length && !stopped && !done) {
      at = pc;
      uint32_t w = Load<uint32_t>(code + pc);
      if (trace) {
        line.clear();
        Disasm_Instruction(code, pc, &line);
        Value_DebugConsoleWrite(line.c_str());
      }
      if (g_vmDebuggerActive) w = Interp_VMBeforeInstruction(&frame, code + pc, w);
      if (g_vmEvaluationStepsLeft >= 0) {
        if (g_vmEvaluationStepsLeft == 0) {
          Error("%s", "The debugger's evaluation ran past its bound of instructions");
          break;
        }
        --g_vmEvaluationStepsLeft;
      }
      while (sp - frame.stackBlock < kStackMargin + PushBytes(w)) sp = VM_GrowStack(sp, &frame);
      const uint8_t* operand = code + pc + 4;
      pc += 4 + (HasOperand(w) ? OperandSize(T1Of(w)) : 0);
      frame.ip = pc;
      sp = Exec(w, operand, pc, sp, false);
    }
    if (!stopped && !done) endOffset = length;
    return sp;
  }

  // A value into a local's own slot; null when the shape does not apply (nothing was done).
  uint8_t* PopLocal(uint32_t ref, MemberSite* site, uint8_t* sp) {
    RValue* value = reinterpret_cast<RValue*>(sp);
    VxObjectBase* locals = frame.locals;
    if (locals == nullptr || locals->objectKind != OBJECT_KIND_STRUCT || !Value_MemberReadsDirectly(value))
      return nullptr;
    const int32_t id = int32_t(ref & kRefIdMask);
    RValue* slot = Value_MemberFindOwn(locals, id, *site);
    if (slot == nullptr || !Value_MemberReadsDirectly(slot)) return nullptr;
    AssignFound(locals, slot, value);
    RValue_ReleaseIfRef(value);
    return sp + 16;
  }

  // The slot of the local the instruction names, found once per run: a local's slot stays where
  // it is while the run lasts (the run's locals lose no member). Null while the local has none.
  [[gnu::always_inline]] RValue* LocalSlot(RValue** slots, uint32_t local, uint32_t ref, MemberSite* site) {
    RValue* slot = slots[local];
    if (slot != nullptr) [[likely]] return slot;
    VxObjectBase* locals = frame.locals;
    if (locals == nullptr || locals->objectKind != OBJECT_KIND_STRUCT) return nullptr;
    slot = Value_MemberFindOwn(locals, int32_t(ref & kRefIdMask), *site);
    slots[local] = slot;
    return slot;
  }
  RValue* LocalSlot(RValue** slots, const VMInsn& insn) { return LocalSlot(slots, insn.local, insn.ref, insn.site); }
  RValue* LocalSlot2(RValue** slots, const VMInsn& insn) {
    return LocalSlot(slots, insn.local2, insn.ref2, insn.site2);
  }
  // A slot that holds an accessor (or a null object) is read and written through the general
  // handlers.
  static bool Direct(const RValue* slot) {
    return slot->kind != KIND_OBJECT || (slot->obj != nullptr && slot->obj->objectKind != OBJECT_KIND_ACCESSOR);
  }

  // A read of member `ref2` of the struct held in local `ref`: the member's slot, or null when
  // the shape does not apply.
  [[gnu::always_inline]] RValue* LocalMemberSlot(RValue** slots, const VMInsn& insn) {
    RValue* local = LocalSlot(slots, insn);
    if (local == nullptr || local->kind != KIND_OBJECT) return nullptr;
    return DirectSlot(local->obj, insn.ref2, *insn.site2);
  }

  // slot = value for a slot found directly (what Value_MemberAssign does once it has the slot): a store
  // that has its slot already takes it here rather than asking the member site a second time. The
  // member's id is not at hand (-1): the barrier remembers an old object whole.
  [[gnu::always_inline]] static void AssignFound(VxObjectBase* object, RValue* slot, const RValue* value) {
    if (Value_KindsCopyPlain(slot->kind, value->kind)) Value_CopyPlain(slot, value);
    else Value_MemberAssignSlow(object, -1, slot, *value);
  }

  // The decoded loop: the common shapes inline, everything else through the general handlers.
  // Runs from frame.ip until the block ends, or until a debugger starts (`handOff` is then set
  // and frame.ip names the next instruction, for the debugger-aware loop to go on).
  uint8_t* VM_RunLoop(uint8_t* sp, bool& handOff) {
    static const void* const kLabels[kShapeCount] = {
        &&general, &&end, &&push8, &&push4, &&pushLocal, &&localMemberPush, &&localMemberPop,
        &&popLocal, &&arithDD, &&arithVD, &&arithVV, &&arithVK, &&setDD, &&setVD, &&setVV,
        &&setVDBranch, &&setVVBranch, &&setVKBranch, &&convVI, &&convIV, &&branch, &&branchTrue,
        &&branchFalse, &&pushLocalElement, &&popLocalElement, &&pushLocalInt, &&localArithK,
        &&localArithKToLocal, &&arithVVToLocal, &&pushElementByLocal, &&popElementByLocal, &&pushGlobal,
        &&memberArithVV, &&memberArithK, &&memberSetKBranch, &&arithVVToMember, &&arithVKToLocal,
        &&globalSetBranch, &&memberArithVVToMember, &&memberArithVVToLocal, &&localSetKBranch,
        &&localGlobalSetBranch, &&memberMemberArithToMember, &&localElementArith, &&arithVVToElementByLocal,
        &&localArithKArithKToLocal, &&localArithKToLocalBranch, &&memberArithKThenVV,
        &&memberArithKToElementByLocal,
    };
    VMDecodedCode& decoded = state->decoded;
    if (!decoded.labelled) {  // each entry jumps straight to its shape's code
      for (VMInsn& insn : decoded.insns) insn.label = kLabels[insn.shape];
      decoded.labelled = true;
    }
    const VMInsn* const insns = decoded.insns.data();
    const VMInsn* ip = insns + decoded.IndexAt(frame.ip);
    RValue** const slots = localSlots;  // kept in a register across the loop
    double x, y;
    int32_t truth;
#define BW_NEXT goto* ip->label
    BW_NEXT;

  general: {
    at = ip->offset;
    const int32_t next = ip[1].offset;
    int32_t pc = next;
    frame.ip = pc;
    sp = Exec(ip->word, code + at + 4, pc, sp, true);
    if (stopped || done) return sp;
    ip = pc == next ? ip + 1 : insns + decoded.IndexAt(pc);
    if (g_vmDebuggerActive) [[unlikely]] goto handOver;
    BW_NEXT;
  }
  end:
    endOffset = length;
    return sp;
  handOver:
    frame.ip = ip->offset;
    handOff = true;
    return sp;

  // The shapes, one file per family.
#include "runner/interp/vm_shapes_stack.inc"
#include "runner/interp/vm_shapes_variables.inc"
#include "runner/interp/vm_shapes_members.inc"
#include "runner/interp/vm_shapes_elements.inc"
#include "runner/interp/vm_shapes_branches.inc"
#undef BW_NEXT
  }

  // array[index] = value when that is a plain 16-byte store, as RValue_SetIndexed makes it (an
  // element in range of an array the value may write in place, neither side owning anything);
  // false, with nothing done, for everything else (growth, copy-on-write, references, errors),
  // which the general handlers take. So no inline shape can fail or throw halfway.
  static bool StoreElement(RValue* slot, int32_t index, const RValue* value) {
    if (slot->kind != KIND_ARRAY || slot->arr == nullptr) return false;
    ScriptArray* array = slot->arr;
    if (uint32_t(index) >= uint32_t(array->length) || (array->flags & SCRIPT_ARRAY_IMMUTABLE) != 0 ||
        (g_arrayCopyOnWrite && Value_ScriptArrayIsShared(array)) || Value_KindNeedsSlowCopy(array->elements[index].kind) ||
        Value_KindNeedsSlowCopy(value->kind))
      return false;
    Value_ScriptArrayAdoptStamp(array);
    Value_CopyPlain(&array->elements[index], value);
    return true;
  }

  // An in-range element that owns nothing onto the stack, as RValue_GetIndexed reads one.
  static void CopyElement(uint8_t* p, ScriptArray* array, int32_t index) {
    Value_ScriptArrayAdoptStamp(array);
    Value_CopyPlain(reinterpret_cast<RValue*>(p), &array->elements[index]);
    ArrayRef_CurrentOwner = nullptr;
  }

  // Which of below (0), equal (1) or above (2) x stands to y within the math epsilon: the
  // comparison of two reals that the decoded shapes test against their outcome bits. A NaN
  // difference and a negative epsilon take the full rules.
  [[gnu::always_inline]] static uint32_t RealOutcome(double x, double y) {
    const double eps = MathEpsilon;
    const double d = x - y;
    if (!(d == d) || !(eps >= 0)) [[unlikely]] return uint32_t(Value_CompareReals(x, y, eps) + 1);
    return uint32_t(d > eps) + uint32_t(d >= -eps);
  }

  [[gnu::always_inline]] static double RealOp(uint32_t op, double x, double y) {
    switch (op) {
      case kAdd: return x + y;
      case kSub: return x - y;
      case kMul: return x * y;
      case kDiv: return x / y;
      default: return RealRemainder(x, y);
    }
  }
  // fmod, with whole numbers (the common counters) taken as integers: exact either way, and the
  // sign of a zero result is the dividend's, as fmod gives it. A divisor whose size is a power
  // of two (the usual wrap of an index) needs no division.
  [[gnu::noinline]] static double RealRemainder(double x, double y) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::fabs(x) < kExact && std::fabs(y) < kExact) {
      const int64_t a = int64_t(x), b = int64_t(y);
      if (double(a) == x && double(b) == y && b != 0) {
        const uint64_t size = b < 0 ? uint64_t(0) - uint64_t(b) : uint64_t(b);
        int64_t r;
        if ((size & (size - 1)) == 0) {
          // The remainder of a truncating division: the low bits, taken towards zero for a
          // negative dividend.
          const int64_t low = int64_t(size - 1);
          const int64_t bias = (a >> 63) & low;
          r = ((a + bias) & low) - bias;
        } else {
          r = a % b;
        }
        return r != 0 ? double(r) : std::copysign(0.0, x);
      }
    }
    return std::fmod(x, y);
  }

  // Runs until the block ends; returns the stack pointer at the end.
  // A traced run (the "-vmtrace" switch, read once when the run starts) takes the general loop
  // throughout, so the decoded loop never asks about tracing.
  uint8_t* Loop(uint8_t* sp) {
    if (!g_vmDebuggerActive && !traced) {
      bool handOff = false;
      sp = VM_RunLoop(sp, handOff);
      if (!handOff) return sp;
    }
    return VM_RunLoopDebug(sp, traced);
  }
};

}  // namespace


void VMRun::Error(const char* format, const char* a) {
  VM_Error(&frame, format, a);
  stopped = true;
}

void Interp_VMRunReleaseEntry(uint8_t* p, uint32_t type) { Run::ReleaseEntry(p, type); }


namespace {
void ReleaseStack(uint8_t* sp, const std::vector<uint8_t>& types, RValue* result);

// The verifier's entry types (bottom first) before or after the instruction at `offset`, read
// from the block as written: armed breakpoints' words are set aside for the walk.
bool StackAround(bool after, const uint8_t* code, int32_t length, const VMVerifyLimits& limits, int32_t offset,
                 std::vector<uint8_t>& types) {
  const bool armed = Interp_VMBreakpointsArmed();
  if (armed) VMBreakpoints_RestoreAll();
  const bool found = after ? Interp_VMStackAfter(code, length, 0, limits, offset, types)
                           : Interp_VMStackBefore(code, length, 0, limits, offset, types);
  if (armed) Interp_VMBreakpointsArmAll();
  return found;
}

// The entries (bottom first) that own what they hold when the instruction at run.at ended on an
// exception: after a held-back interpreter error, those the verifier finds after the instruction;
// after an error out of a call, those less the result it never made (the call released its
// arguments); after an error raised halfway through any other instruction, those it started with.
bool LiveEntries(const Run& run, BufferState* state, bool deferred, std::vector<uint8_t>& live) {
  if (run.at < 0 || run.at + 4 > run.length) return false;
  const VMVerifyLimits limits = LimitsOf(state);
  if (deferred) return StackAround(true, run.code, run.length, limits, run.at, live);
  if (OpOf(Load<uint32_t>(run.code + run.at)) == kCall) {
    if (!StackAround(true, run.code, run.length, limits, run.at, live) || live.empty()) return false;
    live.pop_back();
    return true;
  }
  return StackAround(false, run.code, run.length, limits, run.at, live);
}
}  // namespace

void VM_RunCode(CCode* code, CInstance* self, CInstance* other, RValue* result, VxObjectBase* locals,
                int argc, RValue* args) {
  using namespace bw::vm;
  using bw::BufferState;
  using bw::GrowStackBy;
  using bw::kStackGrowth;
  using bw::kStackMargin;
  using bw::LimitsOf;
  using bw::LiveEntries;
  using bw::ReleaseStack;
  using bw::Run;
  using bw::StackAround;
  using bw::StackBlock;
  using bw::StateOf;
  using bw::Verify;
  (void)argc;
  (void)args;
  if (code == nullptr || code->bytecode == nullptr) return;
  VMBuffer* buffer = code->bytecode;
  BufferState* state = StateOf(buffer);
  if (bw::Base_Switches().trace) bw::Console_DebugPrintf("script = %s\n", code->name != nullptr ? code->name : "<unnamed>");
  Run run;
  run.buffer = buffer;
  run.unit = code;
  run.state = state;
  run.verified = &state->code;
  run.name = code->name != nullptr ? code->name : "<unnamed>";
  run.code = buffer->bytecode;
  run.length = buffer->size;
  run.frame.code = buffer;
  run.frame.self = self;
  run.frame.other = other;
  run.frame.outer = VM_CurrentFrame;
  run.traced = bw::Base_Switches().vmTrace;
  if (!Verify(buffer, state)) {
    VM_Error(&run.frame, "Bytecode of %s is damaged at offset %d: %s", run.name, state->code.errorOffset,
             state->code.error.c_str());
    return;
  }
  bool ownLocals = false;
  if (locals != nullptr) {
    run.frame.locals = locals;
    run.frame.keepLocals = true;
  } else if (code->localsCount >= 1 || buffer->localsCount >= 1) {
    run.frame.locals = bw::Locals_Create(code->localsCount >= 1 ? code->localsCount : buffer->localsCount);
    ownLocals = true;
  }
  StackBlock block(&run.frame);
  // The entries lie down from the block's end, wherever the block is after growing.
  auto base = [&run] { return run.frame.stackBlock + run.frame.stackSize; };
  VM_Frame* saved = VM_CurrentFrame;
  VM_CurrentFrame = &run.frame;
  struct Restore {
    VM_Frame* saved;
    VxObjectBase* locals;
    ~Restore() {
      VM_CurrentFrame = saved;
      if (locals != nullptr) {
        bw::GC_ForgetObject(locals);
        locals->FreeImmediately(true);
      }
    }
  } restore{saved, ownLocals ? run.frame.locals : nullptr};
  // The slots of the locals the decoded shapes name, found as the run first reaches them.
  const int32_t localCount = state->decoded.localCount;
  RValue* inlineSlots[32];
  std::unique_ptr<RValue*[]> heapSlots;
  if (localCount > 32) heapSlots.reset(new RValue*[size_t(localCount)]);
  run.localSlots = localCount > 32 ? heapSlots.get() : inlineSlots;
  for (int32_t i = 0; i < localCount; ++i) run.localSlots[i] = nullptr;
  struct ForgetTries {
    VM_Frame* frame;
    ~ForgetTries() {
      bw::Interp_VMForgetTries(frame);
      bw::Interp_VMForgetElementPointers(frame);
    }
  } forgetTries{&run.frame};
  run.frame.ip = 0;
  uint8_t* sp = base();
  // The decoded loop asks about the stack nowhere: the block grows now to hold the deepest stack
  // the verifier proved, with the margin. The debugger-aware loop asks before every instruction.
  if (const int32_t short_ = kStackMargin + state->code.maxBytes - int32_t(sp - run.frame.stackBlock); short_ > 0)
    sp = GrowStackBy(sp, &run.frame, (short_ + kStackGrowth - 1) / kStackGrowth * kStackGrowth);
  const int32_t rootDepth = bw::Value_GCRootsCount();
  for (;;) {
    bool deferred = false;  // an interpreter error held back until its instruction ended
    try {
      run.frame.liveRun = &run;
      sp = run.Loop(sp);
      run.frame.liveRun = nullptr;
      RValue error;
      if (!run.stopped || !bw::Interp_VMTakeDeferredError(&run.frame, &error)) break;
      deferred = true;
      VxBWSException raised(error);
      RValue_ReleaseIfRef(&error);
      throw raised;
    } catch (...) {
      run.frame.liveRun = nullptr;  // the entries are settled below, by how the instruction ended
      // A try block of this run may take it (vm_try.h); the entries on the stack are known from
      // how the instruction ended.
      if (!deferred) {  // an error held back is superseded by the one raised in its instruction
        RValue superseded;
        if (bw::Interp_VMTakeDeferredError(&run.frame, &superseded)) RValue_ReleaseIfRef(&superseded);
      }
      std::vector<uint8_t> live;
      const bool known = LiveEntries(run, state, deferred, live);
      if (known && bw::Interp_VMResumeAtHandler(&run.frame, live, base(), &sp)) {
        run.stopped = false;
        continue;
      }
      if (known) {
        int32_t bytes = 0;
        for (uint8_t t : live) bytes += EntryWidth(t);
        ReleaseStack(base() - bytes, live, nullptr);
      }
      if (bw::Value_GCRootsCount() > rootDepth) bw::Value_GCRootsTruncate(rootDepth);
      bw::Interp_VMPassException(&run.frame);
      return;
    }
  }
  if (run.stopped) {
    // The run's result is left as it was. The failed instruction left the stack as it would have
    // after running, so the entries it holds are those the verifier finds after it.
    std::vector<uint8_t> types;
    if (StackAround(true, buffer->bytecode, buffer->size, LimitsOf(state), run.at, types))
      ReleaseStack(sp, types, nullptr);
    return;
  }
  const std::vector<uint8_t>* types = state->code.EndStack(run.endOffset);
  if (types == nullptr) return;
  ReleaseStack(sp, *types, result);
}

namespace {

// Releases the stack entries of `types` (bottom first) from sp up; the top entry becomes the
// result when one is asked for.
void ReleaseStack(uint8_t* sp, const std::vector<uint8_t>& types, RValue* result) {
  uint8_t* p = sp;
  for (size_t i = types.size(); i > 0; --i) {
    const uint32_t t = types[i - 1];
    if (i == types.size() && result != nullptr) {
      RValue v = Run::EntryAsValue(p, t);
      if (t == kInt) v = MakeReal(double(v.i32));
      RValue_ReleaseIfRef(result);
      *result = v;
    } else {
      Run::ReleaseEntry(p, t);
    }
    p += EntryWidth(t);
  }
}

}  // namespace

uint8_t* VM_GrowStack(uint8_t* sp, VM_Frame* frame) {
  return bw::GrowStackBy(sp, frame, bw::kStackGrowth);
}

SharedString* VMString_Create(const char* text) { return bw::NewString(text); }

SharedString* VMString_CreateSized(uint32_t length) {
  char* text = static_cast<char*>(MemoryManager::Alloc(size_t(length) + 1, __FILE__, __LINE__, true));
  if (text == nullptr) return nullptr;
  std::memset(text, 0, size_t(length) + 1);
  return bw::Value_SharedStringAdopt(text, length);
}


void Interp_VMSetGameStrings(const char* const* texts, int32_t count) {
  g_gameStrings = texts;
  g_gameStringCount = texts != nullptr ? count : 0;
}

const char* const* Interp_VMGameStrings(int32_t* count) {
  *count = g_gameStringCount;
  return g_gameStrings;
}

void Interp_VMBufferSetCodeStrings(VMBuffer* buffer, const char* const* texts, int32_t count) {
  BufferState* state = StateOf(buffer);
  state->codeStrings.assign(texts, texts + (texts != nullptr ? count : 0));
  state->verified = false;
}

const char* Interp_VMCurrentCodeString(uint32_t index) {
  const VM_Frame* frame = VM_CurrentFrame;
  if (frame == nullptr || frame->code == nullptr || frame->code->interpreterState == nullptr) return nullptr;
  const auto* state = static_cast<const BufferState*>(frame->code->interpreterState);
  return index < state->codeStrings.size() ? state->codeStrings[index] : nullptr;
}

int32_t Interp_VMStackPoolFreeCount() { return int32_t(g_freeBlocks.size()); }

void Interp_VMForgetBuffer(VMBuffer* buffer) {
  delete static_cast<BufferState*>(buffer->interpreterState);
  buffer->interpreterState = nullptr;
  Interp_InterpreterFreeInstructionIndex(buffer);
}

void Interp_VMMarkRoots() {
  std::vector<uint8_t> types;
  for (VM_Frame* f = VM_CurrentFrame; f != nullptr; f = f->outer) {
    if (f->locals != nullptr) GC_MarkObject(f->locals, true, nullptr);
    const auto* run = static_cast<const Run*>(f->liveRun);
    if (run == nullptr || run->at < 0 || run->at + 4 > run->length) continue;
    // An instruction under way has taken nothing off the stack that it still holds: the entries
    // are those before it, counted down from the block's end.
    types.clear();
    if (!StackAround(false, run->code, run->length, LimitsOf(run->state), run->at, types)) continue;
    const uint8_t* p = f->stackBlock + f->stackSize;
    for (const uint8_t t : types) {
      p -= EntryWidth(t);
      // An element-pointer entry may hold a value in place of a pointer (a pointer marks nothing).
      if (t == kVar || t == kVMElementPointerType) GC_MarkValue(reinterpret_cast<const RValue*>(p), nullptr);
    }
  }
}

const VMVerifiedCode* Interp_VMVerifiedCode(VMBuffer* buffer) {
  auto* state = static_cast<BufferState*>(buffer->interpreterState);
  return state != nullptr && state->verified && state->sound ? &state->code : nullptr;
}

bool Interp_VMBufferIsSound(VMBuffer* buffer, const char** error) {
  BufferState* state = StateOf(buffer);
  const bool sound = Verify(buffer, state);
  if (!sound && error != nullptr) *error = state->code.error.c_str();
  return sound;
}

}  // namespace bw
