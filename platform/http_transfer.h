#pragma once
// One HTTP transfer through libcurl, run to its end on the calling thread. Only http and https
// are spoken, redirects included (followed, at most 20). Name lookups and cookies are shared by
// all transfers of the run; a transfer that sends its own Cookie header takes no part in the
// shared cookies. Open connections stay with a session's handle for its later transfers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace bw {

struct HttpTransfer {
  const char* url = nullptr;
  const char* agent = nullptr;
  // Null: GET. "POST" with formPost: a form post with the form's content type.
  const char* method = nullptr;
  bool formPost = false;
  const std::string* body = nullptr;  // null or empty: nothing is sent
  const std::string* headers = nullptr;  // "Key: value\r\n" lines
  bool sharedCookies = true;
  int32_t connectTimeoutMs = 60000;
  // When set and true, the transfer gives up (Failed) at its next progress report (about once
  // a second while it waits, more often while bytes flow).
  const std::atomic<bool>* abandon = nullptr;
};

class HttpTransferSink {
 public:
  virtual ~HttpTransferSink() = default;
  // One raw header line ("\r\n" included) of any response, redirects' too. False aborts.
  virtual bool OnHeaderLine(const char* line, size_t length) = 0;
  // Body bytes of the final response. False aborts.
  virtual bool OnBody(const char* bytes, size_t length) = 0;
};

// A transfer handle that one thread keeps for its transfers one after another, so each
// transfer does not make and free a handle of its own. Used by one thread at a time.
class HttpTransferSession {
 public:
  HttpTransferSession() = default;
  ~HttpTransferSession();
  HttpTransferSession(const HttpTransferSession&) = delete;
  HttpTransferSession& operator=(const HttpTransferSession&) = delete;
  void* handle = nullptr;
};

enum class HttpTransferEnd { Complete, ConnectFailed, Failed };

// Runs the transfer; when it does not complete, *code gets the library's error code (0 when
// the transfer could not be started) and *error the reason. A null session runs on a handle
// of its own.
HttpTransferEnd HttpTransfer_Run(const HttpTransfer& transfer, HttpTransferSink& sink, std::string* error,
                                 HttpTransferSession* session = nullptr, int* code = nullptr);
// The library's text for an error code; null for a code it does not know.
const char* HttpTransfer_CodeText(int code);
// Frees what the transfers share. Only once no transfer runs and no session is left; a later
// transfer sets it up again.
void HttpTransfer_GlobalCleanup();

}  // namespace bw
