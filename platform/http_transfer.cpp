#include "platform/http_transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace bw::http_transfer_detail {

std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];
CURLSH* g_share = nullptr;

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }
void UnlockShare(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

std::mutex g_initLock;
bool g_initialised = false;

void GlobalInit() {
  std::lock_guard<std::mutex> hold(g_initLock);
  if (g_initialised) return;
  g_initialised = true;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  g_share = curl_share_init();
  if (g_share == nullptr) return;
  curl_share_setopt(g_share, CURLSHOPT_LOCKFUNC, LockShare);
  curl_share_setopt(g_share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
  // Connections stay with the handle that made them: each worker keeps its handle, and so its
  // open connections, from one transfer to the next. A shared connection cache made parallel
  // transfers wait for each other (a tenth of the rate of separate caches).
  curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load(std::memory_order_relaxed) ? 1 : 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  return static_cast<HttpTransferSink*>(user)->OnHeaderLine(data, n) ? n : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  return static_cast<HttpTransferSink*>(user)->OnBody(data, n) ? n : 0;
}

curl_slist* HeaderList(const std::string& text, curl_slist* list) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) list = curl_slist_append(list, text.substr(start, end - start).c_str());
    start = end + 2;
  }
  return list;
}

}  // namespace bw::http_transfer_detail

namespace bw {

HttpTransferSession::~HttpTransferSession() {
  if (handle != nullptr) curl_easy_cleanup(static_cast<CURL*>(handle));
}

HttpTransferEnd HttpTransfer_Run(const HttpTransfer& t, HttpTransferSink& sink, std::string* error,
                                 HttpTransferSession* session, int* codeOut) {
  namespace d = http_transfer_detail;
  d::GlobalInit();
  if (codeOut) *codeOut = 0;
  // A handle keeps its cookie engine once used: a transfer outside the shared cookies gets a
  // handle of its own.
  if (!t.sharedCookies) session = nullptr;
  // A session's handle is reset to its defaults between transfers; its connections stay.
  CURL* curl = session && session->handle ? static_cast<CURL*>(session->handle) : curl_easy_init();
  if (curl == nullptr) {
    *error = "the transfer could not be made";
    return HttpTransferEnd::Failed;
  }
  if (session) {
    if (session->handle) curl_easy_reset(curl);
    session->handle = curl;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, t.url);
  if (d::g_share) curl_easy_setopt(curl, CURLOPT_SHARE, d::g_share);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (t.agent) curl_easy_setopt(curl, CURLOPT_USERAGENT, t.agent);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, d::OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, d::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const bool hasBody = t.body != nullptr && !t.body->empty();
  const std::string method = t.method ? t.method : "GET";
  if (t.formPost) {
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Accept: */*");
  }
  if (t.headers) headers = d::HeaderList(*t.headers, headers);
  if (hasBody || t.formPost) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(hasBody ? t.body->size() : 0));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, hasBody ? t.body->c_str() : "");
  }
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (method == "GET" && !hasBody) curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  else if (!t.formPost) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (t.sharedCookies) curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  if (t.abandon) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, d::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(t.abandon));
  }
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  // The handle's options point at this call's texts and error buffer.
  if (session) {
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  } else {
    curl_easy_cleanup(curl);
  }
  if (code == CURLE_OK) return HttpTransferEnd::Complete;
  if (codeOut) *codeOut = static_cast<int>(code);
  *error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT
             ? HttpTransferEnd::ConnectFailed
             : HttpTransferEnd::Failed;
}

const char* HttpTransfer_CodeText(int code) {
  if (code < 0 || code >= CURL_LAST) return nullptr;
  return curl_easy_strerror(static_cast<CURLcode>(code));
}

void HttpTransfer_GlobalCleanup() {
  namespace d = http_transfer_detail;
  std::lock_guard<std::mutex> hold(d::g_initLock);
  if (!d::g_initialised) return;
  d::g_initialised = false;
  if (d::g_share) curl_share_cleanup(d::g_share);
  d::g_share = nullptr;
  curl_global_cleanup();
}

}  // namespace bw
