#pragma once
// An asset by name as a reference value, for code on any floor: through the asset entries of the
// runtime's hook table, which runner/main fills from its tables at start-up.

struct RValue;

namespace bw {
// The asset named exactly `name` as a reference value (type code 0x1000000 + its asset type,
// the index); true. Not found (or no asset tables): the real -1, false.
bool Asset_GetRefByName(const char* name, RValue* out);
}  // namespace bw
