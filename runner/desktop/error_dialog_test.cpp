#include "runner/desktop/error_dialog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/native_debugger.h"
#include "platform/sdl_clipboard.h"
#include "runner/desktop/dialogs.h"

namespace bw {
namespace {

class ErrorDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void SetUp() override { Desktop_DialogClearScriptedAnswers(); }
  void TearDown() override { Desktop_DialogClearScriptedAnswers(); }
  static void Press(const std::vector<int32_t>& buttons) {
    for (int32_t b : buttons) {
      DialogAnswer a;
      a.button = b;
      Desktop_DialogQueueScriptedAnswer(a);
    }
  }
};

// Abort and Ignore close the dialog; Copy and Clear leave it open. Ignore counts only when the
// reporter offers it.
TEST_F(ErrorDialog, ButtonsInTurn) {
  struct Case {
    std::vector<int32_t> buttons;
    bool allowIgnore;
    int32_t answer;
    bool textKept;
    const char* clipboard;
  } cases[] = {
      {{kErrorDialogAbort}, false, 1, true, "before"},
      {{kErrorDialogIgnore}, true, 0, true, "before"},
      {{kErrorDialogIgnore, kErrorDialogAbort}, false, 1, true, "before"},
      {{kErrorDialogCopy, kErrorDialogAbort}, false, 1, true, "the error text"},
      // Copy after Clear has no text to copy: the clipboard keeps what it had.
      {{kErrorDialogClear, kErrorDialogCopy, kErrorDialogIgnore}, true, 0, false, "before"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Clipboard_SetText("before"));
    Press(c.buttons);
    const std::string text = "the error text";
    ErrorDialogRecord record;
    record.text = text.c_str();
    record.allowIgnore = c.allowIgnore;
    EXPECT_EQ(ErrorDialog_Show(&record), c.answer);
    EXPECT_EQ(record.text != nullptr, c.textKept);
    EXPECT_EQ(Clipboard_GetText(), c.clipboard);
  }
}

// With no box (the offscreen driver) and no scripted answer nobody can answer, at once.
TEST_F(ErrorDialog, NobodyToAnswer) {
  ErrorDialogRecord record;
  record.text = "x";
  EXPECT_EQ(ErrorDialog_Show(&record), kErrorDialogUnanswered);
  Press({kErrorDialogCopy});
  EXPECT_EQ(ErrorDialog_Show(&record), kErrorDialogUnanswered);
}

// Break-on-error stops in a native debugger that is attached, and without one the dialog opens
// as usual. The "debugger" here is this test process tracing a child.
TEST_F(ErrorDialog, BreakOnErrorStopsOnlyUnderADebugger) {
  Desktop_ErrorDialogSetBreakOnError();
  ASSERT_TRUE(Desktop_ErrorDialogBreakOnError());
  EXPECT_FALSE(NativeDebugger_Attached());
  Press({kErrorDialogAbort});
  ErrorDialogRecord record;
  record.text = "x";
  EXPECT_EQ(ErrorDialog_Show(&record), 1);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    NativeDebugger_Break();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTRAP);
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace bw
