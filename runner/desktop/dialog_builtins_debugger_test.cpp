// The modal dialog built-ins keep the IDE's debugger link served while they wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/desktop/dialog_builtins.h"
#include "runner/desktop/dialogs.h"
#include "runner/value/memory/debugger_presence.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::dialog_builtins_debugger_test {

using namespace bw::testing_io;

std::vector<std::string> g_calls;

class DialogsWithDebugger : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Value_RuntimeHooks();
    g_calls.clear();
    Desktop_DialogClearScriptedAnswers();
    g_debuggerConnected = true;
    Value_RuntimeHooks().debuggerDialogOpens = [](bool announce) { g_calls.push_back(announce ? "open+announce" : "open"); };
    Value_RuntimeHooks().debuggerDialogCloses = [] { g_calls.push_back("close"); };
  }
  void TearDown() override {
    Desktop_DialogClearScriptedAnswers();
    Value_RuntimeHooks() = saved_;
    g_debuggerConnected = false;
  }
  static void Answer() {
    DialogAnswer a;
    a.ok = true;
    a.text = "7";
    Desktop_DialogQueueScriptedAnswer(a);
  }

  RuntimeHooks saved_;
};

TEST_F(DialogsWithDebugger, EachModalDialogRunsBetweenTheServiceThreadsStartAndStop) {
  struct Case {
    BuiltinRoutine fn;
    std::vector<std::string> calls;
  } cases[] = {
      {&show_message, {"open+announce", "close"}},
      {&show_question, {"open+announce", "close"}},
      {&get_integer, {"open", "close"}},
      {&get_string, {"open", "close"}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    Answer();
    Invoke(c.fn, {Str("Go?"), Str("1")});
    EXPECT_EQ(g_calls, c.calls);
  }
}

TEST_F(DialogsWithDebugger, WithoutAConnectedDebuggerNothingIsServed) {
  g_debuggerConnected = false;
  for (BuiltinRoutine fn : {&show_message, &show_question, &get_integer, &get_string}) {
    Answer();
    Invoke(fn, {Str("Go?"), Str("1")});
  }
  EXPECT_TRUE(g_calls.empty());
}

// Reading the arguments may report an error (or run a struct's text method): that happens on the
// main thread before the service thread starts, never while it answers the IDE.
TEST_F(DialogsWithDebugger, ArgumentsAreReadBeforeTheServiceThreadStarts) {
  Value_RuntimeHooks().raiseError = [](const char*, bool, bool) { g_calls.push_back("error"); };
  RValue unset;
  unset.kind = KIND_UNSET;
  unset.flags = 0;
  unset.i64 = 0;
  for (BuiltinRoutine fn : {&get_integer, &get_string}) {
    g_calls.clear();
    Answer();
    try {
      Invoke(fn, {unset, Str("1")});
    } catch (...) {
    }
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "error");
  }
}

}  // namespace bw::dialog_builtins_debugger_test
