/*
 * Checks the block of window state that one runner process hands to the next, and the command line
 * built for a game change. The block tests go from its byte layout and starting values to its
 * export through an environment variable, then to the refusal of bad inherited values. The
 * relaunch test feeds the command line it gets back into the parser. These tests work on
 * process-wide state (environment, switches, game file name), so they set or clear what they
 * depend on.
 */
#include "runner/base/shared_runner_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/value/memory/launch_exit.h"

namespace {

TEST(SharedRunnerBlock, LayoutAndInitialContents) {
  // The offsets are checked at compile time. The gap from 72 to 80 leaves eight bytes for the
  // handle, so a changed field size breaks the build.
  static_assert(offsetof(SharedRunnerBlock, windowHandle) == 72);
  static_assert(offsetof(SharedRunnerBlock, launchedThreadId) == 80);
  static_assert(offsetof(SharedRunnerBlock, presentWithoutSync) == 84);
  static_assert(offsetof(SharedRunnerBlock, handoverCounter) == 88);
  static_assert(offsetof(SharedRunnerBlock, placement) == 92);
  SharedRunnerBlock b;
  bw::Base_SharedRunnerBlockFillInitial(&b);
  EXPECT_EQ(b.clientWidth, 640);
  EXPECT_EQ(b.windowHeight, 480);
  EXPECT_EQ(b.savedWidth, -1);
  EXPECT_EQ(b.maxHeight, -1);
  EXPECT_EQ(b.hasFocus, 1);
  EXPECT_EQ(b.handoverCounter, 0);
}

TEST(SharedRunnerBlock, CreatedBlockIsExportedAsItsDescriptor) {
  // Without the variable, Attach has nothing to inherit and must create a block.
  unsetenv(kSharedRunnerBlockVariable);
  bw::SharedRunnerBlock_Attach();
  ASSERT_NE(bw::Base_SharedRunnerBlockGet(), nullptr);
  EXPECT_TRUE(bw::Base_SharedRunnerBlockExportable());
  EXPECT_FALSE(bw::Base_SharedRunnerBlockInherited());
  bw::SharedRunnerBlock_Export();
  const char* value = std::getenv(kSharedRunnerBlockVariable);
  ASSERT_NE(value, nullptr);
  char expected[32];
  // The descriptor travels as upper-case hex without a prefix: 10 becomes "A".
  std::snprintf(expected, sizeof expected, "%X", bw::Base_SharedRunnerBlockDescriptor());
  EXPECT_STREQ(value, expected);
  bw::SharedRunnerBlock_ClearEnvironment();
  EXPECT_EQ(std::getenv(kSharedRunnerBlockVariable), nullptr);
  bw::Base_SharedRunnerBlockDetach();
}

TEST(SharedRunnerBlockDeathTest, InheritedNameThatIsNoBlockEndsTheProcess) {
  const int plain = open("/dev/null", O_RDONLY);
  const std::string names[] = {"zz", "7fffffff", "-1", std::to_string(plain), ""};
  for (const std::string& name : names) {
    // The statement runs in a child process, so neither the changed variable nor the exit reaches
    // this one.
    EXPECT_EXIT(
        {
          setenv(kSharedRunnerBlockVariable, name.c_str(), 1);
          try {
            // Attach refuses by throwing, and the exception has to be caught inside the statement
            // for an exit code to be seen.
            bw::SharedRunnerBlock_Attach();
          } catch (const bw::LaunchExit& exit) {
            std::exit(exit.Code());  // the launch loop's exit code
          }
        },
        ::testing::ExitedWithCode(1), "") << name;
  }
  close(plain);
}

TEST(GameChangeRelaunch, ExitPathBecomesTheNextCommandLine) {
  bw::Base_Switches().exitPath = "/games/the menu/data.win";
  // Starts from false, so the true expected below can only come from the prepare call.
  bw::Base_LaunchSetRelaunch(false);
  bw::GameChange_PrepareRelaunch();
  EXPECT_TRUE(bw::Base_LaunchRelaunchRequested());
  EXPECT_STREQ(bw::Base_LaunchCommandLine(), "-game \"/games/the menu/data.win\"");
  EXPECT_TRUE(bw::Base_Switches().exitPath.empty());
  bw::Base_GameFileSet(nullptr);
  bw::CommandLine_Parse(bw::Base_LaunchCommandLine());
  EXPECT_STREQ(g_pGameFileName, "/games/the menu/data.win");
  bw::Base_GameFileSet(nullptr);
  // Any path the "-exit" option could carry comes back whole from the new command line.
  for (const char* path : {"/games/say \"hi\"/it's/data.win", "/games/\"/data.win", "/games/x\\"}) {
    bw::Base_Switches().exitPath = path;
    // In "/games/x\" the final backslash would stand right before a closing quote, the spot where
    // careless quoting loses the end of the path.
    bw::GameChange_PrepareRelaunch();
    bw::CommandLine_Parse(bw::Base_LaunchCommandLine());
    ASSERT_NE(g_pGameFileName, nullptr);
    EXPECT_STREQ(g_pGameFileName, path) << bw::Base_LaunchCommandLine();
    bw::Base_GameFileSet(nullptr);
  }
  // Without "-exit" nothing is due.
  bw::Base_LaunchSetRelaunch(false);
  bw::GameChange_PrepareRelaunch();
  EXPECT_FALSE(bw::Base_LaunchRelaunchRequested());
}

}  // namespace
