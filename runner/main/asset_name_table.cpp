/*
 * Keeps asset names in a vector whose position is the asset index, with a used flag that tells an
 * empty name from no name. Nulling one slot leaves the others at their indices.
 */
#include "runner/main/asset_name_table.h"

namespace bw {

void AssetNameTable::Set(int32_t index, const char* name) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= slots_.size()) slots_.resize(static_cast<size_t>(index) + 1);
  Slot& s = slots_[static_cast<size_t>(index)];
  s.used = name != nullptr;
  s.name = name != nullptr ? name : "";
}

void AssetNameTable::Clear() { slots_.clear(); }

const char* AssetNameTable::GetName(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return nullptr;
  const Slot& s = slots_[static_cast<size_t>(index)];
  // The pointer leads into the slot's own string, so a later Set or Clear can leave it dangling.
  return s.used ? s.name.c_str() : nullptr;
}

int32_t AssetNameTable::FindByName(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

void AssetNameTable::ListIds(std::vector<int32_t>& out) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used) out.push_back(static_cast<int32_t>(i));
}

}  // namespace bw
