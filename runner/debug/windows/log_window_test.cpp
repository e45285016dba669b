/*
 * Drives the log window through its public entry points and checks what comes back in the log
 * text, the history and the argument list that Record leaves in g_received. The Console fixture
 * builds a global object and registers test functions and a variable, then Enter feeds lines to
 * OnEnter as a user would. Field plays the GUI's input field, so completion and history events
 * reach Console_InputCallback without a real keyboard. The LogText tests need no fixture, but they
 * share one log with the rest, so each clears it before and after.
 */
#include "runner/debug/windows/log_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <imgui.h>

#include "runner/debug/overlay/debug_console.h"
#include "tests/fixtures/runner/debug/overlay/overlay_gui_test_support.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/base/consoles.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw::log_window_test {

// What the last call of the console's test routine received, as text.
std::vector<std::string> g_received;

// Turns each argument into one entry: "kind:text" for a string, "kind:number" for a real, and the
// bare kind for the rest. Reals are cut to int, so 2.5 is recorded as "number:2". The entry for
// self comes last, so a call with no arguments still leaves one entry.
void Record(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  g_received.clear();
  for (int i = 0; i < argc; ++i) {
    const RValue& a = args[i];
    std::string kind = Value_KindNameOfKind(a.kind & KIND_MASK);
    if (const char* text = Value_StringText(&a)) kind += ":" + std::string(text);
    else if ((a.kind & KIND_MASK) == KIND_REAL) kind += ":" + std::to_string(int(a.real));
    g_received.push_back(kind);
  }
  g_received.push_back(self == Value_AsInstance(Value_GlobalObject()) ? "self:global" : "self:other");
  RValue_InitString(&result, "done");
}

void Fail(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("it broke"); }

bool Answer(CInstance*, int32_t, RValue* out) {
  out->kind = KIND_REAL;
  out->real = 42;
  return true;
}

// Sets up a world in which console lines can run. TearDown clears g_globalObject before deleting
// the object, so the global pointer never dangles.
class Console : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    global_ = new VxObjectBase(3, KIND_UNSET);
    g_globalObject = global_;
    AddObject(3, "oConsoleThing");
    // All four names contain "console_rec", but the completion test expects just the first three:
    // the name wrapped in @@ must stay out of the list.
    for (const char* name : {"console_record", "console_record_long", "xconsole_record", "@@console_record@@"}) {
      Function_Add(name, &Record, -1);
    }
    Function_Add("console_fail", &Fail, 0);
    Variable_Add("console_answer", &Answer, nullptr);
    Debug_LogWindowInstallHook();
    Debug_LogWindowClearText();
  }
  void TearDown() override {
    Base_ConsoleSetHostCallback(nullptr);
    Debug_LogWindowClearText();
    Function_Clear();
    g_globalObject = nullptr;
    delete global_;
    World::TearDown();
  }

  // Enter on a typed line.
  void Enter(const char* line) {
    // Copies at most 1023 bytes, so the zero at the end of the array survives a longer line.
    // strncpy also fills the rest with zeros, which wipes what an earlier line left.
    std::strncpy(window.input, line, sizeof window.input - 1);
    window.OnEnter();
  }

  VxObjectBase* global_ = nullptr;
  BwLogWindow window;
};

// The kind follows from how the token is written: 0x0F becomes the number 15, while x0F lacks the
// leading 0 and stays a string. Quotes hold "hello world" together and are gone by the time the
// function receives it.
TEST_F(Console, TokensBecomeArgumentsOfACallWithTheGlobalStructAsSelf) {
  Enter("console_record \"hello world\" x0F 0x0F true global oConsoleThing 2.5");
  EXPECT_EQ(g_received, (std::vector<std::string>{"string:hello world", "string:x0F", "number:15", "bool",
                                                  "struct", "ref", "number:2", "self:global"}));
  const std::string log = Debug_LogWindowText();
  EXPECT_NE(log.find(">console_record \"hello world\" x0F 0x0F true global oConsoleThing 2.5\n"), std::string::npos);
  EXPECT_NE(log.find("done\n"), std::string::npos);
  EXPECT_EQ(window.history.size(), 1u);
  // The input is emptied after the run, ready for the next line.
  EXPECT_EQ(window.input[0], 0);
}

TEST_F(Console, VariablesUnknownNamesErrorsAndBlankLinesPrintWhatTheyShould) {
  struct Case {
    const char* line;
    const char* printed;
  };
  const Case cases[] = {
      {"console_answer", ">console_answer\n42\n"},
      {"x", ">x\nundefined\n"},  // an instance variable has no value for the global struct
      {"no_such_thing 1", ">no_such_thing 1\nERROR : unknown command \"no_such_thing\"\n"},
      {"console_fail", ">console_fail\nERROR : "},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    Debug_LogWindowClearText();
    Enter(c.line);
    // Compares only as much of the log as the case spells out, so the wording after "ERROR : " is
    // left open for console_fail.
    EXPECT_EQ(Debug_LogWindowText().substr(0, std::strlen(c.printed)), c.printed) << c.line;
  }
  EXPECT_NE(window.history.size(), 0u);
  EXPECT_EQ(window.history.back(), "console_fail");  // the blank line was not kept
}

// A quoted space doesn't end a token, even when the quote opens in the middle of a word, as in c"d
// e"f. The tokenizer leaves the quotes in place, so removing them is a later step.
TEST_F(Console, TokenizerKeepsQuotedSpacesAndQuotes) {
  char line[] = "  say \"a b\"  c\"d e\"f ";
  std::vector<char*> tokens;
  ASSERT_EQ(Console_Tokenize(line, &tokens), 3);
  EXPECT_STREQ(tokens[0], "say");
  EXPECT_STREQ(tokens[1], "\"a b\"");
  EXPECT_STREQ(tokens[2], "c\"d e\"f");
  char blank[] = " \t ";
  EXPECT_EQ(Console_Tokenize(blank, &tokens), 0);
}

// A match at the start of the name outranks length: xconsole_record has 15 characters and
// console_record_long 19, yet the longer one comes first. Only among names of the same rank does
// the shorter win.
TEST_F(Console, CompletionsMatchSubstringsPrefixFirstThenShorter) {
  std::vector<const char*> found;
  Console_FindCompletions("console_rec", &found);
  std::vector<std::string> names(found.begin(), found.end());
  EXPECT_EQ(names, (std::vector<std::string>{"console_record", "console_record_long", "xconsole_record"}));
  // Object names are searched as well as functions. The same vector is passed again, and the size
  // of 1 shows that a search replaces the earlier results.
  Console_FindCompletions("ConsoleThing", &found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_STREQ(found[0], "oConsoleThing");
}

// An input field's callback data over a buffer, as the GUI hands it over.
struct Field {
  char buffer[1024] = {};
  ImGuiInputTextCallbackData data;
  Field(BwLogWindow* window, const char* text) {
    std::strcpy(buffer, text);
    // data points into this object's own buffer, so a copied Field would still edit the original's
    // text.
    data.Buf = buffer;
    data.BufSize = sizeof buffer;
    data.BufTextLen = int(std::strlen(buffer));
    data.CursorPos = data.BufTextLen;
    data.UserData = window;
  }
  void Event(ImGuiInputTextFlags flag, ImGuiKey key = ImGuiKey_COUNT) {
    data.EventFlag = flag;
    data.EventKey = key;
    Console_InputCallback(&data);
    // Puts the cursor back at the end of the text, so the next event again works on the last word.
    data.CursorPos = data.BufTextLen;
  }
};

// Three names match, so the highlight runs from 0 to 2. OnEnter has no access to the field's
// buffer and can only note the choice; the text changes at the next CallbackAlways event, which
// also resets chosen to -1.
TEST_F(Console, ChoosingACompletionReplacesOnlyTheWordBeforeTheCursor) {
  overlay_test::GuiContext gui;
  Field field(&window, "abc console_rec");
  field.Event(ImGuiInputTextFlags_CallbackCompletion);
  ASSERT_TRUE(window.popupOpen);
  EXPECT_EQ(window.highlighted, 0);
  field.Event(ImGuiInputTextFlags_CallbackHistory, ImGuiKey_DownArrow);
  EXPECT_EQ(window.highlighted, 1);
  field.Event(ImGuiInputTextFlags_CallbackHistory, ImGuiKey_UpArrow);
  field.Event(ImGuiInputTextFlags_CallbackHistory, ImGuiKey_UpArrow);
  EXPECT_EQ(window.highlighted, 2);  // from the first back to the last
  window.OnEnter();                  // Enter with the popup open takes the highlighted one
  field.Event(ImGuiInputTextFlags_CallbackAlways);
  EXPECT_STREQ(field.buffer, "abc xconsole_record");
  EXPECT_FALSE(window.popupOpen);
  EXPECT_EQ(window.chosen, -1);
  // One character is too short to complete.
  Field shortWord(&window, "c");
  shortWord.Event(ImGuiInputTextFlags_CallbackCompletion);
  EXPECT_FALSE(window.popupOpen);
}

// The steps depend on each other: each starts from the history entry where the previous one
// stopped.
TEST_F(Console, HistoryWalksBothWaysAndWraps) {
  overlay_test::GuiContext gui;
  for (const char* line : {"console_record 1", "console_record 2", "console_record 3"}) Enter(line);
  Field field(&window, "typed");
  const struct {
    ImGuiKey key;
    const char* shown;
  } steps[] = {
      {ImGuiKey_UpArrow, "console_record 3"},   // no cursor: the newest
      {ImGuiKey_UpArrow, "console_record 2"},
      {ImGuiKey_UpArrow, "console_record 1"},
      {ImGuiKey_UpArrow, "console_record 3"},   // past the oldest: the newest
      {ImGuiKey_DownArrow, "console_record 1"}, // past the newest: the oldest
  };
  for (const auto& s : steps) {
    field.Event(ImGuiInputTextFlags_CallbackHistory, s.key);
    EXPECT_STREQ(field.buffer, s.shown);
  }
}

TEST_F(Console, APopupClosesOnceTheMouseIsOverNeitherWindow) {
  overlay_test::GuiContext gui;
  window.visible = true;
  window.popupOpen = true;
  // One candidate makes highlighted 0 a valid index while the popup is drawn.
  window.candidates = {"console_record"};
  window.highlighted = 0;
  gui.Frame([&] { window.Draw(); });
  EXPECT_FALSE(window.popupOpen);
  EXPECT_TRUE(window.visible);
}

// 103 lines of 100 bytes make 10300, which is 60 over the limit. Dropping just 60 would leave part
// of a line, so the whole first line goes and 10200 bytes remain.
TEST(LogText, DropsWholeLeadingLinesPastTheLimit) {
  Debug_LogWindowClearText();
  const std::string line(99, 'a');
  for (int i = 0; i < 103; ++i) DebugOverlay_OnDebugOutput((line + "\n").c_str());
  std::string text = Debug_LogWindowText();
  EXPECT_LE(text.size(), kLogTextLimit);
  EXPECT_EQ(text.size() % 100, 0u);  // only whole lines went
  EXPECT_EQ(text[0], 'a');

  // Without a line break beyond the excess, the long line loses its start: the log keeps its
  // limit's worth of the line's end.
  Debug_LogWindowClearText();
  DebugOverlay_OnDebugOutput("x\r\n");
  DebugOverlay_OnDebugOutput(std::string(kLogTextLimit + 10, 'b').c_str());
  const std::string kept = Debug_LogWindowText();
  EXPECT_EQ(kept.size(), kLogTextLimit);
  EXPECT_EQ(kept.find_first_not_of('b'), std::string::npos) << "the start of the log went first";
  // These 6 bytes push a full log over its limit, and the first break past the excess is the new
  // one. Everything up to it goes, along with both break characters, which leaves "tail".
  DebugOverlay_OnDebugOutput("\n\rtail");
  EXPECT_EQ(Debug_LogWindowText(), "tail");
  Debug_LogWindowClearText();
}

// A line of megabytes arrives in the console's pieces (as an outside file traced whole
// would): the log stays within its limit all along, so each piece scans a bounded text and the
// whole line takes time in proportion to its length. The cut never splits a UTF-8 character.
TEST(LogText, OneLongLineInPiecesKeepsTheLogWithinItsLimit) {
  Debug_LogWindowClearText();
  const std::string piece = "\xC3\xA9" + std::string(1021, 'c');  // an accented letter, then plain bytes
  size_t largest = 0;
  for (int i = 0; i < 2048; ++i) {
    DebugOverlay_OnDebugOutput(piece.c_str());
    // Measured after every piece, since a check at the end alone would miss a log that grew too
    // large in between.
    largest = std::max(largest, Debug_LogWindowText().size());
  }
  EXPECT_LE(largest, kLogTextLimit);
  const std::string text = Debug_LogWindowText();
  ASSERT_FALSE(text.empty());
  // UTF-8 continuation bytes have the form 10xxxxxx, so a masked value of 0x80 would mean that the
  // character's first byte was cut away.
  EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0, 0x80u) << "the text starts inside a character";
  EXPECT_EQ(text.substr(text.size() - 1021), std::string(1021, 'c'));
  Debug_LogWindowClearText();
}

TEST(LogText, TakesLinesFromOtherThreads) {
  Debug_LogWindowClearText();
  std::thread other([] {
    for (int i = 0; i < 50; ++i) DebugOverlay_OnDebugOutput("o\n");
  });
  for (int i = 0; i < 50; ++i) DebugOverlay_OnDebugOutput("m\n");
  // Joining before the read ensures that all 100 lines are in. Their order is up to the scheduler,
  // so only totals are checked: 100 lines of 2 bytes are 200, far below the limit, and none may be
  // dropped.
  other.join();
  const std::string text = Debug_LogWindowText();
  EXPECT_EQ(text.size(), 200u);
  EXPECT_EQ(std::count(text.begin(), text.end(), 'o'), 50);
  Debug_LogWindowClearText();
}

}  // namespace bw::log_window_test
