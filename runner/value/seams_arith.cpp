#include "runner/value/seams_arith.h"

#include "runner/value/memory_manager.h"
#include "runner/value/script_array.h"
#include "runner/value/vx_object.h"

// Owner: branch `code` (scripts table). No scripts are loaded before that table exists.
int Script_FindIndex(const char* /*name*/) { return -1; }

// Owner: extension packages (platform services). The extension table is empty until packages load.
int Extension_FindFunctionId(const char* /*name*/) { return -1; }

namespace bw {

// Owner: branch `code`. A plain registered object of the holder kind owns the record until the
// holder class arrives; nothing frees either of them before then.
VxObjectBase* ArrayHolder_New(ScriptArray** record) {
  auto* holder = new VxObjectBase(0, KIND_UNSET);
  holder->objectKind = OBJECT_KIND_ARRAY_HOLDER;
  holder->RegisterWithCollector();
  *record = static_cast<ScriptArray*>(BW_ALLOC_ZERO(sizeof(ScriptArray)));
  return holder;
}

// Owner: branch `registries`.
VxObjectBase* g_globalObject = nullptr;

}  // namespace bw
