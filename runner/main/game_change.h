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
bool GameChange_Start(const char* program, const char* workingFolder, const char* parameters,
                      pid_t* pid);

// The new process's side: called after its first present; counts the hand-over once.
void GameChange_NoteFirstPresent();

}  // namespace bw

// Starts `executable` (empty: this program's own file) with the launch parameters in the working
// folder ("Setting workingdir to %s\n" when one is given) as the next game, which takes over the
// window; once it has shown its window this process ends with code 0. A start the system refuses
// is reported by GameChange_Start and the game goes on.
void Game_ChangeProcess(const char* executable, const char* parameters, const char* workingFolder);

