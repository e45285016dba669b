/*
 * Checks what Error_Show records, prints and requests while the error form is switched off, and
 * how the form's text is laid out. The outcome lands in process-wide state: the last error, the
 * pending room change and the aborting flag. The fixture therefore resets the pending change and
 * the flag on both sides of each test.
 */
#include "runner/base/error_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runner/base/command_line.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/base/room_change.h"
#include "runner/value/heap/string_values.h"

namespace {

class ErrorShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bw::Base_ErrorClearAborting();
    bw::Base_Switches().showErrors = false;
    bw::g_gameVars.errorOccurred = false;
    // -1 stands for no pending change, so the -400 of a fatal error shows up clearly.
    bw::g_pendingRoomChange = -1;
  }
  void TearDown() override {
    bw::Base_ErrorClearAborting();
    bw::Base_Switches().showErrors = true;
    bw::g_pendingRoomChange = -1;
  }
  static std::string ErrorLast() {
    return bw::g_gameVars.errorLast ? bw::g_gameVars.errorLast->text : "";
  }
};

TEST_F(ErrorShowTest, WithoutTheFormStillRecordsAndPrints) {
  testing::internal::CaptureStdout();
  bw::Error_Show("first problem", false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ERROR!!! :: first problem\n");
  EXPECT_TRUE(bw::g_gameVars.errorOccurred);
  EXPECT_EQ(ErrorLast(), "first problem");
  EXPECT_EQ(bw::g_pendingRoomChange, -1);
  EXPECT_FALSE(bw::Base_ErrorAborting());
}

TEST_F(ErrorShowTest, FatalAbortsOnceAndDropsLaterErrors) {
  testing::internal::CaptureStdout();
  bw::Error_Show("fatal one", true);
  bw::Error_Show("second one", true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ERROR!!! :: fatal one\n");
  EXPECT_EQ(bw::g_pendingRoomChange, -400);
  EXPECT_TRUE(bw::Base_ErrorAborting());
  EXPECT_EQ(ErrorLast(), "fatal one");
}

TEST_F(ErrorShowTest, AbortOnErrorMakesEveryErrorFatal) {
  bw::Base_ErrorSetAbortOnError(true);
  testing::internal::CaptureStdout();
  bw::Error_Show("minor", false);
  testing::internal::GetCapturedStdout();
  // Switched off here because TearDown does not reset this option, and later tests need non-fatal
  // errors.
  bw::Base_ErrorSetAbortOnError(false);
  EXPECT_EQ(bw::g_pendingRoomChange, -400);
}

TEST(ErrorFormLayout, LinesTabsAndRule) {
  EXPECT_EQ(bw::Base_ErrorFormLayout("a\r\nb\tc\n\nd"),
            "\r\n___________________________________________\r\na\r\nb       c\r\n\r\nd");
  // The pair \n\r counts as one line end, while the two \n in the case above keep their blank
  // line.
  EXPECT_EQ(bw::Base_ErrorFormLayout("x\n\ry"),
            "\r\n___________________________________________\r\nx\r\ny");
}

}  // namespace
