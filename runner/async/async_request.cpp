/*
 * Keeps the list of asynchronous request records and turns finished ones into script events.
 * Constructing a record links it into the list; Async_ProcessRequests later runs the queued script
 * calls, walks the list, lets the record's process callback supply a map and a subtype, raises the
 * event and then cleans up. The list and the queue of deferred calls are guarded by one mutex. The
 * load map index is set only for the length of an event and returns to -1 after it.
 */
#include "runner/async/async_request.h"

#include "runner/value/memory/builtin_variable_state.h"

#include <cstdlib>
#include <cstring>

#include "runner/io/buffer_table.h"
#include "runner/json/json_convert.h"
#include "runner/io/mutex.h"
#include "runner/ds/ds_access.h"
#include "runner/async/http_requests.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"

HTTP_REQ_CONTEXT* AsyncRequestList = nullptr;

namespace bw {
namespace {

std::atomic<int32_t> g_nextId{0};

// One queued call. The node owns both values, and RunDeferredCalls releases them after the call.
struct DeferredScriptCall {
  DeferredScriptCall* next;
  RValue function;
  RValue argument;
};
DeferredScriptCall* g_deferredHead = nullptr;
// Must be null whenever the head is null, because Async_QueueScriptCall looks only at the tail to
// decide whether the queue is empty.
DeferredScriptCall* g_deferredTail = nullptr;

constexpr int32_t kAsyncRequestHttpSubtype = 62;

// Walks the links instead of the records, so removing the head needs no special case. The caller
// holds the mutex.
void Unlink(HTTP_REQ_CONTEXT* record) {
  HTTP_REQ_CONTEXT** link = &AsyncRequestList;
  while (*link && *link != record) link = &(*link)->m_pNext;
  if (*link) *link = record->m_pNext;
  record->m_pNext = nullptr;
}

// Calls the function value with one argument, the global object as self and other.
void CallDeferred(const RValue& function, RValue* argument) {
  auto* global = Value_AsInstance(g_globalObject);
  // Releases the call's result even when the script throws.
  struct Scratch {
    RValue value;
    ~Scratch() { RValue_ReleaseIfRefNoThrow(&value); }
  } result;
  bw::Value_InitUndefined(&result.value);
  result.value.flags = 0;
  RValue* args[1] = {argument};
  Method_Call(global, global, result.value, 1, function, args);
}

// Runs until the queue is empty, so a call queued by a running call is still made in the same
// pass.
void RunDeferredCalls() {
  while (g_deferredHead) {
    DeferredScriptCall* node = g_deferredHead;
    g_deferredHead = node->next;
    // The node leaves the queue before its call. Otherwise a script that queues another call would
    // append it to a node about to be deleted.
    if (!g_deferredHead) g_deferredTail = nullptr;
    struct Release {
      DeferredScriptCall* n;
      ~Release() {
        RValue_Release(&n->function);
        RValue_Release(&n->argument);
        delete n;
      }
    } release{node};
    CallDeferred(node->function, &node->argument);
  }
}

}  // namespace

// Never deleted, so the mutex remains usable while static objects are being destroyed.
Mutex* Async_HttpMutex() {
  static Mutex* lock = new Mutex("HttpMutex");
  return lock;
}

// A snapshot: a record made on another thread in the meantime takes this id.
int32_t Async_NextRequestId() { return g_nextId.load(); }

int32_t* Async_RequestIdCounter() {
  // The cast needs an atomic with the size of a plain int32_t and no separate lock, which a reader
  // of the bare integer would bypass.
  static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free);
  return reinterpret_cast<int32_t*>(&g_nextId);
}

int32_t Async_GetLoadMap() { return bw::g_gameVars.asyncLoadMap; }
void Async_SetLoadMap(int32_t map) { bw::g_gameVars.asyncLoadMap = map; }

bool Async_SubtypeRaised(int32_t subtype) {
  // For example 64 passes both tests, 65 and 76 pass only the range test, and 81 fails it.
  if (subtype < 60 || subtype > 80) return false;
  return subtype != 65 && (subtype < 76 || subtype > 79);
}

}  // namespace bw

// The lock is held to the end, so a pass on another thread cannot meet the record before these
// fields are set.
HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* name, int32_t bufferSize,
                                   AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                                   void* userData, bool append) {
  bw::MutexHold hold(bw::Async_HttpMutex());
  if (bufferSize > 0) {
    m_pData = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bufferSize)));
    if (m_pData) std::memset(m_pData, 0xFF, static_cast<size_t>(bufferSize));
  }
  // A failed allocation gives capacity 0, so the capacity never promises bytes that are not there.
  m_Capacity = m_pData ? bufferSize : 0;
  if (append && AsyncRequestList) {
    HTTP_REQ_CONTEXT* tail = AsyncRequestList;
    while (tail->m_pNext) tail = tail->m_pNext;
    tail->m_pNext = this;
  } else {
    m_pNext = AsyncRequestList;
    AsyncRequestList = this;
  }
  m_Process = process;
  m_Cleanup = cleanup;
  m_pUserData = userData;
  if (name) {
    const size_t n = std::strlen(name);
    m_pName = static_cast<char*>(std::malloc(n + 1));
    std::memcpy(m_pName, name, n + 1);
  }
  m_Id = bw::g_nextId.fetch_add(1);
  m_ResponseHeaders = bw::ds_access::MapFromTriples(0);
}

// Does not take the record out of the list; whoever deletes it must do that first, as the pass
// does with Unlink. m_pUserData is left to the cleanup callback.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
  bw::MutexHold hold(bw::Async_HttpMutex());
  std::free(m_pData);
  std::free(m_pName);
  m_pData = nullptr;
  m_pName = nullptr;
  bw::ds_access::MapDestroy(m_ResponseHeaders);
}

void bw::Async_PostEvent(int32_t map, int32_t subtype) { Async_PostEventWithBuffer(map, -1, subtype); }

// The record takes over the map and the buffer, so the caller must not free either of them after
// posting.
void bw::Async_PostEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype) {
  auto* info = new AsyncEventInfo{map, subtype, buffer};
  auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, AsyncEventInfo_Process, AsyncEventInfo_Cleanup,
                                      info, true);
  // Set last: until then the state is ASYNC_CREATED and the pass steps over the record.
  record->m_State = ASYNC_FINISHED;
}

int32_t bw::AsyncEventInfo_Process(HTTP_REQ_CONTEXT*, void* userData, int32_t* asyncLoad) {
  auto* info = static_cast<AsyncEventInfo*>(userData);
  *asyncLoad = info->map;
  return info->subtype;
}

void bw::AsyncEventInfo_Cleanup(HTTP_REQ_CONTEXT* record) {
  auto* info = static_cast<AsyncEventInfo*>(record->m_pUserData);
  if (info == nullptr) return;
  bw::ds_access::MapDestroy(info->map);
  if (info->buffer != -1) Buffer_Free(info->buffer);
  delete info;
  // Makes a second cleanup of the same record return at the null check above.
  record->m_pUserData = nullptr;
}

// Sequences hear the event before instances. A hook that is not set is skipped, and a subtype
// outside the raised set reaches neither.
void bw::Async_PerformEvent(int32_t subtype) {
  if (!bw::Async_SubtypeRaised(subtype)) return;
  if (bw::Value_RuntimeHooks().asyncDispatchToRoomSequences != nullptr)
    bw::Value_RuntimeHooks().asyncDispatchToRoomSequences(subtype);
  if (bw::Value_RuntimeHooks().asyncDispatchToInstances != nullptr)
    bw::Value_RuntimeHooks().asyncDispatchToInstances(subtype);
}

void bw::DeferredCall_Queue(const RValue& method, const char* argumentText) {
  // Without a text the argument is the real 0.
  Async_QueueScriptCall(method, argumentText != nullptr ? argumentText : "0");
}

void bw::Async_QueueScriptCall(const RValue& function, const char* json) {
  auto* node = new bw::DeferredScriptCall{};
  node->function.flags = 0;
  node->function.kind = KIND_UNDEFINED;
  bw::RValue_Assign(&node->function, &function);
  node->argument.i64 = 0;
  node->argument.flags = 0;
  node->argument.kind = KIND_UNDEFINED;
  // Text that does not parse leaves the argument undefined.
  if (json && !JSON_ParseText(&node->argument, json)) {
    node->argument.i64 = 0;
    node->argument.flags = 0;
    node->argument.kind = KIND_UNDEFINED;
  }
  // Taken only for the linking, so parsing a long text does not hold up other users of the list.
  bw::MutexHold hold(bw::Async_HttpMutex());
  if (bw::g_deferredTail)
    bw::g_deferredTail->next = node;
  else
    bw::g_deferredHead = node;
  bw::g_deferredTail = node;
}

// Ends only when a walk from the head meets no active finished record, so events posted by an
// event's script are raised before it returns.
void bw::Async_ProcessRequests() {
  Http_PollThreads();
  bw::MutexHold hold(bw::Async_HttpMutex());
  // Comes before the walk, so records made by these calls are already met in this pass.
  bw::RunDeferredCalls();
  HTTP_REQ_CONTEXT* record = AsyncRequestList;
  while (record) {
    if (!record->m_Active) {
      record = record->m_pNext;
      continue;
    }
    // Runs before the state is read: a callback that sets ASYNC_FINISHED gets its record reported
    // in this same visit.
    if (record->m_PerPass) record->m_PerPass(record);
    const int32_t state = record->m_State.load();
    if (state == ASYNC_HEADERS_READ && record->m_Process) {
      // Each entry is a key, a number and a text, with a null text where the number counts. The
      // leading 5 must match the number of entries.
      const int32_t map = bw::ds_access::MapFromTriples(
          5, "id", double(record->m_Id), nullptr, "status", 1.0, nullptr, "url", 0.0,
          record->m_pName, "contentLength", double(std::atomic_ref<int32_t>(record->m_ContentLength).load()), nullptr,
          "sizeDownloaded", double(std::atomic_ref<int32_t>(record->m_Received).load()), nullptr);
      bw::g_gameVars.asyncLoadMap = map;
      // Keeps its own copy of the index, so the right map is destroyed even if the script changes
      // the load map or throws.
      struct Restore {
        int32_t map;
        ~Restore() {
          bw::ds_access::MapDestroy(map);
          bw::g_gameVars.asyncLoadMap = -1;
        }
      } restore{map};
      Async_PerformEvent(bw::kAsyncRequestHttpSubtype);
    } else if (state == ASYNC_FINISHED) {
      // Unlinked before any callback runs, so the restarted walk cannot report the record twice.
      bw::Unlink(record);
      bw::g_gameVars.asyncLoadMap = -1;
      // The map, the callbacks' data and the record go whatever the event's script does.
      struct Finish {
        HTTP_REQ_CONTEXT* record;
        ~Finish() {
          if (bw::g_gameVars.asyncLoadMap >= 0) bw::ds_access::MapDestroy(bw::g_gameVars.asyncLoadMap);
          bw::g_gameVars.asyncLoadMap = -1;
          // Cleanup needs the record's user data, so it runs before the delete.
          if (record->m_Cleanup) record->m_Cleanup(record);
          delete record;
        }
      } finish{record};
      int32_t subtype = 0;
      // A record without a process callback keeps subtype 0: no event is raised, but it is still
      // cleaned up and deleted.
      if (record->m_Process) subtype = record->m_Process(record, record->m_pUserData, &bw::g_gameVars.asyncLoadMap);
      if (subtype >= 60) Async_PerformEvent(subtype);
      // Clears only the local pointer and so asks for the restart. The guard has its own copy and
      // deletes the record at the end of this block.
      record = nullptr;
    }
    if (record == nullptr) {
      record = AsyncRequestList;  // callbacks may have changed the list: start again
      continue;
    }
    record = record->m_pNext;
  }
}
