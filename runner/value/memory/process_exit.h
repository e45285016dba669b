#pragma once
// Ending the launch with an exit code.

namespace bw {

// Ends the launch with the exit code: throws LaunchExit, which the launch loop catches; it stops
// the runner's threads and returns the code.
[[noreturn]] void Value_ProcessExit(int code);

}  // namespace bw
