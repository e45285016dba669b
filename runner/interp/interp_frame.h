#pragma once
// Services the bytecode interpreter and the debugger link rely on: leaving an interpreted call,
// asking whether any active frame can catch, interpreter errors, the error-text console, the
// selection list of instances and the statics cache. (The breakpoint table is vm_breakpoints.h.)
//
// The frame and call records are the interpreter's; this header holds the fields these services
// use. Each call record starts with the guard word 0xAABBCCDD; any other value there means the
// interpreter's stack is corrupt and the process stops.

#include <cstdint>

#include "runner/interp/bytecode_index.h"
#include "runner/base/instance.h"

struct RValue;
class VMBuffer;
class CInstance;
class VxObjectBase;

namespace bw {
struct VMRun;
constexpr uint32_t kCallRecordGuard = 0xAABBCCDD;
constexpr uint32_t kBreakWord = 0xFFFF0000;
}  // namespace bw

// A try block: catch and finally addresses, -1 when absent.
struct VMTryRecord {
  int32_t catchAddress = -1;
  int32_t finallyAddress = -1;
};

struct VMCallRecord {
  uint32_t guard = bw::kCallRecordGuard;
  VMBuffer* callerCode = nullptr;  // null: a call entered from native code
  int32_t callerIp = 0;
  uint32_t callerWord = 0;
  int32_t callerStackPos = 0;
  int32_t callerArgBase = 0;
  int32_t callerArgCount = 0;
  VxObjectBase* callerLocals = nullptr;
  CInstance* callerSelf = nullptr;
  CInstance* callerOther = nullptr;
  VMTryRecord* tryRecord = nullptr;  // owned
  RValue* callerReturnSlot = nullptr;
  VMCallRecord* outer = nullptr;
  RValue* ownReturnSlot = nullptr;
};

struct VM_Frame {
  VMBuffer* code = nullptr;
  int32_t ip = 0;
  uint32_t word = 0;
  bw::VMOpcodeHandler* handlers = nullptr;
  int32_t* offsets = nullptr;
  RValue* argStack = nullptr;  // argument-value stack
  int32_t argStackSize = 0;
  int32_t argStackPos = 0;
  int32_t argBase = 0;   // first argument of the running call
  int32_t argCount = 0;
  VxObjectBase* locals = nullptr;
  bool keepLocals = false;
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  int32_t depth = 0;
  VMCallRecord* current = nullptr;
  VM_Frame* outer = nullptr;
  // The run's stack block, used from its end down; a block that grew is the run's own.
  uint8_t* stackBlock = nullptr;
  int32_t stackSize = 0;
  bool stackGrown = false;
  // The run whose instruction is under way on this frame's stack (null between instructions that
  // own nothing yet, such as while a run starts or unwinds): its entries are the collector's roots.
  bw::VMRun* liveRun = nullptr;
};

// The innermost running frame; null outside the interpreter.
extern VM_Frame* VM_CurrentFrame;
namespace bw {
extern int64_t g_vmCallCounter;
extern bool g_vmErrorHappened;
extern bool g_vmErrorsSuppressed;  // debugger evaluation
// What the runtime's error report throws, on the main thread, while errors are suppressed for a
// debugger evaluation: the evaluation ends at once, past any try block of the scripts it called,
// and the evaluator that suppressed the errors takes it.
struct VMSuppressedError {};

RValue* VMFrame_Pop(RValue* returnValue, VM_Frame* frame);
bool VMFrames_HaveTryBlock();
int VM_Error(VM_Frame* frame, const char* format, ...);
}  // namespace bw

// The error-text console: appends formatted texts to one growing text, which starts empty in a
// buffer of 102,400 bytes.
struct TErrStreamConsole {
  char* text = nullptr;
  int32_t length = 0;
  int32_t capacity = 0;
  TErrStreamConsole();
  ~TErrStreamConsole();
  TErrStreamConsole(const TErrStreamConsole&) = delete;
  TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
  bool IsAvailable() const { return true; }
  const char* Output(const char* format, ...);
  // The text gathered so far (null before the first output).
  const char* GetText() const;
};

// The runner's selection list of instances: intrusive and doubly linked through each instance's
// iteration link, with a sentinel.
struct InstanceSelectionList {
  bw::InstanceLink sentinel;
  InstanceSelectionList();
  bool Empty() const { return sentinel.next == &sentinel; }
  void Clear();
};
extern InstanceSelectionList WithList;
namespace bw {
void WithList_Append(CInstance* instance);
bool WithList_Relink(CInstance* instance);
}  // namespace bw

// IntHashMap: integer key -> object, Robin Hood probing; the statics cache of script functions.
struct IntHashMapEntry {
  VxObjectBase* object;
  int32_t key;
  int32_t hash;  // 0 empty
};
struct IntHashMap {
  int32_t capacity;
  int32_t count;
  int32_t mask;
  int32_t threshold;
  IntHashMapEntry* entries;
  static void InitStorage(IntHashMap* map, int32_t capacity);
  static void InsertObject(IntHashMap* map, int32_t key, VxObjectBase* object);
  static VxObjectBase* Find(const IntHashMap* map, int32_t key);
  static void FreeStorage(IntHashMap* map);
};
namespace bw {
int32_t Interp_IntKeyHash(int32_t key);
}  // namespace bw
