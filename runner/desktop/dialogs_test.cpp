#include "runner/desktop/dialogs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/imgui_overlay.h"
#include "runner/async/async_request.h"
#include "runner/ds/ds_access.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/desktop/dialog_builtins.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

using testing_io::Called;
using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;

std::vector<std::map<std::string, std::string>> g_events;

void Capture(int32_t subtype) {
  if (subtype != 63) return;
  std::map<std::string, std::string> e;
  ds_access::MapForEach(Async_GetLoadMap(), [](void* user, const RValue* k, const RValue* v) {
    const char* t = Value_StringText(v);
    (*static_cast<std::map<std::string, std::string>*>(user))[Value_StringText(k)] =
        t ? t : std::to_string(static_cast<long long>(v->real));
  }, &e);
  g_events.push_back(e);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    Desktop_DialogClearScriptedAnswers();
    saved_ = Value_RuntimeHooks().asyncDispatchToInstances;
    Value_RuntimeHooks().asyncDispatchToInstances = Capture;
  }
  void TearDown() override {
    Value_RuntimeHooks().asyncDispatchToInstances = saved_;
    Desktop_DialogClearScriptedAnswers();
  }
  void (*saved_)(int32_t) = nullptr;
};

TEST_F(Dialogs, ModalInputReadsNumbersAndCancels) {
  Desktop_DialogQueueScriptedAnswer({true, "12abc", ""});
  Desktop_DialogQueueScriptedAnswer({true, "abc", ""});
  Desktop_DialogQueueScriptedAnswer({false, "", ""});
  Desktop_DialogQueueScriptedAnswer({false, "", ""});
  EXPECT_EQ(Invoke(get_integer, {Str("n?"), Num(3)}).real(), 12);
  EXPECT_EQ(Invoke(get_integer, {Str("n?"), Num(3)}).real(), 0);
  EXPECT_EQ(Invoke(get_integer, {Str("n?"), Num(3)}).value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Invoke(get_string, {Str("s?"), Str("d")}).text(), "");
  Desktop_DialogQueueScriptedAnswer({true, "", ""});
  EXPECT_EQ(Invoke(show_question, {Str("q")}).real(), 1);
}

TEST_F(Dialogs, QueuedDialogsShowOneAtATimeInOrder) {
  Desktop_DialogQueueScriptedAnswer({true, "", ""});
  Desktop_DialogQueueScriptedAnswer({false, "", ""});
  Called first = Invoke(show_message_async, {Str("one")});
  Called second = Invoke(show_question_async, {Str("two?")});
  // Only the first has been answered so far.
  Desktop_DialogQueueScriptedAnswer({true, "", "pw"});  // the login after them: empty name
  Called third = Invoke(get_login_async, {Str("user"), Str("pass")});
  Async_ProcessRequests();
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(g_events[0]["id"], std::to_string(int(first.real())));
  EXPECT_EQ(g_events[0]["status"], "1");
  EXPECT_EQ(g_events[1]["id"], std::to_string(int(second.real())));
  EXPECT_EQ(g_events[1]["status"], "0");
  EXPECT_EQ(g_events[1]["result"], "");
  EXPECT_EQ(g_events[2]["status"], "0");
  EXPECT_EQ(g_events[2]["username"], "");
  EXPECT_EQ(g_events[2]["password"], "pw");
}

TEST_F(Dialogs, LoginAndInputResults) {
  Desktop_DialogQueueScriptedAnswer({true, "ann", "secret"});
  Desktop_DialogQueueScriptedAnswer({true, "7.5", ""});
  Invoke(get_login_async, {Str(""), Str("")});
  Invoke(get_string_async, {Str("p"), Str("")});
  Async_ProcessRequests();
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0]["username"], "ann");
  EXPECT_EQ(g_events[0]["password"], "secret");
  EXPECT_EQ(g_events[0]["status"], "4");
  EXPECT_EQ(g_events[1]["result"], "7.5");
  EXPECT_EQ(g_events[1]["status"], "1");
}

TEST_F(Dialogs, ChosenFilesAreAllowedToTheSandbox) {
  Desktop_DialogQueueScriptedAnswer({true, "/somewhere/chosen.sav", ""});
  Desktop_DialogQueueScriptedAnswer({false, "", ""});
  EXPECT_EQ(Invoke(get_save_filename, {Str("Saves|*.sav"), Str("a.sav")}).text(), "/somewhere/chosen.sav");
  EXPECT_TRUE(PathList_Matches(AllowedWritePaths, "/somewhere/chosen.sav"));
  EXPECT_FALSE(PathList_Matches(AllowedReadPaths, "/somewhere/chosen.sav"));
  EXPECT_EQ(Invoke(get_open_filename_ext, {Str(""), Str(""), Str("/tmp"), Str("Pick")}).text(), "");
}

// A measure of a fixed-width font: 10 pixels a line, 8 characters a line in a 64-pixel box.
int32_t Measure(const char* text, int32_t width, uint32_t) {
  const int32_t perLine = width / 8;
  const int32_t n = static_cast<int32_t>(std::string(text).size());
  return 10 * std::max(1, (n + perLine - 1) / perLine);
}

// The text control grows to its lines, the dialog with it, and the buttons keep their distance
// from the bottom edge.
TEST(DialogFitText, GrowsToTheLines) {
  struct Case {
    const char* text;
    int32_t height;
  } cases[] = {
      {"short", 20},                 // one piece: wrapped height / line + 1
      {"one\ntwo\nthree", 40},       // two line breaks, then the last piece
      {"0123456789abcdefXY", 40},    // wraps to three lines of 8
  };
  for (const Case& c : cases) {
    DialogLayout layout;
    layout.dialog = {0, 0, 300, 100};
    layout.controls = {{1055, {10, 10, 64, 10}}, {1, {10, 60, 50, 14}}, {2, {70, 60, 50, 14}}};
    layout.measure = Measure;
    const int32_t move[] = {1, 2};
    Dialog_FitText(&layout, c.text, 1055, 0, move, 2);
    const int32_t delta = c.height - 10;
    EXPECT_EQ(layout.Control(1055)->height, c.height) << c.text;
    EXPECT_EQ(layout.dialog.height, 100 + delta) << c.text;
    EXPECT_EQ(layout.Control(1)->y, 60 + delta) << c.text;
    EXPECT_EQ(layout.Control(2)->y, 60 + delta) << c.text;
    EXPECT_EQ(layout.Control(2)->x, 70);
  }
}

TEST_F(Dialogs, MessageBoxTakesAScriptedAnswerElseTellsTheErrorConsole) {
  static std::string errors;
  errors.clear();
  auto saved = Value_RuntimeHooks().errorConsoleWrite;
  Value_RuntimeHooks().errorConsoleWrite = [](const char* text) { errors += text; };
  Desktop_DialogQueueScriptedAnswer({true, "", ""});
  EXPECT_EQ(Desktop_ShowMessageBox("seen"), 1);
  EXPECT_EQ(errors, "");
  // The offscreen driver shows no box.
  EXPECT_EQ(Desktop_ShowMessageBox("Unable to find game!!: x"), 0);
  EXPECT_EQ(errors, "Unable to find game!!: x\n");
  Value_RuntimeHooks().errorConsoleWrite = saved;
}

// Queued text and login dialogs with no scripted answer show over the game one frame at a time:
// the player's keys reach them through the window's events and the answers complete the requests
// in the order they were queued.
TEST_F(Dialogs, QueuedTextAndLoginDialogsShowOverTheGameFrameByFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SDL_Window* window = SDL_CreateWindow("game", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  std::string error;
  ASSERT_TRUE(ImGuiOverlay_Open(window, nullptr, false, &error)) << error;
  // One game frame: the window's events go through the layer, then the frame is drawn.
  auto frame = [] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGuiOverlay_TakeEvent(&e);
    Desktop_AsyncDialogDrawFrame();
  };
  auto text = [&](const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof(e.text.text));
    SDL_PushEvent(&e);
    frame();
  };
  auto key = [&](SDL_Scancode code) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
      frame();
    }
  };
  Called input = Invoke(get_string_async, {Str("Name?"), Str("")});
  Called login = Invoke(get_login_async, {Str(""), Str("")});
  for (int i = 0; i < 3; ++i) frame();
  Async_ProcessRequests();
  EXPECT_TRUE(g_events.empty()) << "the dialog waits for the player";
  text("Rowan");
  key(SDL_SCANCODE_RETURN);
  Async_ProcessRequests();  // completes the input and puts the login up
  for (int i = 0; i < 3; ++i) frame();
  text("ann");
  key(SDL_SCANCODE_TAB);
  text("pw");
  key(SDL_SCANCODE_RETURN);
  Async_ProcessRequests();
  ImGuiOverlay_Close();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0]["id"], std::to_string(int(input.real())));
  EXPECT_EQ(g_events[0]["result"], "Rowan");
  EXPECT_EQ(g_events[0]["status"], "1");
  EXPECT_EQ(g_events[1]["id"], std::to_string(int(login.real())));
  EXPECT_EQ(g_events[1]["username"], "ann");
  EXPECT_EQ(g_events[1]["password"], "pw");
}

// Without a screen (offscreen driver, no layer open) and no scripted answer, a queued text dialog
// is answered as cancelled at once rather than waiting for a player who cannot see it.
TEST_F(Dialogs, QueuedTextDialogWithoutAScreenIsCancelled) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Invoke(get_string_async, {Str("Name?"), Str("x")});
  Async_ProcessRequests();
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0]["status"], "0");
}

}  // namespace
}  // namespace bw
