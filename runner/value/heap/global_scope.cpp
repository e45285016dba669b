/*
 * Keeps one flag byte per global variable and answers 0 for an id outside the table, which covers
 * every id once the table is freed or when its allocation failed.
 */
#include "runner/value/heap/global_scope.h"

#include "runner/value/memory/memory_manager.h"

GlobalVariableFlagArray GlobalVariableFlags{nullptr, 0};

namespace bw {
VxObjectBase* g_globalObject = nullptr;
}  // namespace bw

void bw::Variable_Global_Init() {
  MemoryManager::Free(GlobalVariableFlags.bytes);
  GlobalVariableFlags.bytes = static_cast<uint8_t*>(BW_ALLOC_ZERO(bw::kGlobalFlagCount));
  GlobalVariableFlags.length = GlobalVariableFlags.bytes != nullptr ? bw::kGlobalFlagCount : 0;
}

void bw::Value_GlobalVariableFlagsFree() {
  MemoryManager::Free(GlobalVariableFlags.bytes);
  GlobalVariableFlags.bytes = nullptr;
  GlobalVariableFlags.length = 0;
}

uint8_t bw::GlobalVariable_GetFlag(int32_t id) {
  // Widened first, since subtracting from a very negative id would overflow 32 bits; id 100003
  // gives index 3.
  const int64_t i = int64_t(id) - 100000;
  if (i < 0 || i >= GlobalVariableFlags.length) return 0;
  return GlobalVariableFlags.bytes[i];
}
