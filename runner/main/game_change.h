#pragma once
// The launching side of a game change: the other game starts as a new process that inherits the
// window-state block, and this side waits until that process has shown its window.

#include <sys/types.h>

namespace bw {

// Starts `program` with the parameters (split into arguments like a command line, never through
// a shell) in `workingFolder` (empty: this process's folder). Waits until the new process counts
// its hand-over in the shared block, or until it ends. True when the hand-over happened; the new
// process id goes to *pid when given. On a failed start writes "CreateProcess() failed with error
// code: 0x%x\n" and removes the block's environment variable.
bool Main_GameChangeStart(const char* program, const char* workingFolder, const char* parameters,
                      pid_t* pid);

// The new process's side: called after its first present; counts the hand-over once.
void Main_GameChangeNoteFirstPresent();
// Before this launch ends for the new runner: audio, the graphics device, every buffer, the
// collector's pending reference drops, every data structure, a full collection and the
// collector's pending work, in that order.
void Main_GameChangeShutDown();

// Relaunches the runner with other parameters: an empty executable is this program, run in the
// current folder followed by the working-folder text ("Setting workingdir to %s\n"). When the
// new process has taken over the window, this launch ends with exit code 0 (bw::LaunchExit);
// when it cannot be started the game goes on. A null executable does nothing.
void Runner_GameChange(const char* executable, const char* parameters, const char* workingFolder);
}  // namespace bw
