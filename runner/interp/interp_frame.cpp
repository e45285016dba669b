/*
 * Unwinds interpreted calls and reports interpreter errors, next to three independent helpers: a
 * growing text console, a linked list of instances and a hash map from integers to objects. A call
 * record holds what the caller needs to go on; popping restores the frame from it, while the
 * search for a try block only walks the records. Errors either end the current run through the
 * frame's position or are thrown. The current frame, the error flags and the instance list are
 * globals used without locking.
 */
#include "runner/value/memory/process_exit.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/interp/interp_frame.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runner/value/objects/code_unit.h"
#include "runner/base/profiler.h"
#include "runner/interp/vm_try.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

VM_Frame* VM_CurrentFrame = nullptr;
namespace bw {
int64_t g_vmCallCounter = 0;
bool g_vmErrorHappened = false;
bool g_vmErrorsSuppressed = false;

namespace {

// Runs before other fields of a record are used, since the pointers in an overwritten record could
// lead anywhere.
void CheckGuard(const VMCallRecord* record) {
  if (record->guard != kCallRecordGuard) {
    std::fprintf(stderr, "VM call record corrupt (guard 0x%08x)\n", record->guard);
    std::abort();
  }
}

}  // namespace

// Returns the slot meant for the call's result, not the result itself; the first parameter is
// unused.
RValue* VMFrame_Pop(RValue* /*returnValue*/, VM_Frame* frame) {
  ++bw::g_vmCallCounter;
  if (bw::g_profilerOn) bw::Profiler::EndSection();
  VMCallRecord* record = frame->current;
  bw::CheckGuard(record);
  frame->depth -= 1;
  frame->current = record->outer;
  // A call entered from native code has no interpreted caller to restore, so the frame's code,
  // locals and arguments stay as they are.
  if (record->callerCode == nullptr) return record->ownReturnSlot;

  const int32_t callArgBase = frame->argBase;
  const int32_t callArgCount = frame->argCount;
  frame->code = record->callerCode;
  frame->ip = record->callerIp;
  frame->word = record->callerWord;
  // Must happen while the frame still names the finished call's locals. The collector drops the
  // object before it is freed; keepLocals leaves it alone.
  if (frame->locals != nullptr && !frame->keepLocals) {
    bw::GC_ForgetObject(frame->locals);
    frame->locals->FreeImmediately(false);
  }
  frame->locals = record->callerLocals;
  frame->self = record->callerSelf;
  frame->other = record->callerOther;
  VMBuffer* code = frame->code;
  // The frame's tables must belong to the caller's code before it resumes, or its position would
  // be looked up in the finished call's tables.
  bw::Interp_VMBufferPrepareInstructionIndex(code);
  frame->handlers = static_cast<bw::VMOpcodeHandler*>(code->handlerTable);
  frame->offsets = static_cast<int32_t*>(code->offsetTable);
  // The word is read again from the code when four bytes are available at the position; with size
  // 8, position 4 qualifies, while position 8 keeps the saved word.
  if (code->bytecode != nullptr && frame->ip >= 0 && frame->ip + 4 <= code->size)
    std::memcpy(&frame->word, code->bytecode + frame->ip, 4);
  delete record->tryRecord;
  record->tryRecord = nullptr;

  // Each argument is released and then made undefined, so later use of the slot cannot release the
  // old reference again. The caller's own argument range is put back only afterwards.
  for (int32_t i = 0; i < callArgCount; ++i) {
    RValue* v = &frame->argStack[callArgBase + i];
    RValue_ReleaseIfRef(v);
    v->i64 = 0;
    v->kind = KIND_UNDEFINED;
  }
  frame->argStackPos = record->callerStackPos;
  frame->argBase = record->callerArgBase;
  frame->argCount = record->callerArgCount;
  return record->callerReturnSlot;
}

// Searches the calls of outer runs as well as the current one. A try record with both addresses at
// -1 does not count.
bool VMFrames_HaveTryBlock() {
  for (VM_Frame* f = VM_CurrentFrame; f != nullptr; f = f->outer) {
    for (VMCallRecord* r = f->current; r != nullptr; r = r->outer) {
      bw::CheckGuard(r);
      if (r->tryRecord != nullptr &&
          (r->tryRecord->catchAddress != -1 || r->tryRecord->finallyAddress != -1))
        return true;
    }
  }
  return false;
}

int VM_Error(VM_Frame* frame, const char* format, ...) {
  bw::g_vmErrorHappened = true;
  if (bw::g_vmErrorsSuppressed) {
    if (frame != nullptr) {
      // A position at the end of the code leaves no further instruction to run. No message is
      // built while errors are suppressed.
      frame->ip = frame->code != nullptr ? frame->code->size : 0;
      frame->depth = 0;
    }
    return 0;
  }
  char message[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  if (frame != nullptr && frame == VM_CurrentFrame) {
    // An error of the running frame: the error value is made now, where the error happened, and
    // held back until the instruction has ended (as a failed one ends), so that the run unwinds
    // from a stack of known shape, to a try block's handler or out of the run.
    try {
      bw::Value_RuntimeRaiseError(message, true, false);
    } catch (const VxBWSException& e) {
      bw::Interp_VMDeferError(frame, e.Value());
      frame->ip = frame->code != nullptr ? frame->code->size : 0;
      frame->depth = 0;
      return 0;
    }
    // Reached only when raising the error came back without throwing.
    bw::Value_ProcessExit(-1);
  }
  bw::Value_RuntimeRaiseError(message, true, false);
  bw::Value_ProcessExit(-1);
}
}  // namespace bw

// If the allocation fails, capacity stays 0, which sends the first Output through the growth step.
TErrStreamConsole::TErrStreamConsole() {
  constexpr int32_t kInitialCapacity = 102400;
  text = static_cast<char*>(MemoryManager::Alloc(size_t(kInitialCapacity), __FILE__, __LINE__, false));
  if (text != nullptr) {
    text[0] = '\0';
    capacity = kInitialCapacity;
  }
}

TErrStreamConsole::~TErrStreamConsole() { MemoryManager::Free(text); }

// Returns the start of the newly added piece, valid until a later call moves the buffer. A
// formatting failure returns the whole text, and failed growth returns null with the old text
// kept.
const char* TErrStreamConsole::Output(const char* format, ...) {
  char scratch[16384];
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(scratch, sizeof scratch, format, ap);
  va_end(ap);
  if (n < 0) return text;
  // vsnprintf reports the length it wanted, so a longer text is cut to the 16383 characters that
  // were really written.
  const int32_t add = n < int(sizeof scratch) ? n : int32_t(sizeof scratch) - 1;
  // With capacity 102400, length 102300 and 200 new characters, 102502 exceeds the capacity, which
  // grows by 1224 to 103624.
  if (length + add + 2 >= capacity) {
    char* grown = static_cast<char*>(BW_REALLOC(text, size_t(capacity) + size_t(add) + 1024));
    if (grown == nullptr) return nullptr;
    text = grown;
    capacity += add + 1024;
  }
  char* at = text + length;
  // The terminator is copied but not counted in length, so the next piece overwrites it.
  std::memcpy(at, scratch, size_t(add) + 1);
  length += add;
  return at;
}

const char* TErrStreamConsole::GetText() const { return text; }

InstanceSelectionList WithList;

InstanceSelectionList::InstanceSelectionList() {
  // An empty list is the sentinel linked to itself, so linking and unlinking need no null checks.
  sentinel.next = sentinel.prev = &sentinel;
  sentinel.list = this;
}

void InstanceSelectionList::Clear() {
  bw::InstanceLink* l = sentinel.next;
  while (l != &sentinel) {
    // The successor is read before Reset touches the link.
    bw::InstanceLink* next = l->next;
    l->Reset();
    l = next;
  }
  sentinel.next = sentinel.prev = &sentinel;
}

namespace bw {
namespace {
// Puts the instance at the end and tells whether it was already listed: appending A to the list A,
// B gives B, A and true.
bool AppendToWithList(CInstance* instance) {
  InstanceLink* link = &instance->iterLink;
  const bool wasIn = link->list == &WithList;
  if (wasIn) {
    link->prev->next = link->next;
    link->next->prev = link->prev;
  }
  link->Reset();
  // Read after the unlinking above, so that an instance that was last finds its predecessor here
  // and not itself.
  InstanceLink* last = WithList.sentinel.prev;
  if (last != link) {
    link->prev = last;
    link->next = &WithList.sentinel;
    last->next = link;
    WithList.sentinel.prev = link;
    link->list = &WithList;
  }
  return wasIn;
}
}  // namespace

void WithList_Append(CInstance* instance) { bw::AppendToWithList(instance); }
bool WithList_Relink(CInstance* instance) {
  return bw::AppendToWithList(instance);
}

// Unsigned arithmetic makes overflow wrap. The odd multiplier gives different keys different
// 32-bit values; key 0 gives 1.
int32_t Interp_IntKeyHash(int32_t key) { return int32_t(uint32_t(key) * 0x1E3779B1u + 1u); }
}  // namespace bw

// Capacity must be a power of two, because the mask replaces a modulo. Capacity 8 gives mask 7 and
// threshold 4, and the zeroed entries count as empty.
void IntHashMap::InitStorage(IntHashMap* map, int32_t capacity) {
  map->capacity = capacity;
  map->count = 0;
  map->mask = capacity - 1;
  map->threshold = int32_t(float(capacity) * 0.6f);
  map->entries = new IntHashMapEntry[capacity]();
}

void IntHashMap::FreeStorage(IntHashMap* map) {
  delete[] map->entries;
  map->entries = nullptr;
  map->capacity = map->count = map->mask = map->threshold = 0;
}

void IntHashMap::InsertObject(IntHashMap* map, int32_t key, VxObjectBase* object) {
  // Checked before inserting: with capacity 8 the sixth insertion finds count 5 above 4 and
  // doubles the table. Entries are inserted anew because their home slots depend on the mask.
  if (map->count > map->threshold) {
    IntHashMapEntry* old = map->entries;
    const int32_t oldCap = map->capacity;
    InitStorage(map, oldCap * 2);
    for (int32_t i = 0; i < oldCap; ++i)
      if (old[i].hash > 0) InsertObject(map, old[i].key, old[i].object);
    delete[] old;
  }
  // Clearing the sign bit keeps stored hashes positive, which the copying loop above relies on.
  IntHashMapEntry carried{object, key, bw::Interp_IntKeyHash(key) & 0x7fffffff};
  if (carried.hash == 0) carried.hash = 1;  // 0 marks an empty entry
  int32_t p = carried.hash & map->mask;
  for (int32_t d = 0;; ++d, p = (p + 1) & map->mask) {
    IntHashMapEntry& r = map->entries[p];
    if (r.hash == 0) {
      r = carried;
      ++map->count;
      return;
    }
    if (r.hash == carried.hash && r.key == carried.key) {
      r = carried;
      return;
    }
    // The resident's distance from its home slot, across the wrap: with capacity 8, home 6 and
    // slot 1 it is 3.
    const int32_t rd = (map->capacity + p - (r.hash & map->mask)) & map->mask;
    // A resident closer to home than the carried entry gives up its slot and is carried on,
    // continuing from its own distance.
    if (rd < d) {
      IntHashMapEntry t = r;
      r = carried;
      carried = t;
      d = rd;
    }
  }
}

VxObjectBase* IntHashMap::Find(const IntHashMap* map, int32_t key) {
  if (map->entries == nullptr) return nullptr;
  int32_t h = bw::Interp_IntKeyHash(key) & 0x7fffffff;
  if (h == 0) h = 1;
  int32_t p = h & map->mask;
  for (int32_t d = 0;; ++d, p = (p + 1) & map->mask) {
    const IntHashMapEntry& r = map->entries[p];
    if (r.hash == 0) return nullptr;
    // An insertion would have displaced a resident this close to home, so the key cannot lie
    // further on.
    if (d > ((map->capacity + p - (r.hash & map->mask)) & map->mask)) return nullptr;
    if (r.hash == h && r.key == key) return r.object;
  }
}
