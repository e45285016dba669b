#pragma once
// Asynchronous request records. Every piece of work that finishes outside the calling script
// (HTTP transfers, dialogs, buffer and zip saves and loads, audio, network and gamepad
// occurrences) is reported through one list of HTTP_REQ_CONTEXT records. Once per update the
// main thread walks the list (Async_ProcessRequests): a finished record (state 7) becomes one
// asynchronous event (type 7) whose ds_map is visible as async_load during the event; then the
// map and the record are destroyed. Records receiving an HTTP body (state 3) raise progress
// events and stay.
//
// Order: HTTP and dialog requests go to the head of the list, posted events to the tail; after
// every finished record the walk restarts from the head, since its callbacks may change the list.
// "HttpMutex" guards the list and is held through the whole pass, scripts included (it is
// recursive, so a script may start a request during its event).

#include <atomic>
#include <cstdint>

#include "runner/value/heap/rvalue.h"

class Mutex;
struct HTTP_REQ_CONTEXT;

using AsyncProcessCallback = int32_t (*)(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* record);
using AsyncPerPassCallback = void (*)(HTTP_REQ_CONTEXT* record);

enum AsyncRequestState : int32_t {
  ASYNC_CREATED = 1,
  ASYNC_HEADERS_READ = 3,
  ASYNC_GET_SENT = 5,
  ASYNC_POST_SENT = 6,
  ASYNC_FINISHED = 7,
  ASYNC_WAITING_FORM_POST = 8,
  ASYNC_WAITING_GET = 9,
  ASYNC_WAITING_CUSTOM = 10,
};

struct HTTP_REQ_CONTEXT {
  // Builds the record and inserts it (append: at the tail when the list is not empty); state 1.
  // Safe from any thread.
  HTTP_REQ_CONTEXT(const char* name, int32_t bufferSize, AsyncProcessCallback process,
                   AsyncCleanupCallback cleanup, void* userData, bool append);
  virtual ~HTTP_REQ_CONTEXT();
  HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
  HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

  HTTP_REQ_CONTEXT* m_pNext = nullptr;
  uint8_t* m_pData = nullptr;
  void* m_pUserData = nullptr;
  char* m_pName = nullptr;
  AsyncProcessCallback m_Process = nullptr;
  AsyncCleanupCallback m_Cleanup = nullptr;
  AsyncPerPassCallback m_PerPass = nullptr;
  uint8_t m_Active = 1;
  std::atomic<int32_t> m_State{ASYNC_CREATED};
  int32_t m_Id = 0;
  uint8_t m_Complete = 0;
  int32_t m_HttpStatus = 200;
  int32_t m_ResponseHeaders = -1;
  int32_t m_Capacity = 0;
  int32_t m_Received = 0;
  int32_t m_ContentLength = -1;
};

struct AsyncEventInfo {
  int32_t map;
  int32_t subtype;
  int32_t buffer;  // -1 for none; freed after the event
};

// The head of the request list. Game end empties it without running callbacks.
extern HTTP_REQ_CONTEXT* AsyncRequestList;

namespace bw {

void Async_PostEvent(int32_t map, int32_t subtype);
void Async_PostEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype);
int32_t AsyncEventInfo_Process(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
void AsyncEventInfo_Cleanup(HTTP_REQ_CONTEXT* record);
void Async_ProcessRequests();
void Async_PerformEvent(int32_t subtype);
// Queues {function, argument parsed from the JSON text} for the next pass (null text: undefined).
void Async_QueueScriptCall(const RValue& function, const char* json);
// Queues a call of the method for the next asynchronous pass, with the value parsed from the
// JSON text as its argument (the real 0 without a text).
void DeferredCall_Queue(const RValue& method, const char* argumentText);

// The id the next record made will carry.
int32_t Async_NextRequestId();
// The counter itself, for code built separately that reads it (the native extension record).
int32_t* Async_RequestIdCounter();
// "HttpMutex", made on first use.
Mutex* Async_HttpMutex();
// The ds_map index async_load reads: -1 outside an asynchronous event.
int32_t Async_GetLoadMap();
void Async_SetLoadMap(int32_t map);
// True for the subtypes Async_PerformEvent raises (60..80 except 65 and 76..79).
bool Async_SubtypeRaised(int32_t subtype);
}  // namespace bw
