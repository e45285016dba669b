#pragma once
// A graphics driver that cannot get memory or threads while it starts (a software rasteriser
// under an address-space limit, say) may fault inside its own code instead of failing the call.
// Nothing is left to recover then, but the launch must still end as a failure to start, with its
// reason: while a guard lives, a fatal signal from any thread prints the guard's message and
// ends the process with exit code 1, leaving no crash report. Guards do not nest.

namespace bw {

class DriverFaultGuard {
 public:
  // message: what failed, e.g. "Failed to create mainwindow"; kept, not copied.
  explicit DriverFaultGuard(const char* message);
  ~DriverFaultGuard();
  DriverFaultGuard(const DriverFaultGuard&) = delete;
  DriverFaultGuard& operator=(const DriverFaultGuard&) = delete;
};

}  // namespace bw
