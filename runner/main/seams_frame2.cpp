// Stand-ins (see seams_frame2.h).
#include "runner/main/seams_frame2.h"

namespace bw {

// owner: drawing
ShaderCompileContext& Shader_CompileContext() {
  static ShaderCompileContext context;
  return context;
}

// owner: debugging. No interpreter frame carries debug information until the debugger lands.
bool DebugInfo_LookupPosition(const VM_Frame*, const char**, int32_t*, const char**) {
  return false;
}
const char* CodeFrame_RoutineName(const VM_Frame*) { return nullptr; }

}  // namespace bw
