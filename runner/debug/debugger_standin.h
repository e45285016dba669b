#pragma once
// Stand-in until runner/debug builds the debugger link and the debug information: no frame
// carries debug information, no IDE is ever connected, and messages for it are only queued.

#include <cstdint>
#include <string>
#include <vector>

struct VM_Frame;

namespace bw {
// The script name, line and source line of the frame's current position; false when the frame
// has no debug information.
bool DebugInfo_LookupPosition(const VM_Frame* frame, const char** script, int32_t* line,
                              const char** sourceLine);
// The name of the routine the frame runs, or null.
const char* CodeFrame_RoutineName(const VM_Frame* frame);
// Whether the IDE debugger is connected; console text sent to it.
bool Debug_IsConnected();
void Debug_SendConsoleText(const char* text);
// Hands the error text to the IDE as the pending error (break reason -1) and waits in the break
// loop until the IDE resumes the game.
void Debug_BreakOnError(const char* text);
// Messages queued for the IDE debugger (category 2: game flow).
void Debug_QueueMessage(int32_t category, const char* text);
const std::vector<std::string>& Debug_QueuedMessages();  // test support
void Debug_ClearQueuedMessages();
}  // namespace bw

// Serves the debugger connection once; nothing to serve without a link.
void Debug_NetworkPoll();
