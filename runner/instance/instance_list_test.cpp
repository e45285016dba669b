#include "runner/instance/instance_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw::instance_list_test {

std::vector<CInstance*> Items(const InstanceList& list) {
  std::vector<CInstance*> out;
  for (CInstance* inst : list) out.push_back(inst);
  return out;
}

// Removal finds an instance wherever it stands (lists of odd and even length, either end, the
// middle) and ignores one that is absent.
TEST(InstanceList, RemovesFromAnyPlaceAndIgnoresAbsentInstances) {
  std::vector<CInstance*> fake;
  for (uintptr_t i = 1; i <= 6; ++i) fake.push_back(reinterpret_cast<CInstance*>(i * 16));
  for (size_t length : {1u, 2u, 5u, 6u}) {
    for (size_t at = 0; at < length; ++at) {
      InstanceList list;
      for (size_t i = 0; i < length; ++i) list.Append(fake[i]);
      list.Remove(fake[at]);
      std::vector<CInstance*> expected(fake.begin(), fake.begin() + static_cast<long>(length));
      expected.erase(expected.begin() + static_cast<long>(at));
      EXPECT_EQ(Items(list), expected) << length << " " << at;
      EXPECT_EQ(list.Count(), static_cast<int32_t>(length - 1));
      list.Remove(fake[at]);
      EXPECT_EQ(list.Count(), static_cast<int32_t>(length - 1)) << "absent: nothing changes";
      list.Append(fake[at]);
      EXPECT_EQ(Items(list).back(), fake[at]) << "the tail still links";
    }
  }
}

}  // namespace bw::instance_list_test
