#include "runner/value/heap/running_code.h"

namespace bw {

CInstance* g_runningCodeSelf = nullptr;
VxObjectBase* g_runningCodeStatics = nullptr;

}  // namespace bw
