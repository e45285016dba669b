#pragma once
// The end of a launch that cannot go on (a game that cannot be found or bound, an uncaught script
// exception, a thread that cannot be started): thrown with the process exit code and caught by
// the launch loop, which stops the runner's threads before the process ends. Code that must end
// the run throws this rather than calling exit, so no thread is left running over globals that
// exit is destroying.

namespace bw {

class LaunchExit {
 public:
  explicit LaunchExit(int code) : code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace bw
