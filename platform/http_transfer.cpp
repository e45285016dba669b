#include "platform/http_transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace bw::http_transfer_detail {

std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];
CURLSH* g_share = nullptr;

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }
void UnlockShare(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_share = curl_share_init();
    if (g_share == nullptr) return;
    curl_share_setopt(g_share, CURLSHOPT_LOCKFUNC, LockShare);
    curl_share_setopt(g_share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
    curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  });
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

HttpTransferEnd HttpTransfer_Run(const HttpTransfer& t, HttpTransferSink& sink, std::string* error) {
  namespace d = http_transfer_detail;
  d::GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    *error = "the transfer could not be made";
    return HttpTransferEnd::Failed;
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
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) return HttpTransferEnd::Complete;
  *error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT
             ? HttpTransferEnd::ConnectFailed
             : HttpTransferEnd::Failed;
}

}  // namespace bw
