// A process that ends while HTTP transfers run: the process entry stops and joins the HTTP workers
// before it returns, so no worker runs on while the process's statics are destroyed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runner/async/http_requests.h"
#include "tests/fixtures/runner/async/http_test_server.h"
#include "runner/main/launch_stages.h"
#include "tests/support/process_runner.h"

namespace bw {
namespace {

constexpr const char* kPortVariable = "BW_PROCESS_EXIT_TEST_PORT";

// The child's side: eight slow transfers, then a launch that ends at once (no such game).
TEST(ProcessExit, ChildSide) {
  const char* port = std::getenv(kPortVariable);
  if (port == nullptr) GTEST_SKIP() << "run by ProcessExit.WorkersAreJoinedBeforeTheEntryReturns";
  const std::string url = std::string("http://127.0.0.1:") + port + "/slow?ms=5000";
  for (int i = 0; i < kHttpMaxThreads; ++i) LoadSave_HttpGet(url.c_str(), nullptr, nullptr, nullptr, 60000);
  char program[] = "brasswick";
  char game[] = "-game";
  char file[] = "/nonexistent/folder/data.win";
  char headless[] = "-headless";
  char* argv[] = {program, game, file, headless, nullptr};
  const int code = Main_RunnerMain(4, argv);
  std::printf("entry returned %d with %d transfers running\n", code, Async_HttpRunningWorkers());
  std::fflush(stdout);
}

TEST(ProcessExit, WorkersAreJoinedBeforeTheEntryReturns) {
  testing_io::HttpTestServer server;
  ASSERT_TRUE(server.Running());
  setenv(kPortVariable, std::to_string(server.Port()).c_str(), 1);
  test::ProcessRunner child(test::BuildProgramPath("test_runner_main"),
                            {"--gtest_filter=ProcessExit.ChildSide"});
  unsetenv(kPortVariable);
  EXPECT_EQ(child.Finish(), 0) << child.Output();
  EXPECT_NE(child.Output().find("entry returned 1 with 0 transfers running"), std::string::npos) << child.Output();
}

}  // namespace
}  // namespace bw
