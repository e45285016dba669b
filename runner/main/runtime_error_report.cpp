// The runtime error path: the context line of the running event, the report text with the
// script position, then either the thrown error struct or the error form.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/main/event_names.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/base/error_report.h"
#include "runner/room/rooms.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/graphics/shaders.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/exception_struct.h"
#include "runner/value/memory/main_thread.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_error_values.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/instance/object_types.h"
#include "runner/value/memory/stack_trace.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/base/room.h"

namespace bw {
namespace {

constexpr size_t kContextLimit = 32768;  // 32,767 characters and the terminator

// The number formed by the name's trailing digits, 0 when it ends in none.
int32_t TrailingNumber(const char* name) {
  const size_t length = std::strlen(name);
  size_t start = length;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  int64_t n = 0;
  for (size_t i = start; i < length && n < 0x7fffffff; ++i) n = n * 10 + (name[i] - '0');
  return static_cast<int32_t>(n > 0x7fffffff ? 0x7fffffff : n);
}

const char* RuntimeErrorReportObjectName(int32_t index) {
  const ObjectAsset* object = ObjectTable_Find(index);
  return object != nullptr && object->name != nullptr ? object->name : "<undefined>";
}

}  // namespace

std::string Main_RuntimeErrorContextLine(const char* message, int32_t actionNumber) {
  if (message == nullptr) message = "";
  std::vector<char> text(kContextLimit);
  const GameVariableState& g = g_gameVars;
  // -1 is also the resting event type outside any event: only a running shader compilation
  // makes it the shader context.
  const bool shaderContext = g.eventType == -1 && Graphics_ShaderCompileContext().active;
  switch (g.eventType == -1 && !shaderContext ? INT32_MIN : g.eventType) {
    case -2: {
      const char* room = Room_GetName(g_currentRoomIndex);
      std::snprintf(text.data(), text.size(), "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n",
                    "", room != nullptr ? room : "<undefined>", message);
      break;
    }
    case -1: {
      const ShaderCompileContext& shader = Graphics_ShaderCompileContext();
      std::snprintf(text.data(), text.size(), "%s%s\n\n\n%s\n",
                    shader.fragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                    : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                    shader.name != nullptr ? shader.name : "", message);
      break;
    }
    case 100000: {
      const char* timeline = Timeline_GetName(g.eventObject);
      std::snprintf(text.data(), text.size(),
                    "%sERROR in action number %d\nat time step%d of time line %s:\n%s", "",
                    actionNumber, g.eventNumber, timeline != nullptr ? timeline : "<undefined>",
                    message);
      break;
    }
    default:
      std::snprintf(text.data(), text.size(), "%sERROR in action number %d\nof %s for object %s:\n%s",
                    "", actionNumber, Event_GetDisplayName(g.eventType, g.eventNumber),
                    RuntimeErrorReportObjectName(g.eventObject), message);
      break;
  }
  return text.data();
}

}  // namespace bw

void bw::Main_RaiseRuntimeError(const char* message, bool fatal, bool noThrow) {
  if (message == nullptr) message = "";
  // An error inside a debugger evaluation is no error of the game: it only marks the evaluation
  // failed and ends it, with no report, no error value and no dialog.
  if (bw::g_vmErrorsSuppressed && bw::Value_RunnerIsMainThread()) {
    bw::g_vmErrorHappened = true;
    if (noThrow) return;
    throw bw::VMSuppressedError{};
  }
  // An error raised while the report of another is being built (memory ran out while making
  // it) cannot be reported the same way: the report would raise it again, without end.
  static thread_local int reporting = 0;
  if (reporting > 0) {
    bw::Value_ErrorConsoleWrite(message);
    if (fatal) std::_Exit(1);
    return;
  }
  struct Reporting {
    Reporting() { ++reporting; }
    ~Reporting() { --reporting; }
  } busy;
  int32_t actionNumber = bw::g_gameVars.eventAction + 1;
  const char* script = nullptr;
  int32_t line = 0;
  const char* sourceLine = nullptr;

  const VM_Frame* frame = VM_CurrentFrame;
  const bool debugInfo =
      frame != nullptr && bw::Debug_InfoLookupPosition(frame, &script, &line, &sourceLine);
  if (debugInfo && script != nullptr && std::strncmp(script, "bws_Object", 10) == 0) {
    actionNumber = bw::TrailingNumber(script);
  }

  std::vector<std::string> stack;
  if (const StackTraceEntry* head = bw::Value_StackTraceHead(); head != nullptr) {
    script = head->name;
    for (const StackTraceEntry* e = head; e != nullptr; e = e->prev) {
      const char* name = e->name != nullptr ? e->name : "";
      if (e->line < 0) {
        stack.emplace_back(name);
      } else {
        stack.push_back(std::string(name) + " (line " + std::to_string(e->line) + ")");
      }
    }
  }

  const std::string context = bw::Main_RuntimeErrorContextLine(message, actionNumber);
  TErrStreamConsole report;
  report.Output("%s\n", context.c_str());
  const char* routine = frame != nullptr ? bw::Debug_CodeFrameRoutineName(frame) : nullptr;
  if (frame != nullptr) {
    if (debugInfo) {
      report.Output(" at %s (line %d) - %s\n", script != nullptr ? script : (routine ? routine : ""),
                    line, sourceLine != nullptr ? sourceLine : "");
    } else {
      report.Output("at %s\n", routine != nullptr ? routine : "");
    }
  }
  const char* reportText = report.text != nullptr ? report.text : "";

  if (!noThrow && VariableNameMap != nullptr) {
    // The stack's lines as texts of the memory manager, which the error value takes over.
    std::vector<char*> lines;
    lines.reserve(stack.size());
    for (const std::string& s : stack) {
      auto* text = static_cast<char*>(MemoryManager::Alloc(s.size() + 1, __FILE__, __LINE__, false));
      std::memcpy(text, s.c_str(), s.size() + 1);
      lines.push_back(text);
    }
    const char* scriptName = script != nullptr ? script : (routine != nullptr ? routine : "unknown");
    RValue thrown;
    thrown.flags = 0;
    thrown.kind = KIND_UNDEFINED;
    bw::Exception_MakeErrorValue(&thrown, message, reportText, scriptName, line, lines.data(),
                             static_cast<int32_t>(lines.size()));
    VxBWSException exception(thrown);
    bw::RValue_Release(&thrown);
    throw exception;
  }
  bw::Error_Show(reportText, fatal);
}
