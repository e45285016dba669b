// A string record's count: a release of a record no value holds any more (its count already
// spent) stops a checked build before it frees the record a second time.
#include <gtest/gtest.h>

#include "runner/value/memory/invariant.h"
#include "runner/value/strings/shared_string.h"

namespace bw::shared_string_invariants_test {

TEST(SharedStringInvariants, AReleaseOfARecordNoOneHoldsStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  // What a second release of a record finds once its one holder has released it.
  SharedString spent{"twice", 0, 5};
  EXPECT_DEATH(SharedString_Release(&spent),
               "invariant broken: a string record is released no more often than it is held");

  // Held twice and released twice, the record goes at the second release and nothing stops.
  SharedString* record = Value_SharedStringNewConstant("kept");
  Value_SharedStringAddRef(record);
  SharedString_Release(record);
  EXPECT_EQ(record->refcount, 1);
  SharedString_Release(record);
}

}  // namespace bw::shared_string_invariants_test
