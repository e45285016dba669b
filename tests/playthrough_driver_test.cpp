// The playthrough driver's report when the program it drives gives no state line: a program that
// never starts, and so printed nothing at all, is reported as a stopped run with the reason, not
// thrown out of the walk as a failed read of its empty output.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/playthrough_driver.h"

namespace bw::playthrough_driver_test {

TEST(PlaythroughDriver, AProgramThatNeverStartsIsReportedAtItsFirstStep) {
  test::PlaythroughOptions options;
  options.program = "/nonexistent/brasswick";
  options.lineTimeoutMs = 5000;
  test::PlaythroughDriver driver(options);
  bool stepped = true;
  ASSERT_NO_THROW(stepped = driver.Step({}));
  EXPECT_FALSE(stepped);
  EXPECT_FALSE(driver.Running());
  EXPECT_NE(driver.Error().find("no state line came"), std::string::npos) << driver.Error();
}

}  // namespace bw::playthrough_driver_test
