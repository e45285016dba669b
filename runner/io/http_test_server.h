#pragma once
// Test support: a small HTTP server on the loopback address, run by python3 as a child process
// for the length of a test (or benchmark). It listens on a port the system picks and prints it.
//
// Paths:
//   /bytes?n=N        N bytes of 'x' with a Content-Length
//   /nolength?n=N     N bytes of 'y', no Content-Length, the connection closes at the end
//   /slow?ms=N        waits N ms, then "slow"
//   /echo             the method, the request headers (lower-case keys) and the body, one per
//                     line; two X-Dup headers and a Set-Cookie in the response
//   /status?code=N    status N, body "status"
//   /truncated        announces 10000 bytes, sends 100, closes
//   /huge             announces 5000000000 bytes, sends 100, closes
//   /malformed        a reply that is no HTTP at all
//   /to-file          a redirect to a file: address
//   /to-bytes         a redirect to /bytes?n=5
//   /red.png          a 4 x 2 PNG image, all red

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace bw::testing_io {

inline const char* kHttpTestServerScript = R"PY(
import base64, http.server, socketserver, sys, time, urllib.parse

RED_PNG = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAYAAAB/qH1jAAAAEklEQVR4nGP4z8DwHxkzoAsAAA8hD/EEN8afAAAAAElFTkSuQmCC")

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    def log_message(self, *a): pass
    def send_body(self, code, body, extra=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra: self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD": self.wfile.write(body)
    def handle_any(self):
        url = urllib.parse.urlparse(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        n = int(q.get("n", "0"))
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        if url.path == "/bytes": return self.send_body(200, b"x" * n)
        if url.path == "/nolength":
            self.send_response(200); self.send_header("Connection", "close"); self.end_headers()
            self.wfile.write(b"y" * n); self.close_connection = True; return
        if url.path == "/slow":
            time.sleep(int(q.get("ms", "100")) / 1000.0); return self.send_body(200, b"slow")
        if url.path == "/echo":
            lines = [self.command] + ["%s=%s" % (k.lower(), v) for k, v in self.headers.items()]
            out = ("\n".join(lines) + "\nbody=").encode() + body
            return self.send_body(200, out, [("X-Dup", "one"), ("X-Dup", "two"), ("Set-Cookie", "a=b")])
        if url.path == "/status": return self.send_body(int(q.get("code", "200")), b"status")
        if url.path in ("/truncated", "/huge"):
            self.send_response(200)
            self.send_header("Content-Length", "10000" if url.path == "/truncated" else "5000000000")
            self.end_headers(); self.wfile.write(b"z" * 100); self.wfile.flush()
            self.close_connection = True; return
        if url.path == "/malformed":
            self.wfile.write(b"garbage that is no reply\r\n\r\n"); self.wfile.flush()
            self.close_connection = True; return
        if url.path == "/to-file":
            return self.send_body(302, b"", [("Location", "file:///etc/hostname")])
        if url.path == "/red.png": return self.send_body(200, RED_PNG, [("Content-Type", "image/png")])
        if url.path == "/to-bytes":
            return self.send_body(302, b"", [("Location", "/bytes?n=5")])
        self.send_body(404, b"none")
    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    request_queue_size = 128

server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

class HttpTestServer {
 public:
  HttpTestServer() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char python[] = "python3";
    char dashC[] = "-c";
    std::string script = kHttpTestServerScript;
    char* argv[] = {python, dashC, script.data(), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::FILE* f = fdopen(out[0], "r");
    if (f && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
    if (f) std::fclose(f);
  }
  ~HttpTestServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace bw::testing_io
