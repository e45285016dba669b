// The camera registry's slot check: a slot tells a view record from a camera by the low bit of
// its word, so a view record at an odd address would read back as a camera; a checked build stops
// when one is stored.
#include <gtest/gtest.h>

#include <cstdint>

#include "runner/graphics/camera_registry_slots.h"
#include "runner/value/memory/invariant.h"

namespace bw::camera_registry_slots_invariants_test {

TEST(CameraRegistrySlotInvariants, AViewRecordAtAnOddAddressStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  alignas(8) static uint8_t record[16] = {};
  graphics::Slot slot;
  EXPECT_DEATH(slot.SetView(record + 1), "invariant broken: a view record is aligned");
  // An aligned record reads back as the view it is, and as no camera.
  slot.SetView(record);
  EXPECT_EQ(slot.View(), record);
  EXPECT_EQ(slot.Camera(), nullptr);
}

}  // namespace bw::camera_registry_slots_invariants_test
