/*
 * Runs HTTP transfers with libcurl, whose functions are reached through a table of pointers that
 * Curl fills on first use. HttpTransfer_Run gets the table, has GlobalInit set up the process-wide
 * share, picks or makes a handle and sets its options. It then blocks in easy_perform, while
 * OnHeader and OnBody pass data to the sink and OnProgress watches the abandon flag. Transfers on
 * several threads use one share, so libcurl guards it through LockShare and UnlockShare.
 * HttpTransfer_GlobalCleanup undoes GlobalInit, but the function table stays.
 */
#include "platform/http_transfer.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <type_traits>

#include "platform/lazy_library.h"

namespace bw {
namespace {

// libcurl and what it brings in (TLS, name services, compression) are opened with the first
// transfer, not at start-up (platform/lazy_library.h).
host::LazyLibrary g_library("libcurl.so.4");

// The member types come from libcurl's own header; decltype names the functions without calling
// them, so calls are checked against the real signatures with no direct link to the library.
struct CurlCalls {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_global_cleanup) global_cleanup;
  decltype(&::curl_share_init) share_init;
  decltype(&::curl_share_setopt) share_setopt;
  decltype(&::curl_share_cleanup) share_cleanup;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library's functions, found once; null when the library or one of them is missing, with
// the loader's text in *error.
const CurlCalls* Curl(std::string* error) {
  static std::once_flag once;
  static CurlCalls calls;
  static const CurlCalls* found = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    bool complete = true;
    // After the first miss the remaining slots become null without a lookup, so failure keeps the
    // text for the first missing name: if curl_share_init is absent, curl_share_setopt is not
    // looked up.
    auto find = [&complete](auto& slot, const char* name) {
      void* address = complete ? g_library.Find(name, &failure) : nullptr;
      if (address == nullptr) complete = false;
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
    };
    find(calls.global_init, "curl_global_init");
    find(calls.global_cleanup, "curl_global_cleanup");
    find(calls.share_init, "curl_share_init");
    find(calls.share_setopt, "curl_share_setopt");
    find(calls.share_cleanup, "curl_share_cleanup");
    find(calls.easy_init, "curl_easy_init");
    find(calls.easy_cleanup, "curl_easy_cleanup");
    find(calls.easy_reset, "curl_easy_reset");
    find(calls.easy_setopt, "curl_easy_setopt");
    find(calls.easy_perform, "curl_easy_perform");
    find(calls.easy_strerror, "curl_easy_strerror");
    find(calls.slist_append, "curl_slist_append");
    find(calls.slist_free_all, "curl_slist_free_all");
    if (complete) found = &calls;
  });
  if (found == nullptr && error != nullptr) *error = failure;
  return found;
}

// One mutex for each kind of shared data, indexed by curl_lock_data, so a cookie update does not
// hold up a name lookup. The access kind is ignored, so readers exclude each other too.
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];
CURLSH* g_httpTransferShare = nullptr;

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }
void UnlockShare(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

std::mutex g_initLock;
bool g_initialised = false;

// The mutex makes threads that start their first transfers together wait until the share is set
// up; Run reads g_httpTransferShare only after this returns.
void GlobalInit(const CurlCalls& c) {
  std::lock_guard<std::mutex> hold(g_initLock);
  if (g_initialised) return;
  g_initialised = true;
  c.global_init(CURL_GLOBAL_DEFAULT);
  g_httpTransferShare = c.share_init();
  if (g_httpTransferShare == nullptr) return;
  c.share_setopt(g_httpTransferShare, CURLSHOPT_LOCKFUNC, LockShare);
  c.share_setopt(g_httpTransferShare, CURLSHOPT_UNLOCKFUNC, UnlockShare);
  // Connections stay with the handle that made them: each worker keeps its handle, and so its
  // open connections, from one transfer to the next. A shared connection cache made parallel
  // transfers wait for each other (a tenth of the rate of separate caches).
  c.share_setopt(g_httpTransferShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  c.share_setopt(g_httpTransferShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

// A non-zero answer makes libcurl abort the transfer, which Run then reports as Failed.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load(std::memory_order_relaxed) ? 1 : 0;
}

// libcurl takes any count other than the one it offered as a refusal, so answering 0 for a sink's
// false ends the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  return static_cast<HttpTransferSink*>(user)->OnHeaderLine(data, n) ? n : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  return static_cast<HttpTransferSink*>(user)->OnBody(data, n) ? n : 0;
}

// Appends each line to the list without its line end. "A: 1\r\nB: 2\r\n" gives "A: 1" (end 4, next
// start 6) and "B: 2" (end 10, next start 12, the size, so the loop stops). Empty lines are
// skipped, and a last line without "\r\n" still counts.
curl_slist* HeaderList(const CurlCalls& c, const std::string& text, curl_slist* list) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) list = c.slist_append(list, text.substr(start, end - start).c_str());
    start = end + 2;
  }
  return list;
}

}  // namespace

// A session that ran no transfer has a null handle and frees nothing.
HttpTransferSession::~HttpTransferSession() {
  // A handle was made by the opened library.
  if (handle != nullptr) Curl(nullptr)->easy_cleanup(static_cast<CURL*>(handle));
}

HttpTransferEnd HttpTransfer_Run(const HttpTransfer& t, HttpTransferSink& sink, std::string* error,
                                 HttpTransferSession* session, int* codeOut) {
  std::string libraryError;
  const CurlCalls* calls = Curl(&libraryError);
  if (calls == nullptr) {
    *error = "the HTTP library cannot be loaded (" + libraryError + ")";
    return HttpTransferEnd::Failed;
  }
  const CurlCalls& c = *calls;
  GlobalInit(c);
  if (codeOut) *codeOut = 0;
  // A handle keeps its cookie engine once used: a transfer outside the shared cookies gets a
  // handle of its own.
  if (!t.sharedCookies) session = nullptr;
  // A session's handle is reset to its defaults between transfers; its connections stay.
  CURL* curl = session && session->handle ? static_cast<CURL*>(session->handle) : c.easy_init();
  if (curl == nullptr) {
    *error = "the transfer could not be made";
    return HttpTransferEnd::Failed;
  }
  if (session) {
    if (session->handle) c.easy_reset(curl);
    session->handle = curl;
  }
  // Starts zeroed, so an empty buffer after a failure means libcurl wrote no detail and the
  // general text for the code is used instead.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  c.easy_setopt(curl, CURLOPT_URL, t.url);
  if (g_httpTransferShare) c.easy_setopt(curl, CURLOPT_SHARE, g_httpTransferShare);
  c.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (t.agent) c.easy_setopt(curl, CURLOPT_USERAGENT, t.agent);
  c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  c.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  c.easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  // The setopt call is variadic and reads a long here, so the 32-bit value has to be widened
  // explicitly.
  c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectTimeoutMs));
  c.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  c.easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
  c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  c.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const bool hasBody = t.body != nullptr && !t.body->empty();
  const std::string method = t.method ? t.method : "GET";
  if (t.formPost) {
    headers = c.slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = c.slist_append(headers, "Accept: */*");
  }
  if (t.headers) headers = HeaderList(c, *t.headers, headers);
  if (hasBody || t.formPost) {
    // The size goes in before the body, because COPYPOSTFIELDS copies as many bytes as were
    // announced; without it the copy would stop at the first zero byte. A body "a=1" announces 3.
    c.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(hasBody ? t.body->size() : 0));
    c.easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, hasBody ? t.body->c_str() : "");
  }
  if (method == "HEAD") c.easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // A plain GET takes the first branch. PUT with a body keeps the post fields set above and only
  // has its verb replaced, and a GET with a body goes the same way. A form post with a body needs
  // neither, as the post fields already make it a POST.
  if (method == "GET" && !hasBody) c.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  else if (!t.formPost) c.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (headers) c.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (t.sharedCookies) c.easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  if (t.abandon) {
    // libcurl calls the progress function only while NOPROGRESS is off.
    c.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    c.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    c.easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(t.abandon));
  }
  const CURLcode code = c.easy_perform(curl);
  // libcurl does not copy the header list, so it must live until the transfer ends. A kept handle
  // holds the old pointer until the next run's easy_reset drops it.
  c.slist_free_all(headers);
  // The handle's options point at this call's texts and error buffer.
  if (session) {
    c.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  } else {
    c.easy_cleanup(curl);
  }
  if (code == CURLE_OK) return HttpTransferEnd::Complete;
  if (codeOut) *codeOut = static_cast<int>(code);
  *error = errorBuffer[0] ? errorBuffer : c.easy_strerror(code);
  // The only time limit set above is the one for connecting, so a timeout counts as a failed
  // connection. A stop by the sink or the abandon flag falls under Failed.
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT
             ? HttpTransferEnd::ConnectFailed
             : HttpTransferEnd::Failed;
}

// May itself be the first use that opens the library; the answer is also null when that fails.
const char* HttpTransfer_CodeText(int code) {
  if (code < 0 || code >= CURL_LAST) return nullptr;
  const CurlCalls* c = Curl(nullptr);
  return c != nullptr ? c->easy_strerror(static_cast<CURLcode>(code)) : nullptr;
}

void HttpTransfer_GlobalCleanup() {
  std::lock_guard<std::mutex> hold(g_initLock);
  if (!g_initialised) return;
  g_initialised = false;
  // Initialised by a transfer, so the library is open.
  const CurlCalls& c = *Curl(nullptr);
  // The share goes before the library's global state, and the cleared flag and pointer let the
  // next GlobalInit build both again.
  if (g_httpTransferShare) c.share_cleanup(g_httpTransferShare);
  g_httpTransferShare = nullptr;
  c.global_cleanup();
}

}  // namespace bw
