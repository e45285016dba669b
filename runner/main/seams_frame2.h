#pragma once
// Stand-ins for what the start-up, shutdown and error report need of subsystems not built yet.
// Each entry names its owner; the owner's work replaces the entry with its real routine.

#include <cstdint>

struct VM_Frame;

namespace bw {

// --- owner: drawing (shader compiler): the shader being compiled, for the error context of
// event type -1. The compiler sets them around each compilation. ---
struct ShaderCompileContext {
  bool active = false;    // a compilation is running
  const char* name = "";
  bool fragment = false;  // else a vertex shader
};
ShaderCompileContext& Shader_CompileContext();

// --- owner: debugging (debug information): the script name, line and source line of the
// frame's current position; false when the frame has no debug information. ---
bool DebugInfo_LookupPosition(const VM_Frame* frame, const char** script, int32_t* line,
                              const char** sourceLine);
// --- owner: debugging (interpreter): the name of the routine the frame runs, or null. ---
const char* CodeFrame_RoutineName(const VM_Frame* frame);

}  // namespace bw
