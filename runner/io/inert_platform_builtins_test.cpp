/*
 * Calls both inert built-ins through the test call helper with the console hook redirected into a
 * string, and checks the answer 0 and the exact line each one prints.
 */
#include "runner/io/inert_platform_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::CallResult;
using testing_io::Str;

std::string g_console;
void Capture(const char* text) { g_console += text; }

TEST(InertPlatformBuiltins, AnswerZeroAndSayWhichModelIsMissing) {
  auto saved = Value_RuntimeHooks().mainConsoleWrite;
  Value_RuntimeHooks().mainConsoleWrite = Capture;
  g_console.clear();
  EXPECT_EQ(Call(Io_Win8Stub, {Str("a"), Str("b"), Str("c")}).real(), 0);
  EXPECT_EQ(g_console, "Windows8 functionality not supported\n");
  g_console.clear();
  // An empty argument list is accepted too, and the result must be a real, not merely a value that
  // reads as 0.
  const CallResult r = Call(Io_UwpStub, {});
  EXPECT_EQ(r.value.Kind(), KIND_REAL);
  EXPECT_EQ(r.real(), 0);
  EXPECT_EQ(g_console, "Windows UWP functionality not supported\n");
  Value_RuntimeHooks().mainConsoleWrite = saved;
}

}  // namespace
}  // namespace bw
