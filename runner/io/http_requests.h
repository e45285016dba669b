#pragma once
// HTTP transfers. Each request is an asynchronous request record (async_request.h) that a worker
// thread fills through libcurl; at most 8 workers run at once and further requests wait (states
// 8, 9, 10) until a worker ends. The main thread polls the workers once per asynchronous pass:
// an ended worker's request becomes finished (state 7) and is reported through its process
// callback.
//
// A request's data buffer starts at 131072 bytes; the body to send is copied in and the response
// overwrites it from offset 0. The response headers go into the record's headers map (the first
// of repeated headers stays). Only http and https are spoken, redirects included; a response
// that is malformed, cut short, or larger than kHttpMaxBody ends the request incomplete, with
// its error text set.

#include <cstdint>

#include "runner/io/async_request.h"

namespace bw {

constexpr int32_t kHttpMaxThreads = 8;
constexpr int32_t kHttpInitialBuffer = 131072;
// The largest body a request receives (the record's counters are 32-bit).
constexpr int32_t kHttpMaxBody = 1 << 30;
constexpr const char* kHttpAgent = "Brasswick HTTP";

// The global connect time-out in milliseconds (60000 at start).
int32_t Http_ConnectTimeout();
void Http_SetConnectTimeout(int32_t milliseconds);
// Set by the HTTP built-ins and URL loads: enables the "HttpError:" console lines.
void Http_MarkUsed();
// Workers running now (the thread table's count).
int32_t Http_RunningWorkers();
// The error text a request ended with ("" when none).
const char* Http_ErrorText(const HTTP_REQ_CONTEXT* record);
// Waits (polling) until no worker runs; for game end and tests.
void Http_JoinAll();

}  // namespace bw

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

// The asynchronous pass's poll: ended workers finish their requests; waiting requests start,
// oldest first, as workers end.
void Http_PollThreads();
// Under "HttpMutex": unlinks the request from the list and deletes it.
void Http_RemoveRequest(HTTP_REQ_CONTEXT* record);
// Adds "Key: value" lines of raw header text to the request's headers map (under "DsMutex").
void HttpRequest_ParseResponseHeaders(HTTP_REQ_CONTEXT* record, const char* raw);
