#pragma once
// One HTTP transfer through libcurl, run to its end on the calling thread. Only http and https
// are spoken, redirects included (followed, at most 20). Connections, name lookups and cookies
// are shared by all transfers of the run; a transfer that sends its own Cookie header takes no
// part in the shared cookies.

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
};

class HttpTransferSink {
 public:
  virtual ~HttpTransferSink() = default;
  // One raw header line ("\r\n" included) of any response, redirects' too. False aborts.
  virtual bool OnHeaderLine(const char* line, size_t length) = 0;
  // Body bytes of the final response. False aborts.
  virtual bool OnBody(const char* bytes, size_t length) = 0;
};

enum class HttpTransferEnd { Complete, ConnectFailed, Failed };

// Runs the transfer; *error gets the reason when it does not complete.
HttpTransferEnd HttpTransfer_Run(const HttpTransfer& transfer, HttpTransferSink& sink, std::string* error);

}  // namespace bw
