#include "runner/async/http_requests.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/http_transfer.h"
#include "runner/ds/ds_access.h"
#include "runner/io/mutex.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

struct Worker;

// A request with what its worker needs. The worker writes only its own record and the headers
// map; `finished` tells the main thread the worker has returned.
struct HttpRequest : HTTP_REQ_CONTEXT {
  HttpRequest(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
              void* userData);
  ~HttpRequest() override;

  Worker* worker = nullptr;  // the worker running it
  std::string body;
  std::string method;
  std::string headers;
  bool noCookies = false;
  int32_t connectTimeout = 60000;
  std::string errorText;
  std::atomic<bool> finished{false};

  // Worker-side reading state.
  std::string rawHeaders;
  bool headersDone = false;
};

// A worker thread. It runs one request at a time and then waits for the next, so a request
// needs no thread start and reuses the worker's transfer handle; it stops only at shutdown.
struct Worker {
  std::thread thread;
  std::mutex lock;
  std::condition_variable wake;
  HttpRequest* next = nullptr;  // handed over by the main thread
  HttpWorkerRoutine routine = nullptr;
  bool stop = false;
  HttpTransferSession session;
};

struct WorkerSlot {
  Worker* worker = nullptr;
  HttpRequest* request = nullptr;
};

std::atomic<int32_t> g_connectTimeout{60000};
std::atomic<bool> g_used{false};
// The thread table (busy workers with their requests) and the workers waiting for work: main
// thread only. Async_HttpShutdown stops and joins every worker before the process ends.
WorkerSlot g_slots[kHttpMaxThreads];
int32_t g_slotCount = 0;
std::vector<Worker*> g_idle;
// Set by Async_HttpShutdown: transfers still running give up at their next progress report.
std::atomic<bool> g_abandon{false};
// Data buffers of finished requests, kept for the next requests (under "HttpMutex").
std::vector<uint8_t*> g_spareBuffers;
constexpr size_t kMaxSpareBuffers = kHttpMaxThreads * 2;
// Test support: the next worker thread starts fail.
int32_t g_failThreadStarts = 0;

int32_t LoadCounter(const int32_t& field) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(field)).load(std::memory_order_relaxed);
}
void StoreCounter(int32_t& field, int32_t value) {
  std::atomic_ref<int32_t>(field).store(value, std::memory_order_relaxed);
}

void SetError(HttpRequest* r, const char* operation, const char* message) {
  if (!r->errorText.empty()) return;  // the first error is the one reported
  r->errorText = std::string(operation) + ": " + message + "\n";
  if (r->errorText.size() > 511) r->errorText.resize(511);
}

// The two texts of an error: "operation: message\n", or the note that the code has no message.
std::string ErrorLine(int32_t code, const char* operation) {
  char line[512];
  if (const char* message = HttpTransfer_CodeText(code)) {
    std::snprintf(line, sizeof line, "%s: %s\n", operation, message);
  } else {
    std::snprintf(line, sizeof line, "Error %d while formatting message for %d in %s\n", EINVAL, code,
                  operation);
  }
  return line;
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
    if (colon != std::string::npos && colon < end &&
        EqualsIgnoringCase(raw.data() + start, colon - start, "Content-Length")) {
      const char* p = raw.c_str() + colon + 1;
      while (*p == ' ' || *p == '\t') ++p;
      char* stop = nullptr;
      const long long v = std::strtoll(p, &stop, 10);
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
  if (r->headersDone) return true;
  r->headersDone = true;
  HttpRequest_ParseResponseHeaders(r, r->rawHeaders.c_str());
  r->m_State = ASYNC_HEADERS_READ;
  const int64_t length = ContentLengthOf(r->rawHeaders);
  if (length < 0) return true;
  if (length >= kHttpMaxBody) {
    SetError(r, "HttpReadResponse", "the response is larger than a request takes");
    return false;
  }
  StoreCounter(r->m_ContentLength, static_cast<int32_t>(length));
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

bool TakeHeaderLine(HttpRequest* r, const char* data, size_t n) {
  // A new status line starts a new response (after a redirect or an interim 100): only the last
  // response's headers are kept.
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    r->rawHeaders.clear();
    const char* space = static_cast<const char*>(std::memchr(data, ' ', n));
    r->m_HttpStatus = space ? std::atoi(space + 1) : 0;
  }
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
  const int64_t needed = static_cast<int64_t>(received) + static_cast<int64_t>(n);
  if (needed >= kHttpMaxBody) {
    SetError(r, "HttpReadResponse", "the response is larger than a request takes");
    return false;
  }
  if (needed + 1 > r->m_Capacity) {
    // Grows by half, or to what the chunk needs when that is more; one byte stays free for the
    // terminator the text result adds.
    int64_t capacity = std::max<int64_t>(int64_t(r->m_Capacity) * 3 / 2, needed + 1);
    capacity = std::min<int64_t>(capacity, kHttpMaxBody);
    auto* grown = static_cast<uint8_t*>(std::realloc(r->m_pData, static_cast<size_t>(capacity)));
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

class RequestSink : public HttpTransferSink {
 public:
  explicit RequestSink(HttpRequest* r) : r_(r) {}
  bool OnHeaderLine(const char* line, size_t length) override { return TakeHeaderLine(r_, line, length); }
  bool OnBody(const char* bytes, size_t length) override { return OnBodyBytes(r_, bytes, length); }

 private:
  HttpRequest* r_;
};

// The transfer of a request on its worker: 0 when it completed, -1 when it failed.
int RunTransfer(HttpRequest* r, HttpTransfer& t, HttpTransferSession* session) {
  t.url = r->m_pName;
  t.agent = kHttpAgent;
  t.connectTimeoutMs = r->connectTimeout;
  t.body = &r->body;
  t.abandon = &g_abandon;
  RequestSink sink(r);
  std::string error;
  int code = 0;
  const HttpTransferEnd end = HttpTransfer_Run(t, sink, &error, session, &code);
  if (end == HttpTransferEnd::Complete) {
    if (!FinishHeaders(r)) return -1;
    r->m_Complete = 1;
    return 0;
  }
  const char* operation = end == HttpTransferEnd::ConnectFailed ? "InternetConnect" : "InternetReadFile";
  if (code != 0) {
    Http_SetErrorText(code, operation, r);
  } else {
    SetError(r, operation, error.c_str());
  }
  return -1;
}

void WorkerLoop(Worker* w) {
  std::unique_lock<std::mutex> hold(w->lock);
  for (;;) {
    w->wake.wait(hold, [w] { return w->next != nullptr || w->stop; });
    if (w->next == nullptr) break;  // stopping with nothing to run
    HttpRequest* r = w->next;
    const HttpWorkerRoutine routine = w->routine;
    w->next = nullptr;
    hold.unlock();
    r->worker = w;
    routine(r);
    // After this store the main thread may hand over the next request or delete this one.
    r->finished.store(true, std::memory_order_release);
    hold.lock();
  }
}

Worker* TakeWorker() {
  if (!g_idle.empty()) {
    Worker* w = g_idle.back();
    g_idle.pop_back();
    return w;
  }
  auto* w = new Worker();
  try {
    if (g_failThreadStarts > 0) {
      --g_failThreadStarts;
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    w->thread = std::thread(WorkerLoop, w);
  } catch (const std::system_error&) {
    delete w;
    return nullptr;
  }
  return w;
}

void StopWorker(Worker* w) {
  {
    std::lock_guard<std::mutex> hold(w->lock);
    w->stop = true;
  }
  w->wake.notify_one();
  if (w->thread.joinable()) w->thread.join();
  delete w;
}

HttpRequest* MakeRequest(const char* url, AsyncProcessCallback process,
                         AsyncCleanupCallback cleanup, void* userData, int32_t timeout) {
  auto* r = new HttpRequest(url, process, cleanup, userData);
  r->connectTimeout = timeout;
  return r;
}

void Launch(HttpRequest* r, HttpWorkerRoutine routine, AsyncRequestState waiting) {
  if (!Http_StartRequestThread(r, routine)) r->m_State = waiting;
}

HttpWorkerRoutine RoutineFor(int32_t waitingState) {
  switch (waitingState) {
    case ASYNC_WAITING_FORM_POST: return Http_PostThread;
    case ASYNC_WAITING_CUSTOM: return Http_RequestThread;
    default: return Http_GetThread;
  }
}

}  // namespace

namespace {

HttpRequest::HttpRequest(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                         void* userData)
    : HTTP_REQ_CONTEXT(url, 0, process, cleanup, userData, false) {
  // Every request starts with a buffer of the first size; one left by a finished request is
  // taken when there is one.
  MutexHold hold(Async_HttpMutex());
  uint8_t* data = nullptr;
  if (!g_spareBuffers.empty()) {
    data = g_spareBuffers.back();
    g_spareBuffers.pop_back();
  } else {
    data = static_cast<uint8_t*>(std::malloc(kHttpInitialBuffer));
  }
  if (data != nullptr) {
    m_pData = data;
    m_Capacity = kHttpInitialBuffer;
  }
}

HttpRequest::~HttpRequest() {
  MutexHold hold(Async_HttpMutex());
  if (m_pData != nullptr && m_Capacity == kHttpInitialBuffer && g_spareBuffers.size() < kMaxSpareBuffers) {
    g_spareBuffers.push_back(m_pData);
    m_pData = nullptr;
  }
}

}  // namespace

int32_t Async_HttpConnectTimeout() { return g_connectTimeout.load(); }

void Async_HttpSetConnectTimeout(int32_t milliseconds) {
  g_connectTimeout = std::clamp(milliseconds, 1, 600000);
}

void Async_HttpMarkUsed() { g_used = true; }

int32_t Async_HttpRunningWorkers() { return g_slotCount; }

const char* Async_HttpErrorText(const HTTP_REQ_CONTEXT* record) {
  auto* r = dynamic_cast<const HttpRequest*>(record);
  return r ? r->errorText.c_str() : "";
}

void Async_HttpJoinAll() {
  while (g_slotCount > 0) {
    Http_PollThreads();
    if (g_slotCount > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Async_HttpShutdown() {
  // Transfers still running give up; every worker is joined before what they use goes away.
  g_abandon = true;
  for (int32_t i = 0; i < g_slotCount; ++i) {
    StopWorker(g_slots[i].worker);
    // Its transfer gave up: the request ends failed, as any ended worker's does.
    g_slots[i].request->worker = nullptr;
    g_slots[i].request->m_State = ASYNC_FINISHED;
    g_slots[i] = {};
  }
  g_slotCount = 0;
  for (Worker* w : g_idle) StopWorker(w);
  g_idle.clear();
  {
    MutexHold hold(Async_HttpMutex());
    for (uint8_t* b : g_spareBuffers) std::free(b);
    g_spareBuffers.clear();
  }
  HttpTransfer_GlobalCleanup();
  g_abandon = false;
}

int32_t Async_HttpParkedWorkers() { return static_cast<int32_t>(g_idle.size()); }

void Async_HttpFailNextThreadStarts(int32_t count) { g_failThreadStarts = count; }

}  // namespace bw

bool bw::Http_StartRequestThread(HTTP_REQ_CONTEXT* request, HttpWorkerRoutine routine) {
  if (bw::g_slotCount >= bw::kHttpMaxThreads) return false;
  auto* r = static_cast<bw::HttpRequest*>(request);
  bw::Worker* w = bw::TakeWorker();
  if (w == nullptr) {
    Http_LogWinINetError(ENOMEM, "Create Http Thread");
    Http_RemoveRequest(r);
    return true;
  }
  r->finished.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> hold(w->lock);
    w->next = r;
    w->routine = routine;
  }
  w->wake.notify_one();
  bw::g_slots[bw::g_slotCount++] = {w, r};
  return true;
}

int bw::Http_GetThread(HTTP_REQ_CONTEXT* request) {
  auto* r = static_cast<bw::HttpRequest*>(request);
  bw::HttpTransfer t;
  r->m_State = ASYNC_GET_SENT;
  return bw::RunTransfer(r, t, &r->worker->session);
}

int bw::Http_PostThread(HTTP_REQ_CONTEXT* request) {
  auto* r = static_cast<bw::HttpRequest*>(request);
  bw::HttpTransfer t;
  t.method = "POST";
  t.formPost = true;
  r->m_State = ASYNC_GET_SENT;
  return bw::RunTransfer(r, t, &r->worker->session);
}

int bw::Http_RequestThread(HTTP_REQ_CONTEXT* request) {
  auto* r = static_cast<bw::HttpRequest*>(request);
  bw::HttpTransfer t;
  if (r->method == "POST")
    r->m_State = ASYNC_POST_SENT;
  else if (r->method == "GET")
    r->m_State = ASYNC_GET_SENT;
  t.method = r->method.c_str();
  t.headers = &r->headers;
  t.sharedCookies = !r->noCookies;
  return bw::RunTransfer(r, t, &r->worker->session);
}

void bw::Http_LogWinINetError(int32_t code, const char* operation) {
  bw::Value_MainConsolePrintf("%s", bw::ErrorLine(code, operation).c_str());
}

void bw::Http_SetErrorText(int32_t code, const char* operation, HTTP_REQ_CONTEXT* request) {
  auto* r = static_cast<bw::HttpRequest*>(request);
  if (!r->errorText.empty()) return;  // made on the first error
  r->errorText = bw::ErrorLine(code, operation);
  if (r->errorText.size() > 511) r->errorText.resize(511);
}

void bw::LoadSave_HttpGet(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                       void* userData, int32_t connectTimeout) {
  auto* r = bw::MakeRequest(url, process, cleanup, userData, connectTimeout);
  bw::Launch(r, Http_GetThread, ASYNC_WAITING_GET);
}

void bw::LoadSave_HttpPost(const char* url, const char* body, AsyncProcessCallback process,
                        AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout) {
  auto* r = bw::MakeRequest(url, process, cleanup, userData, connectTimeout);
  if (body) r->body = body;
  bw::Launch(r, Http_PostThread, ASYNC_WAITING_FORM_POST);
}

void bw::LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                           const void* body, AsyncProcessCallback process,
                           AsyncCleanupCallback cleanup, void* userData, int32_t connectTimeout,
                           int32_t bodySize, bool noCookies) {
  auto* r = bw::MakeRequest(url, process, cleanup, userData, connectTimeout);
  r->method = method ? method : "GET";
  r->headers = headers ? headers : "";
  r->noCookies = noCookies;
  if (body) {
    const char* bytes = static_cast<const char*>(body);
    r->body.assign(bytes, bodySize < 0 ? std::strlen(bytes) : static_cast<size_t>(bodySize));
  }
  bw::Launch(r, Http_RequestThread, ASYNC_WAITING_CUSTOM);
}

void bw::Http_PollThreads() {
  for (int32_t i = 0; i < bw::g_slotCount; ++i) {
    bw::WorkerSlot& slot = bw::g_slots[i];
    if (!slot.request->finished.load(std::memory_order_acquire)) continue;
    bw::HttpRequest* r = slot.request;
    if (!r->errorText.empty() && bw::g_used) bw::Value_MainConsolePrintf("HttpError:%s\n", r->errorText.c_str());
    r->worker = nullptr;
    r->m_State = ASYNC_FINISHED;
    // The worker waits for its next request.
    bw::g_idle.push_back(slot.worker);
    slot = bw::g_slots[bw::g_slotCount - 1];
    bw::g_slots[bw::g_slotCount - 1] = {};
    --bw::g_slotCount;
    if (bw::g_slotCount < bw::kHttpMaxThreads - 1) continue;
    // The table was full: the oldest waiting request (the last in list order) starts.
    bw::HttpRequest* oldest = nullptr;
    {
      bw::MutexHold hold(bw::Async_HttpMutex());
      for (HTTP_REQ_CONTEXT* q = AsyncRequestList; q; q = q->m_pNext) {
        const int32_t state = q->m_State.load();
        if (!q->m_Active) continue;
        if (state != ASYNC_WAITING_FORM_POST && state != ASYNC_WAITING_GET && state != ASYNC_WAITING_CUSTOM)
          continue;
        if (auto* h = dynamic_cast<bw::HttpRequest*>(q)) oldest = h;
      }
    }
    if (oldest) {
      const int32_t waiting = oldest->m_State.load();
      oldest->m_State = ASYNC_CREATED;
      Http_StartRequestThread(oldest, bw::RoutineFor(waiting));
    }
  }
}

void bw::Http_RemoveRequest(HTTP_REQ_CONTEXT* record) {
  bw::MutexHold hold(bw::Async_HttpMutex());
  HTTP_REQ_CONTEXT** link = &AsyncRequestList;
  while (*link && *link != record) link = &(*link)->m_pNext;
  if (*link) *link = record->m_pNext;
  delete record;
}

void bw::HttpRequest_ParseResponseHeaders(HTTP_REQ_CONTEXT* record, const char* raw) {
  bw::ds_access::Hold hold;
  if (!bw::ds_access::MapExists(record->m_ResponseHeaders)) {
    bw::Value_MainConsolePrintf("Unable to find ResponseHeaders map\n");
    return;
  }
  const std::string text(raw ? raw : "");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const size_t sep = text.find(": ", start);
    if (sep != std::string::npos && sep < end) {
      RValue key, value;
      key.flags = value.flags = 0;
      bw::Value_RValueInitStringBytes(&key, text.data() + start, static_cast<uint32_t>(sep - start));
      bw::Value_RValueInitStringBytes(&value, text.data() + sep + 2, static_cast<uint32_t>(end - sep - 2));
      bw::ds_access::MapAdd(record->m_ResponseHeaders, &key, &value);
      RValue_Release(&key);
      RValue_Release(&value);
    }
    start = end + 2;
  }
}
