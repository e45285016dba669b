#pragma once
// The process entry of the runner: everything between main() and the exit code.

namespace bw {

// Runs the runner for this process's command line and returns the process exit code.
int RunnerMain(int argc, char** argv);

}  // namespace bw
