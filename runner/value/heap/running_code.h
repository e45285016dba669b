#pragma once
// The code running now, as whoever runs it (the interpreter) records it: its self, null outside
// code, and its static struct, where a variable read that misses an object without a prototype
// looks next. Plain records here because variable access reads them on every such miss.

class CInstance;
class VxObjectBase;

namespace bw {

extern CInstance* g_runningCodeSelf;
extern VxObjectBase* g_runningCodeStatics;

inline CInstance* Value_CurrentCodeSelf() { return g_runningCodeSelf; }
inline VxObjectBase* Value_CurrentCodeStatics() { return g_runningCodeStatics; }

}  // namespace bw
