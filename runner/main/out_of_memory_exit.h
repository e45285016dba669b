#pragma once
// Memory that runs out on one of the runner's other threads (the collector, the mixer, a job
// worker) ends the run as it does on the main thread: the message "Unable to run the game: out of
// memory" and exit code 1, never an abort and a crash report.

namespace bw {

// Installs the process's terminate handler once; any other uncaught exception still goes to the
// handler that was there before.
void Main_OutOfMemoryInstallExit();

}  // namespace bw
