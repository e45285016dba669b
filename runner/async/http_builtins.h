#pragma once
// The HTTP built-ins of the file group, and the result callbacks that turn a finished request
// into its async_load map (subtype 62).

#include <string>

#include "runner/async/async_request.h"
#include "runner/value/heap/rvalue.h"

#define BW_HTTP_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_HTTP_BUILTIN(http_post_string);
BW_HTTP_BUILTIN(http_get);
BW_HTTP_BUILTIN(http_get_file);
BW_HTTP_BUILTIN(http_request);
BW_HTTP_BUILTIN(http_get_request_crossorigin);
BW_HTTP_BUILTIN(http_set_request_crossorigin);
BW_HTTP_BUILTIN(http_get_connect_timeout);
BW_HTTP_BUILTIN(http_set_connect_timeout);

namespace bw {
// Result callbacks: the received bytes as text, written to the file named by the user data (a
// std::malloc'd text, freed here), or written into the buffer named by the user data.
int32_t Async_HttpTextResult(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
int32_t Async_HttpFileResult(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
int32_t Async_HttpBufferResult(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

// The header text of a ds_map of headers: "Key: value\r\n" per entry. The first "Content-Length"
// (any case) lowers *contentLength to its number; a key written exactly "Content-Length" is
// sent with *contentLength; a "Cookie" key (any case) sets *hasCookie.
std::string HttpHeaderText_FromMap(int32_t map, int32_t* contentLength, bool* hasCookie);
// While a live wallpaper runs, the HTTP built-ins report an error.
void Async_HttpSetLiveWallpaper(bool on);
}  // namespace bw
