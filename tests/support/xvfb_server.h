#pragma once
// A virtual X server (Xvfb) of the test's own, on the first free display number of a range, with
// one screen of a given size: the real-window tests run the game in it. The server is ready when
// it writes its display number to the pipe it is given (-displayfd), so no test guesses at
// start-up times; it is stopped (and, if it does not stop, killed) when the object goes.

#include <string>
#include <sys/types.h>

namespace bw::test {

// The Xvfb program's path found in PATH, or the empty text when it is not installed.
std::string FindXvfb();

class XvfbServer {
 public:
  // Tries displays `firstDisplay` to `firstDisplay + tries - 1` in turn until one starts; each
  // start is waited for at most `readySeconds`.
  XvfbServer(int width, int height, int firstDisplay, int tries = 10, int readySeconds = 20);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // ":N", for DISPLAY.
  std::string Display() const { return ":" + std::to_string(display_); }
  // Why no server runs (the last attempt's words), when none does.
  const std::string& Error() const { return error_; }

 private:
  bool Start(const std::string& program, int display, int width, int height, int readySeconds);
  void Stop();
  pid_t pid_ = -1;
  int display_ = -1;
  std::string error_;
};

}  // namespace bw::test
