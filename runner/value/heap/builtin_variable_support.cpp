// Helpers the built-in variables share: directory texts, argument copies, the working folder.

#include <cstdio>
#include <cstring>
#include <string>

#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
GameVariableState g_gameVars;
InputVariableState g_inputVars;
}  // namespace bw
bw::InterpreterArgumentState InterpreterArguments;
bool RelativeArgumentFlag = false;

// The text is made to end in a separator: "saves" becomes "saves\", "saves/" stays as it is, and a
// null or empty folder gives "\" alone.
void bw::RValue_AssignDirectoryText(RValue* value, const char* folder) {
  std::string text = folder != nullptr ? folder : "";
  if (text.empty() || (text.back() != '/' && text.back() != '\\')) text += '\\';
  // The old kind is overwritten without a release, so the value must not hold a reference on
  // entry.
  value->kind = KIND_UNDEFINED;
  RValue_AssignString(value, text.c_str());
}

// Expects out to be a plain bitwise copy of the argument already: the kind is read from the
// argument, the pointers from out. Only the bookkeeping of the second reference happens here, a
// count for strings, a count and barrier for arrays under copy-on-write, and a barrier alone for
// objects.
void bw::RValue_CopyFromArgument(RValue* out, const RValue* argument) {
  switch (argument->Kind()) {
    case KIND_STRING:
      if (out->str != nullptr) ++out->str->refcount;
      break;
    case KIND_ARRAY:
      if (out->arr != nullptr && bw::g_arrayCopyOnWrite) {
        ++out->arr->refcount;
        // An array with stamp 0 takes the current owner stamp; a stamp already set is kept.
        if (out->arr->stamp == 0) out->arr->stamp = ArrayOwnerStamp;
        bw::GC_WriteBarrier(GCRoots_Top(), out->arr->owner);
      }
      break;
    case KIND_OBJECT:
      bw::GC_WriteBarrier(GCRoots_Top(), out->obj);
      break;
    default:
      break;
  }
}

void bw::WorkingDirectory_Init(const char* gameFilePath) {
  bw::GameVariableState& g_gameVars = bw::g_gameVars;
  // Only the first call has an effect, even if its path held no folder.
  if (g_gameVars.workingDirectoryInitialised) return;
  g_gameVars.workingDirectoryInitialised = true;
  const char* path = gameFilePath != nullptr ? gameFilePath : "";
  const char* cut = std::strrchr(path, '/');
  if (cut == nullptr) cut = std::strrchr(path, '\\');
  if (cut == nullptr) {
    g_gameVars.workingDirectory.clear();
    return;
  }
  // The added 1 keeps the separator: "games/demo/data.win" gives "games/demo/".
  g_gameVars.workingDirectory.assign(path, size_t(cut - path) + 1);
  const std::string rule(73, '#');
  bw::Value_DebugConsoleWrite((rule + "\n").c_str());
  bw::Value_DebugConsoleWrite(("####!!!!$$$$$$ pwd - " + g_gameVars.workingDirectory + "\n").c_str());
  bw::Value_DebugConsoleWrite((rule + "\n").c_str());
}

