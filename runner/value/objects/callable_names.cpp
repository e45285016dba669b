// Function_Find (function_registry.h): a callable name's id across the three tables that give
// ids, the scripts' above the built-ins' table, which knows nothing of them.
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/scripts.h"

bool bw::Function_Find(const char* name, int* id) {
  *id = -1;
  if (name == nullptr || name[0] == '\0') return false;

  // A script hides a built-in of the same name; an extension function hides a built-in only.
  const int script = Script_FindIndex(name);
  if (script >= 0) {
    *id = FUNCTION_ID_SCRIPT_BASE + script;
    return true;
  }
  const int32_t extension = bw::Value_FindExtensionFunction(name);
  if (extension >= 0) {
    *id = FUNCTION_ID_EXTENSION_BASE + extension;
    return true;
  }
  const int builtin = bw::Value_FindBuiltin(name);
  *id = builtin;
  return builtin >= 0;
}
