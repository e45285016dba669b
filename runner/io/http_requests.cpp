/*
 * Runs HTTP transfers on worker threads and hands the results back to the main thread. A starter
 * fills a request record and launches a worker, or leaves the record in a waiting state when the
 * thread table is full. The worker receives header lines and body bytes through a sink, stores
 * them in the record and sets `finished` last. Http_PollThreads then joins the worker, marks the
 * request finished and gives the free place to the oldest waiting request. The thread table has no
 * lock, so starters and polling belong on the main thread, while the request list is guarded by
 * the HTTP mutex.
 */
#include "runner/io/http_requests.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/http_transfer.h"
#include "runner/io/ds_access.h"
#include "runner/io/mutex.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

namespace bw::http_requests_detail {

enum class WorkerKind { Get, Post, Full };

// A request with what its worker needs. The worker writes only its own record and the headers
// map; `finished` tells the main thread the worker has returned.
struct HttpRequest : HTTP_REQ_CONTEXT {
  HttpRequest(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
              void* userData)
      : HTTP_REQ_CONTEXT(url, kHttpInitialBuffer, process, cleanup, userData, false) {}

  WorkerKind kind = WorkerKind::Get;
  // Body, method and headers are copies, so the caller's text need not outlive the starter call.
  std::string body;
  std::string method;
  std::string headers;
  bool noCookies = false;
  int32_t connectTimeout = 60000;
  std::string errorText;
  // Stored with release and loaded with acquire, which makes the worker's plain writes, such as
  // errorText, visible to the main thread.
  std::atomic<bool> finished{false};

  // Worker-side reading state.
  std::string rawHeaders;
  bool headersDone = false;
};

// The table is dense: places 0 to g_slotCount - 1 hold workers not yet joined, the rest hold no
// thread.
struct WorkerSlot {
  std::thread thread;
  HttpRequest* request = nullptr;
};

std::atomic<int32_t> g_connectTimeout{60000};
std::atomic<bool> g_used{false};
// The thread table: main thread only. Never destroyed, so workers still running when the
// process ends are not joined (a destroyed joinable thread would end the process abnormally).
WorkerSlot* const g_slots = new WorkerSlot[kHttpMaxThreads];
int32_t g_slotCount = 0;

// The counters are plain integers in the record, so atomic_ref is what allows a read from another
// thread while the worker writes. Relaxed order promises nothing about the buffer's bytes; those
// are published by `finished`.
int32_t LoadCounter(const int32_t& field) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(field)).load(std::memory_order_relaxed);
}
void StoreCounter(int32_t& field, int32_t value) {
  std::atomic_ref<int32_t>(field).store(value, std::memory_order_relaxed);
}

// RunWorker adds a general error when a transfer fails; keeping the first text means a more exact
// one set by the sink functions survives it.
void SetError(HttpRequest* r, const char* operation, const char* message) {
  if (!r->errorText.empty()) return;  // the first error is the one reported
  r->errorText = std::string(operation) + ": " + message + "\n";
  if (r->errorText.size() > 511) r->errorText.resize(511);
}

bool EqualsIgnoringCase(const char* a, size_t n, const char* b) {
  if (std::strlen(b) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The Content-Length of the raw header block, -1 when it has none or it does not parse.
int64_t ContentLengthOf(const std::string& raw) {
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find("\r\n", start);
    if (end == std::string::npos) end = raw.size();
    const size_t colon = raw.find(':', start);
    // The colon has to lie within this line: a status line has none, and the search would
    // otherwise pair it with the next header's colon.
    if (colon != std::string::npos && colon < end &&
        EqualsIgnoringCase(raw.data() + start, colon - start, "Content-Length")) {
      const char* p = raw.c_str() + colon + 1;
      while (*p == ' ' || *p == '\t') ++p;
      char* stop = nullptr;
      const long long v = std::strtoll(p, &stop, 10);
      // No digits or a negative number counts as no length. A number too large for 64 bits comes
      // back from strtoll as the maximum, which FinishHeaders then refuses.
      if (stop == p || v < 0) return -1;
      return v;
    }
    start = end + 2;
  }
  return -1;
}

// Called on the first body bytes, or at the end of a body-less response: the headers go into
// the map, the state becomes receiving, the buffer is sized for the announced length. False when
// the announced length is beyond what a request takes.
bool FinishHeaders(HttpRequest* r) {
  // The body arrives in chunks and each one calls this, but the headers must go into the map once.
  if (r->headersDone) return true;
  r->headersDone = true;
  HttpRequest_ParseResponseHeaders(r, r->rawHeaders.c_str());
  r->m_State = ASYNC_HEADERS_READ;
  const int64_t length = ContentLengthOf(r->rawHeaders);
  if (length < 0) return true;
  // Checked while the length is still 64 bits wide; 5000000000 would not survive the cast to int32
  // below.
  if (length >= kHttpMaxBody) {
    SetError(r, "HttpReadResponse", "the response is larger than a request takes");
    return false;
  }
  StoreCounter(r->m_ContentLength, static_cast<int32_t>(length));
  // One byte more than announced: a length of 200000 gives a capacity of 200001, so OnBodyBytes
  // has no need to grow the buffer again.
  if (r->m_Capacity < length) {
    auto* grown = static_cast<uint8_t*>(std::realloc(r->m_pData, static_cast<size_t>(length) + 1));
    if (grown == nullptr) {
      SetError(r, "HttpReadResponse", "out of memory");
      return false;
    }
    r->m_pData = grown;
    r->m_Capacity = static_cast<int32_t>(length) + 1;
  }
  return true;
}

bool OnHeaderLine(HttpRequest* r, const char* data, size_t n) {
  // A new status line starts a new response (after a redirect or an interim 100): only the last
  // response's headers are kept.
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    r->rawHeaders.clear();
    const char* space = static_cast<const char*>(std::memchr(data, ' ', n));
    // "HTTP/1.1 404 Not Found" gives 404, as atoi stops at the next blank; a line without a blank
    // gives 0.
    r->m_HttpStatus = space ? std::atoi(space + 1) : 0;
  }
  // The shift binds before the comparison, so the limit is 1048576 bytes for one response's
  // headers.
  if (r->rawHeaders.size() + n > 1 << 20) {
    SetError(r, "HttpReadResponse", "the response headers are too large");
    return false;
  }
  r->rawHeaders.append(data, n);
  return true;
}

bool OnBodyBytes(HttpRequest* r, const char* data, size_t n) {
  if (!FinishHeaders(r)) return false;
  const int32_t received = LoadCounter(r->m_Received);
  // Added in 64 bits, so a large chunk cannot wrap the 32-bit counter before the limit is checked.
  const int64_t needed = static_cast<int64_t>(received) + static_cast<int64_t>(n);
  if (needed >= kHttpMaxBody) {
    SetError(r, "HttpReadResponse", "the response is larger than a request takes");
    return false;
  }
  if (needed + 1 > r->m_Capacity) {
    // Grows by half, or to what the chunk needs when that is more; one byte stays free for the
    // terminator the text result adds.
    int64_t capacity = std::max<int64_t>(int64_t(r->m_Capacity) * 3 / 2, needed + 1);
    // The cap still leaves room, because needed is below kHttpMaxBody here. With 131072 bytes
    // received into a buffer of that size, a chunk of 16384 needs 147457 and the capacity becomes
    // 196608.
    capacity = std::min<int64_t>(capacity, kHttpMaxBody);
    auto* grown = static_cast<uint8_t*>(std::realloc(r->m_pData, static_cast<size_t>(capacity)));
    // The old block stays valid and owned by the record when realloc fails, which is why the
    // result is not assigned to m_pData directly.
    if (grown == nullptr) {
      SetError(r, "HttpReadResponse", "out of memory");
      return false;
    }
    r->m_pData = grown;
    r->m_Capacity = static_cast<int32_t>(capacity);
  }
  std::memcpy(r->m_pData + received, data, n);
  StoreCounter(r->m_Received, static_cast<int32_t>(needed));
  return true;
}

// Passes the transfer's callbacks on to the functions above for one request. The call in
// OnHeaderLine is qualified because the member hides the free function of the same name.
class RequestSink : public HttpTransferSink {
 public:
  explicit RequestSink(HttpRequest* r) : r_(r) {}
  bool OnHeaderLine(const char* line, size_t length) override { return http_requests_detail::OnHeaderLine(r_, line, length); }
  bool OnBody(const char* bytes, size_t length) override { return OnBodyBytes(r_, bytes, length); }

 private:
  HttpRequest* r_;
};

// The thread body. The transfer points into the record instead of copying from it, so the record
// must not be deleted before this returns.
void RunWorker(HttpRequest* r) {
  HttpTransfer t;
  t.url = r->m_pName;
  t.agent = kHttpAgent;
  t.connectTimeoutMs = r->connectTimeout;
  t.body = &r->body;
  switch (r->kind) {
    case WorkerKind::Get:
      r->m_State = ASYNC_GET_SENT;
      break;
    case WorkerKind::Post:
      t.method = "POST";
      t.formPost = true;
      r->m_State = ASYNC_GET_SENT;
      break;
    // A method other than "POST" or "GET", compared with case, leaves m_State as it was.
    case WorkerKind::Full:
      if (r->method == "POST")
        r->m_State = ASYNC_POST_SENT;
      else if (r->method == "GET")
        r->m_State = ASYNC_GET_SENT;
      t.method = r->method.c_str();
      t.headers = &r->headers;
      t.sharedCookies = !r->noCookies;
      break;
  }
  RequestSink sink(r);
  std::string error;
  const HttpTransferEnd end = HttpTransfer_Run(t, sink, &error);
  if (end == HttpTransferEnd::Complete) {
    // A response without a body has not had its headers processed yet, so it is done here; a
    // refused length leaves m_Complete unset.
    if (FinishHeaders(r)) r->m_Complete = 1;
  } else {
    SetError(r, end == HttpTransferEnd::ConnectFailed ? "InternetConnect" : "InternetReadFile", error.c_str());
  }
  // Must stay the last step, since the main thread may report the request and have it removed once
  // it sees this.
  r->finished.store(true, std::memory_order_release);
}

// False when every worker is busy. A thread that cannot be made drops the request, no event.
bool StartWorker(HttpRequest* r) {
  if (g_slotCount >= kHttpMaxThreads) return false;
  try {
    g_slots[g_slotCount].thread = std::thread(RunWorker, r);
  } catch (const std::system_error& e) {
    MainConsole_Printf("%s: %s\n", "Create Http Thread", e.what());
    // This deletes r, and true is returned all the same, so a caller may touch r only after a
    // false result.
    Http_RemoveRequest(r);
    return true;
  }
  g_slots[g_slotCount].request = r;
  ++g_slotCount;
  return true;
}

HttpRequest* MakeRequest(const char* url, AsyncProcessCallback process,
                         AsyncCleanupCallback cleanup, void* userData, int32_t timeout) {
  auto* r = new HttpRequest(url, process, cleanup, userData);
  r->connectTimeout = timeout;
  return r;
}

// The thread can start at once, so every field the worker reads has to be set before this call.
void Launch(HttpRequest* r, AsyncRequestState waiting) {
  if (!StartWorker(r)) r->m_State = waiting;
}

}  // namespace bw::http_requests_detail

namespace hrd = bw::http_requests_detail;

namespace bw {

int32_t Http_ConnectTimeout() { return hrd::g_connectTimeout.load(); }

// Requests carry their own time-out, so a change here does not reach those already made. Zero and
// negative values become 1.
void Http_SetConnectTimeout(int32_t milliseconds) {
  hrd::g_connectTimeout = std::clamp(milliseconds, 1, 600000);
}

void Http_MarkUsed() { hrd::g_used = true; }

int32_t Http_RunningWorkers() { return hrd::g_slotCount; }

// Gives "" for null and for records that are not HttpRequest. The text belongs to the record and
// the worker writes it without a lock, so read it once the request is finished.
const char* Http_ErrorText(const HTTP_REQ_CONTEXT* record) {
  auto* r = dynamic_cast<const hrd::HttpRequest*>(record);
  return r ? r->errorText.c_str() : "";
}

// Polls instead of joining directly because polling also starts waiting requests in the places
// that come free, and those are waited for as well.
void Http_JoinAll() {
  while (hrd::g_slotCount > 0) {
    Http_PollThreads();
    if (hrd::g_slotCount > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace bw

void LoadSave_HttpGet(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                      void* userData, int32_t connectTimeout) {
  auto* r = hrd::MakeRequest(url, process, cleanup, userData, connectTimeout);
  r->kind = hrd::WorkerKind::Get;
  hrd::Launch(r, ASYNC_WAITING_GET);
}

void LoadSave_HttpPost(const char* url, const char* body, AsyncProcessCallback process,
                       AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout) {
  auto* r = hrd::MakeRequest(url, process, cleanup, userData, connectTimeout);
  r->kind = hrd::WorkerKind::Post;
  if (body) r->body = body;
  hrd::Launch(r, ASYNC_WAITING_FORM_POST);
}

void LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                          const void* body, AsyncProcessCallback process,
                          AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout,
                          int32_t bodySize, bool noCookies) {
  auto* r = hrd::MakeRequest(url, process, cleanup, userData, connectTimeout);
  r->kind = hrd::WorkerKind::Full;
  r->method = method ? method : "GET";
  r->headers = headers ? headers : "";
  r->noCookies = noCookies;
  if (body) {
    const char* bytes = static_cast<const char*>(body);
    // With a size given, the body may contain NUL bytes; any negative size means NUL-terminated
    // text.
    r->body.assign(bytes, bodySize < 0 ? std::strlen(bytes) : static_cast<size_t>(bodySize));
  }
  hrd::Launch(r, ASYNC_WAITING_CUSTOM);
}

void Http_PollThreads() {
  for (int32_t i = 0; i < hrd::g_slotCount; ++i) {
    hrd::WorkerSlot& slot = hrd::g_slots[i];
    if (!slot.request->finished.load(std::memory_order_acquire)) continue;
    slot.thread.join();
    hrd::HttpRequest* r = slot.request;
    if (!r->errorText.empty() && hrd::g_used) bw::MainConsole_Printf("HttpError:%s\n", r->errorText.c_str());
    r->m_State = ASYNC_FINISHED;
    // The last place fills the gap, and the moved worker is looked at on the next pass. The join
    // has to come first, as assigning over a joinable std::thread ends the process.
    slot = std::move(hrd::g_slots[hrd::g_slotCount - 1]);
    hrd::g_slots[hrd::g_slotCount - 1].request = nullptr;
    --hrd::g_slotCount;
    // Requests wait only when the table is full, so a fall from 8 to 7 goes on to look for one and
    // a fall from 3 to 2 does not.
    if (hrd::g_slotCount < bw::kHttpMaxThreads - 1) continue;
    // The table was full: the oldest waiting request (the last in list order) starts.
    hrd::HttpRequest* oldest = nullptr;
    {
      bw::MutexHold hold(bw::Async_HttpMutex());
      for (HTTP_REQ_CONTEXT* q = AsyncRequestList; q; q = q->m_pNext) {
        const int32_t state = q->m_State.load();
        if (!q->m_Active) continue;
        if (state != ASYNC_WAITING_FORM_POST && state != ASYNC_WAITING_GET && state != ASYNC_WAITING_CUSTOM)
          continue;
        if (auto* h = dynamic_cast<hrd::HttpRequest*>(q)) oldest = h;
      }
    }
    if (oldest) {
      // Set before the start, for two reasons: a "PUT" worker does not change the state itself, so
      // the request would still look waiting and could be started twice, and StartWorker may
      // delete the record. The list mutex is released by now, as that deletion takes it.
      oldest->m_State = ASYNC_CREATED;
      hrd::StartWorker(oldest);
    }
  }
}

// Walking the links themselves lets the first entry be unlinked like the others. The record is
// deleted even when it is not in the list, and no worker may still be using it.
void Http_RemoveRequest(HTTP_REQ_CONTEXT* record) {
  bw::MutexHold hold(bw::Async_HttpMutex());
  HTTP_REQ_CONTEXT** link = &AsyncRequestList;
  while (*link && *link != record) link = &(*link)->m_pNext;
  if (*link) *link = record->m_pNext;
  delete record;
}

// Called on the worker thread through FinishHeaders, so the hold covers both the check for the map
// and the additions.
void HttpRequest_ParseResponseHeaders(HTTP_REQ_CONTEXT* record, const char* raw) {
  bw::ds_access::Hold hold;
  if (!bw::ds_access::MapExists(record->m_ResponseHeaders)) {
    bw::MainConsole_Printf("Unable to find ResponseHeaders map\n");
    return;
  }
  const std::string text(raw ? raw : "");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const size_t sep = text.find(": ", start);
    // Lines without ": " are skipped, the status line among them. For "X-Dup: one" the key is the
    // 5 bytes before the separator and the value the 3 bytes that start 2 after it.
    if (sep != std::string::npos && sep < end) {
      RValue key, value;
      key.flags = value.flags = 0;
      bw::RValue_InitStringBytes(&key, text.data() + start, static_cast<uint32_t>(sep - start));
      bw::RValue_InitStringBytes(&value, text.data() + sep + 2, static_cast<uint32_t>(end - sep - 2));
      bw::ds_access::MapAdd(record->m_ResponseHeaders, &key, &value);
      RValue_Release(&key);
      RValue_Release(&value);
    }
    start = end + 2;
  }
}
