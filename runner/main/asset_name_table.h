#pragma once
// A table of asset names by index, an empty slot having no name: what the asset-id built-ins
// ask of an asset table. The fakes of asset tables not built yet keep one each.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class AssetNameTable {
 public:
  // The name of slot `index`; null clears the slot.
  void Set(int32_t index, const char* name);
  void Clear();
  // The name of an existing asset, null when the slot is empty or outside the table.
  const char* GetName(int32_t index) const;
  // The first used slot whose name equals the text exactly, -1 when none.
  int32_t FindByName(const char* name) const;
  // Every used slot from 0 upwards.
  void ListIds(std::vector<int32_t>& out) const;

 private:
  struct Slot {
    bool used = false;
    std::string name;
  };
  std::vector<Slot> slots_;
};

}  // namespace bw
