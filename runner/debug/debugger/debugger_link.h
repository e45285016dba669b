#pragma once
// The runner's end of the IDE debugger link: a debug server whose clients carry the debugger's
// packets, the command dispatch, pause, resume, stepping, breakpoints, the ping announcing the
// runner and the service loops (per frame, while a script is stopped, and while a modal dialog
// blocks the main thread).

#include <cstdint>

#include "runner/debug/debugger/debugger_link_state.h"

class vxSocket;
struct VM_Frame;

namespace bw {

// Starts the debug server on the TCP port (0: any free port) and, when `idePort` is non-zero,
// pings the IDE at that address. Returns the port listened on, or -1.
int32_t Debug_StartServer(int32_t port, const char* ideAddress, uint32_t idePort);
// Stops the server and forgets the link state (breakpoints disarmed and cleared).
void Debug_StopServer();

// One whole packet from a debugger client, as the server read it (null client: it has left).
void Debug_ProcessPacket(vxSocket* client, const uint8_t* bytes, int32_t length);
// A debugger login and a debugger client's disconnect, as the server met them.
void Debug_ClientLoggedIn();
void Debug_ClientGone();

void Debug_SetConnected(bool connected);
void Debug_StopPing();
void Debug_SetPaused(bool paused);
bool Debug_IsConnected();
bool Debug_WaitRequested();
// The paused service loop; true when it returns because a step was requested.
bool Debug_WaitWhilePaused();
void Debug_StartServiceThread();
void Debug_StopServiceThread();
// A modal dialog built-in is about to wait: with `announce` the IDE hears "Show modal dialog"
// (unless the runner is quiet), then the service thread starts.
void Debug_ModalDialogOpens(bool announce);
void Debug_RearmAfterRestart();
void Debug_InitRemoteInterface();

// The source line and the source text of the frame's current instruction (-1 and null when the
// frame carries no line information).
int32_t Debug_FrameLine(const VM_Frame* frame, const char** source);
// 1 + nested script calls, summed over the frame and its callers.
int32_t Debug_FrameDepth(const VM_Frame* frame);

// The script name, line and source line of the frame's current position; false when the frame
// has no debug information.
bool Debug_InfoLookupPosition(const VM_Frame* frame, const char** script, int32_t* line,
                              const char** sourceLine);
// The name of the routine the frame runs, or null.
const char* Debug_CodeFrameRoutineName(const VM_Frame* frame);
// Console text for the IDE: copied into the output capture while capture is on.
void Debug_SendConsoleText(const char* text);
// Hands the error text to the IDE as the pending error and waits in the paused loop until the
// IDE resumes the game.
void Debug_BreakOnError(const char* text);


// Serves the debugger connection once (per frame, and from long-running scripts).
void Debug_NetworkPoll();
}  // namespace bw
