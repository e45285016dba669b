/*
 * Checks what the console, error, instance and function lookups do while the runtime hook table is
 * unfilled, and what changes once entries are set. The tests on the fixture capture the standard
 * streams or read returned ids and pointers, so each fallback is seen from outside. The last two
 * tests use no fixture: they work on process-wide state, the extension function table and the hook
 * table, and clear or restore it themselves.
 */
#include "runner/value/memory/runtime_hooks.h"
#include "tests/fixtures/runner/value/memory/unfilled_hooks_test_support.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/script_calls.h"

namespace bw::runtime_hooks_test {

using RuntimeHooksUnfilled = testing_hooks::UnfilledRuntimeHooks;

TEST_F(RuntimeHooksUnfilled, ConsoleTextsGoToTheStandardStreams) {
  testing::internal::CaptureStdout();
  Value_MainConsolePrintf("frame %d\n", 7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "frame 7\n");
  testing::internal::CaptureStderr();
  Value_ErrorConsoleWrite("bad thing\n");
  // The null text adds nothing: the output captured below is the first line alone.
  Value_ErrorConsoleWrite(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad thing\n");
}

TEST_F(RuntimeHooksUnfilled, DebugLinesGoToStandardErrorUntilTheDebugConsoleTakesThem) {
  testing::internal::CaptureStderr();
  Console_DebugPrintf("LOAD: numFiles %d\n", 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "LOAD: numFiles 2\n");
  // The string is static because the hook lambda captures nothing, and such a lambda can still
  // name a static local. It is cleared before use since it would survive a repeated run of the
  // test.
  static std::string g_debugSeen;
  g_debugSeen.clear();
  Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { g_debugSeen += text; };
  testing::internal::CaptureStderr();
  Console_DebugPrintf("%s!", "zip");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_debugSeen, "zip!");
  // A line longer than the usual buffer (a long path or asset name) arrives whole.
  const std::string path(3000, 'p');
  g_debugSeen.clear();
  Console_DebugPrintf("Error creating directory %s\n", path.c_str());
  EXPECT_EQ(g_debugSeen, "Error creating directory " + path + "\n");
}

TEST_F(RuntimeHooksUnfilled, ARuntimeErrorIsWrittenToTheErrorConsoleAndReturns) {
  testing::internal::CaptureStderr();
  // The format has no line end, yet the captured text has one: the fallback reporter adds it.
  EXPECT_NO_THROW(Runtime_ReportError("Variable Get %d", 12));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Variable Get 12\n");
}

TEST_F(RuntimeHooksUnfilled, TheVariableTableHasNoFamilies) {
  VariableTable_Init();
  EXPECT_EQ(BuiltinVariableCount, 0);
  EXPECT_EQ(InstanceBuiltinCount, 0);
}

TEST_F(RuntimeHooksUnfilled, DebugConsoleTextGoesToStandardError) {
  testing::internal::CaptureStderr();
  Value_DebugConsoleWrite("pwd - here\n");
  Value_DebugConsoleWrite(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pwd - here\n");
}

// Without the instances' owner only self, other and the global object are ever selected.
TEST_F(RuntimeHooksUnfilled, TargetsNeedingInstancesSelectNone) {
  // Made-up addresses are enough, as the lookup hands these pointers back without reading through
  // them.
  CInstance* self = reinterpret_cast<CInstance*>(0x10);
  CInstance* other = reinterpret_cast<CInstance*>(0x20);
  EXPECT_EQ(InstanceIterator_FirstOf(self, other, -1), self);
  EXPECT_EQ(InstanceIterator_FirstOf(self, other, -2), other);
  // -4 is turned away before the hook is asked, while -3, 0, 4 and 100001 get as far as the empty
  // firstInstanceOf entry; both routes end in null.
  for (int target : {-3, -4, 0, 4, 100001})
    EXPECT_EQ(InstanceIterator_FirstOf(self, other, target), nullptr) << target;
}

TEST_F(RuntimeHooksUnfilled, WithoutExtensionsANameIsABuiltinOrNothing) {
  // Starting from 0 shows that a failed lookup still writes -1 to the id.
  int id = 0;
  EXPECT_FALSE(Function_Find("no_such_function_anywhere", &id));
  EXPECT_EQ(id, -1);
}

// The extension packages hand their functions' ids down in package order: the first function of
// a name keeps it, a negative id finds nothing, and a cleared table finds none.
TEST(ExtensionFunctions, FindTakesTheFirstPublishedIdOfAName) {
  Value_ClearExtensionFunctions();
  Value_AddExtensionFunction("ext_fn", 2);
  Value_AddExtensionFunction("ext_fn", 5);
  Value_AddExtensionFunction("ext_unbound", -1);
  struct Case {
    const char* name;
    bool found;
    int id;
  } cases[] = {
      {"ext_fn", true, FUNCTION_ID_EXTENSION_BASE + 2},
      {"ext_unbound", false, -1},
      {"ext_other", false, -1},
  };
  for (const Case& c : cases) {
    int id = 0;
    EXPECT_EQ(Function_Find(c.name, &id), c.found) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  Value_ClearExtensionFunctions();
  int id = 0;
  EXPECT_FALSE(Function_Find("ext_fn", &id));
}

TEST(RuntimeHooks, FilledEntriesAreCalledWithTheFinishedText) {
  RuntimeHooks saved = Value_RuntimeHooks();
  static std::string g_seen;
  g_seen.clear();
  Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_seen += "main:" + std::string(text); };
  Value_RuntimeHooks().raiseError = [](const char* message, bool fatal, bool noThrow) {
    g_seen += std::string("error:") + message + (fatal ? ",fatal" : "") + (noThrow ? ",quiet" : "");
  };
  Value_MainConsolePrintf("%s=%d;", "n", 3);
  // This route does no formatting, so the percent sign arrives unchanged.
  Runtime_ReportErrorText("100% sure");
  Value_RuntimeHooks() = saved;
  EXPECT_EQ(g_seen, "main:n=3;error:100% sure,fatal");
}

}  // namespace bw::runtime_hooks_test
