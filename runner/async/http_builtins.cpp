/*
 * Starts HTTP requests for scripts and later turns each finished one into a result map. A built-in
 * that launches a request checks the URL, notes the next request id, hands the work to a
 * LoadSave_Http function with one of the three result callbacks, and returns the id, or -1 for a
 * refused URL. The callback later reads the record's received bytes and builds the map through
 * ResultMap. User data carries what a callback needs between the two moments: a heap-allocated
 * file name or a buffer index, each with a claim that the callback must release.
 */
#include "runner/async/http_builtins.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/ds/ds_access.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/async/http_requests.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

constexpr int32_t kHttpSubtype = 62;
std::atomic<bool> g_liveWallpaper{false};

bool IsWebAddress(const char* url) {
  return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// Reports the error of a built-in used in a live wallpaper (the report throws when it can).
void CheckWallpaper(const char* name) {
  // Without this mark Http_PollThreads drops the error text of failed requests instead of printing
  // it, so it comes before the wallpaper check.
  Async_HttpMarkUsed();
  if (g_liveWallpaper) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", name);
}

void SetId(RValue& result, int32_t id) { RValue_InitReal(&result, double(id)); }

// The map every result starts from: "id", "url", "http_status", "response_headers", "status".
int32_t ResultMap(HTTP_REQ_CONTEXT* r, const RValue& resultValue, bool ok) {
  // Each entry is a name, a number and a text; a null text selects the number. A null URL becomes
  // empty text so that "url" isn't stored as the number 0.
  const int32_t map = bw::ds_access::MapFromTriples(
      4, "id", double(r->m_Id), nullptr, "url", 0.0, r->m_pName ? r->m_pName : "", "http_status",
      double(r->m_HttpStatus), nullptr, "status", ok ? 0.0 : -1.0, nullptr);
  RValue key;
  key.flags = 0;
  RValue_InitString(&key, "result");
  // resultValue stays the caller's: the callbacks release their text once this function has
  // returned.
  bw::ds_access::MapAdd(map, &key, &resultValue);
  RValue_Release(&key);
  // The headers map stays the record's: it goes with the record after the event.
  RValue_InitString(&key, "response_headers");
  RValue headers;
  headers.flags = 0;
  RValue_InitReal(&headers, double(r->m_ResponseHeaders));
  bw::ds_access::MapAdd(map, &key, &headers);
  RValue_Release(&key);
  return map;
}

// Success needs the full byte count and a clean fclose, since buffered data may fail to reach the
// disk only at the close. With size 0 nothing is written, yet the file is still created or
// truncated and *ok becomes true.
void WriteFileOf(const char* name, const uint8_t* bytes, int32_t size, bool* ok) {
  const std::string path = Io_ResolveSavePath(name);
  *ok = false;
  if (path.empty()) return;
  File_CreateParentDirectory(path.c_str());
  std::FILE* f = File_OpenUTF8(path.c_str(), "wb");
  if (f == nullptr) return;
  const size_t n = size > 0 ? std::fwrite(bytes, 1, static_cast<size_t>(size), f) : 0;
  *ok = std::fclose(f) == 0 && n == static_cast<size_t>(std::max(size, 0));
}

}  // namespace
}  // namespace bw

// A transfer that broke off still delivers the text received so far, but with status -1, because
// m_Complete is set only when the transfer ended whole.
int32_t bw::Async_HttpTextResult(HTTP_REQ_CONTEXT* r, void*, int32_t* asyncLoad) {
  RValue text;
  text.flags = 0;
  // The text ends at the first NUL, as a terminated copy of the bytes would.
  const int32_t received = std::max(r->m_Received, 0);
  // For the five bytes 'a' 'b' 0 'c' 'd' the length is 2. The guard keeps memchr away from a
  // record that received nothing.
  const void* nul = received > 0 ? std::memchr(r->m_pData, 0, static_cast<size_t>(received)) : nullptr;
  const int32_t length = nul ? int32_t(static_cast<const uint8_t*>(nul) - r->m_pData) : received;
  Value_RValueInitStringBytes(&text, reinterpret_cast<const char*>(r->m_pData), static_cast<uint32_t>(length));
  *asyncLoad = bw::ResultMap(r, text, r->m_Complete != 0);
  RValue_Release(&text);
  return bw::kHttpSubtype;
}

int32_t bw::Async_HttpFileResult(HTTP_REQ_CONTEXT* r, void* userData, int32_t* asyncLoad) {
  char* name = static_cast<char*>(userData);
  bool ok = false;
  bw::WriteFileOf(name ? name : "", r->m_pData, std::max(r->m_Received, 0), &ok);
  RValue text;
  text.flags = 0;
  // The script gets the resolved path, not the name it passed; it is resolved from the same name
  // WriteFileOf used.
  RValue_InitString(&text, Io_ResolveSavePath(name ? name : "").c_str());
  *asyncLoad = bw::ResultMap(r, text, ok);
  RValue_Release(&text);
  // The name was strdup'd by http_get_file and ends here; clearing the record's pointer keeps it
  // from referring to freed memory.
  std::free(name);
  r->m_pUserData = nullptr;
  return bw::kHttpSubtype;
}

int32_t bw::Async_HttpBufferResult(HTTP_REQ_CONTEXT* r, void* userData, int32_t* asyncLoad) {
  // User data is the buffer index itself, cast to a pointer, so it must never be dereferenced or
  // freed. The buffer is looked up again here, and if there is none the result is position 0.
  const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
  int32_t position = 0;
  if (IBuffer* b = Buffer_Get(index)) {
    const int32_t moved = b->WriteBlock(r->m_pData, 1, std::max(r->m_Received, 0));
    if (moved <= 0) b->m_Position = 0;
    position = b->m_Position;
    // Gives back the count http_request raised when it launched the request.
    if (--b->m_UserCount < 0) Console_DebugPrintf("Decrementing buffer ref count to less than zero\n");
  }
  RValue value;
  value.flags = 0;
  bw::RValue_InitReal(&value, double(position));
  *asyncLoad = bw::ResultMap(r, value, r->m_Complete != 0);
  RValue key;
  key.flags = 0;
  // Both entries carry the number of bytes received, not the length the server announced.
  for (const char* name : {"contentLength", "sizeDownloaded"}) {
    RValue_InitString(&key, name);
    bw::RValue_InitReal(&value, double(r->m_Received));
    bw::ds_access::MapAdd(*asyncLoad, &key, &value);
    RValue_Release(&key);
  }
  return bw::kHttpSubtype;
}

namespace bw {

void Async_HttpSetLiveWallpaper(bool on) { g_liveWallpaper = on; }

// Walks the map twice: the first pass settles the length and the cookie flag, the second writes
// the text. One pass wouldn't do, as a Content-Length line could be written before a later key
// lowers the number. A missing map gives empty text and leaves *contentLength alone.
std::string HttpHeaderText_FromMap(int32_t map, int32_t* contentLength, bool* hasCookie) {
  *hasCookie = false;
  if (!bw::ds_access::MapExists(map)) return {};
  struct Walk {
    int32_t* contentLength;
    bool* hasCookie;
    std::string text;
    bool second = false;
  } walk{contentLength, hasCookie, {}, false};
  // The lambda captures nothing, so all its state, including which pass is running, travels
  // through the Walk pointer.
  auto visit = [](void* user, const RValue* key, const RValue* value) {
    auto* w = static_cast<Walk*>(user);
    const char* keyText = bw::Value_StringText(key);
    if (!w->second) {
      if (keyText && strcasecmp(keyText, "Content-Length") == 0) {
        const int32_t n = static_cast<int32_t>(std::strtol(bw::Value_Text(*value).c_str(), nullptr, 10));
        // A negative length means none is known yet, so any number is taken; otherwise the smaller
        // wins. Starting from 100, a header of 40 gives 40 and a header of 500 leaves 100.
        if (*w->contentLength < 0 || *w->contentLength > n) *w->contentLength = n;
      }
      if (keyText && strcasecmp(keyText, "Cookie") == 0) *w->hasCookie = true;
      return;
    }
    w->text += bw::Value_Text(*key);
    w->text += ": ";
    if (keyText && std::strcmp(keyText, "Content-Length") == 0)
      w->text += std::to_string(*w->contentLength);
    else
      w->text += bw::Value_Text(*value);
    w->text += "\r\n";
  };
  bw::ds_access::Hold hold;
  bw::ds_access::MapForEach(map, visit, &walk);
  walk.second = true;
  bw::ds_access::MapForEach(map, visit, &walk);
  return walk.text;
}

}  // namespace bw

void http_get(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("http_get");
  const char* url = bw::Arg_GetString(args, 0);
  if (!bw::IsWebAddress(url)) return bw::SetId(result, -1);
  // The launch returns nothing, so the id has to be taken just before it.
  const int32_t id = bw::Async_NextRequestId();
  bw::LoadSave_HttpGet(url, bw::Async_HttpTextResult, nullptr, nullptr, bw::Async_HttpConnectTimeout());
  bw::SetId(result, id);
}

void http_get_file(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("http_get_file");
  const char* url = bw::Arg_GetString(args, 0);
  const char* file = bw::Arg_GetString(args, 1);
  if (!bw::IsWebAddress(url)) return bw::SetId(result, -1);
  const std::string resolved = bw::Io_ResolveSavePath(file ? file : "");
  if (!resolved.empty()) bw::File_CreateParentDirectory(resolved.c_str());
  const int32_t id = bw::Async_NextRequestId();
  // The callback runs after this call has ended, so it gets its own copy of the name, which
  // Async_HttpFileResult frees.
  bw::LoadSave_HttpGet(url, bw::Async_HttpFileResult, nullptr, strdup(file ? file : ""), bw::Async_HttpConnectTimeout());
  bw::SetId(result, id);
}

void http_post_string(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("http_post_string");
  const char* url = bw::Arg_GetString(args, 0);
  const char* body = bw::Arg_GetString(args, 1);
  if (!bw::IsWebAddress(url)) return bw::SetId(result, -1);
  const int32_t id = bw::Async_NextRequestId();
  bw::LoadSave_HttpPost(url, body, bw::Async_HttpTextResult, nullptr, nullptr, bw::Async_HttpConnectTimeout());
  bw::SetId(result, id);
}

// Argument 3 picks the form of the request: non-empty text is the body, a filled buffer is sent as
// the body, an empty buffer receives the response, and anything else sends no body.
void http_request(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("http_request");
  const char* url = bw::Arg_GetString(args, 0);
  const char* method = bw::Arg_GetString(args, 1);
  int32_t contentLength = -1;
  const char* bodyText = nullptr;
  IBuffer* buffer = nullptr;
  int32_t bufferIndex = -1;
  if (bw::Value_StringText(&args[3]) != nullptr && bw::Value_StringText(&args[3])[0] != '\0') {
    bodyText = bw::Value_StringText(&args[3]);
  } else if (bw::Value_StringText(&args[3]) == nullptr) {
    bufferIndex = bw::RValue_ToInt32(&args[3]);
    buffer = bw::Buffer_Get(bufferIndex);
    if (buffer && buffer->m_UsedSize != 0) contentLength = buffer->m_UsedSize;
  }
  // Passed on as the request's noCookies flag: a Cookie header from the script switches the shared
  // cookies off.
  bool hasCookie = false;
  // Must run before the body size is worked out, because a header may lower contentLength.
  const std::string headers =
      bw::HttpHeaderText_FromMap(bw::RValue_ToInt32(&args[2]), &contentLength, &hasCookie);
  if (!bw::IsWebAddress(url)) return bw::SetId(result, -1);
  const int32_t id = bw::Async_NextRequestId();
  const int32_t timeout = bw::Async_HttpConnectTimeout();
  if (bodyText) {
    // Size -1 makes LoadSave_HttpRequest measure the text up to its terminator.
    bw::LoadSave_HttpRequest(url, method, headers.c_str(), bodyText, bw::Async_HttpTextResult, nullptr, nullptr,
                          timeout, -1, hasCookie);
  } else if (buffer && buffer->m_UsedSize != 0) {
    // Never more than the buffer holds, whatever a header claimed.
    const int32_t size = std::clamp(contentLength, 0, buffer->m_UsedSize);
    // The bytes are copied into the request during this call, so the buffer needs no raised user
    // count here.
    bw::LoadSave_HttpRequest(url, method, headers.c_str(), buffer->m_pData, bw::Async_HttpTextResult, nullptr,
                          nullptr, timeout, size, hasCookie);
  } else if (buffer) {
    // The response is written into this buffer later, so its user count stays raised until
    // Async_HttpBufferResult lowers it.
    ++buffer->m_UserCount;
    bw::LoadSave_HttpRequest(url, method, headers.c_str(), nullptr, bw::Async_HttpBufferResult, nullptr,
                          reinterpret_cast<void*>(static_cast<intptr_t>(bufferIndex)), timeout, 0,
                          hasCookie);
  } else {
    bw::LoadSave_HttpRequest(url, method, headers.c_str(), nullptr, bw::Async_HttpTextResult, nullptr, nullptr,
                          timeout, 0, hasCookie);
  }
  bw::SetId(result, id);
}

void http_get_request_crossorigin(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::CheckWallpaper("http_get_request_crossorigin");
  bw::RValue_InitString(&result, "");
}

// Ignores its argument and stores nothing, so the getter's answer doesn't depend on it.
void http_set_request_crossorigin(RValue&, CInstance*, CInstance*, int, RValue*) {
  bw::CheckWallpaper("http_set_request_crossorigin");
}

void http_get_connect_timeout(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::CheckWallpaper("http_get_connect_timeout");
  bw::Value_InitInt32(&result, bw::Async_HttpConnectTimeout());
}

void http_set_connect_timeout(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("http_set_connect_timeout");
  // The value is clamped to 1..600000 ms, so 0 becomes 1. Requests already made keep the timeout
  // they were given.
  bw::Async_HttpSetConnectTimeout(bw::RValue_ToInt32(&args[0]));
}
