#pragma once
// Stand-ins for what the value runtime's variable tables reach in code that is not in the tree
// yet. Each section names its owner; delete the section when the owner's definition arrives.

#include <cstdint>

class CInstance;
class VxObjectBase;

// ---------------------------------------------------------------------------------------------
// branch code: the running code

namespace bw {
// Self of the code running now (null outside code), and that code's static struct.
CInstance* CurrentCodeSelf();
VxObjectBase* CurrentCodeStatics();
extern CInstance* g_seamRunningSelf;
extern VxObjectBase* g_seamRunningStatics;
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 5: message box

void ShowMessageBox(const char* text);
namespace bw {
extern int32_t g_messageBoxCount;
extern char g_lastMessageBox[256];
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 2: the debug console

void DebugConsole_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
