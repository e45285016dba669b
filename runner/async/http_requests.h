#pragma once
// HTTP transfers. Each request is an asynchronous request record (async_request.h) that a worker
// thread fills through libcurl; at most 8 workers run at once and further requests wait (states
// 8, 9, 10) until a worker ends. The main thread polls the workers once per asynchronous pass:
// an ended worker's request becomes finished (state 7) and is reported through its process
// callback. A worker that has ended its request waits for the next one rather than ending, so
// its thread and its transfer handle (with the connections it keeps open) serve later requests;
// Async_HttpShutdown stops them all before the process ends.
//
// A request's data buffer starts at 131072 bytes (buffers of finished requests are used again);
// the body to send is copied in and the response overwrites it from offset 0. The response headers go into the record's headers map (the first
// of repeated headers stays). Only http and https are spoken, redirects included; a response
// that is malformed, cut short, or larger than kHttpMaxBody ends the request incomplete, with
// its error text set.

#include <cstdint>

#include "runner/async/async_request.h"

namespace bw {

constexpr int32_t kHttpMaxThreads = 8;
constexpr int32_t kHttpInitialBuffer = 131072;
// The largest body a request receives (the record's counters are 32-bit).
constexpr int32_t kHttpMaxBody = 1 << 30;
constexpr const char* kHttpAgent = "Brasswick HTTP";

// The global connect time-out in milliseconds (60000 at start).
int32_t Async_HttpConnectTimeout();
void Async_HttpSetConnectTimeout(int32_t milliseconds);
// Set by the HTTP built-ins and URL loads: enables the "HttpError:" console lines.
void Async_HttpMarkUsed();
// Workers running now (the thread table's count).
int32_t Async_HttpRunningWorkers();
// The error text a request ended with ("" when none).
const char* Async_HttpErrorText(const HTTP_REQ_CONTEXT* record);
// Waits (polling) until no worker runs; for game end and tests.
void Async_HttpJoinAll();
// At the end of the process: transfers still running give up (within about a second), every
// worker thread is joined, the spare buffers are freed and the HTTP library is cleaned up.
// Requests still in the list are left to their owners; a later request starts afresh.
void Async_HttpShutdown();
// Workers that wait for a request (tests).
int32_t Async_HttpParkedWorkers();
// Test support: the next `count` worker thread starts fail.
void Async_HttpFailNextThreadStarts(int32_t count);

// Starters: the new request's id is the request id counter read before the call.
void LoadSave_HttpGet(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                   void* userData, int32_t connectTimeout);
void LoadSave_HttpPost(const char* url, const char* body, AsyncProcessCallback process,
                    AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout);
// bodySize -1: the body is NUL-terminated text; body null: nothing is sent.
void LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                       const void* body, AsyncProcessCallback process,
                       AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout,
                       int32_t bodySize, bool noCookies);

// A worker routine: runs the request's transfer on its worker; 0 when it completed, else -1.
using HttpWorkerRoutine = int (*)(HTTP_REQ_CONTEXT* request);
int Http_GetThread(HTTP_REQ_CONTEXT* request);
int Http_PostThread(HTTP_REQ_CONTEXT* request);
int Http_RequestThread(HTTP_REQ_CONTEXT* request);
// False when 8 workers are busy. Otherwise the request goes to a worker and true; when no worker
// thread can be started the failure is logged for "Create Http Thread" and the request removed
// and deleted (still true: it vanishes without an event).
bool Http_StartRequestThread(HTTP_REQ_CONTEXT* request, HttpWorkerRoutine routine);
// "operation: message\n" on the main console with the transfer library's text for the code, or
// "Error %d while formatting message for %d in %s\n" for a code it has no text for.
void Http_LogWinINetError(int32_t code, const char* operation);
// The same text as the request's error text (at most 512 bytes), unless it has one already.
void Http_SetErrorText(int32_t code, const char* operation, HTTP_REQ_CONTEXT* request);

// The asynchronous pass's poll: ended workers finish their requests; waiting requests start,
// oldest first, as workers end.
void Http_PollThreads();
// Under "HttpMutex": unlinks the request from the list and deletes it.
void Http_RemoveRequest(HTTP_REQ_CONTEXT* record);
// Adds "Key: value" lines of raw header text to the request's headers map (under "DsMutex").
void HttpRequest_ParseResponseHeaders(HTTP_REQ_CONTEXT* record, const char* raw);

}  // namespace bw
