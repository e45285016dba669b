/*
 * Finds an asset by name through the runtime hook table and packs its type and index into a
 * reference value.
 */
#include "runner/value/heap/asset_refs.h"

#include <cstdint>

#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"

bool bw::Asset_GetRefByName(const char* name, RValue* out) {
  // Set first, so both ways of failing leave -1 in the output.
  bw::RValue_InitReal(out, -1);
  const bw::RuntimeHooks& hooks = bw::Value_RuntimeHooks();
  int32_t type = -1;
  const int32_t index = hooks.assetFindByName != nullptr ? hooks.assetFindByName(name, &type) : -1;
  if (index < 0) return false;
  bw::Value_InitRef(out, bw::kHandleAssetGroup | static_cast<uint32_t>(type), index);
  return true;
}
