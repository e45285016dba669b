// The dialogue box and its requests: the window's reveal and paging timed in steps with their
// sounds, the text forms, the answers and their wrap-around, method and sound rows run within a
// step, a cycle of them reported, the hero and the pause held and released, the gate during a
// room scroll, the text surface freed; MsgBox's queue and its builders, the chess question,
// DialogueCycle; and where the Draw places the box and its prompt.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::dialogue_box_test {

BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DB_MsgBoxQueue);
BW_VAR(DB_Script);
BW_VAR(Script);
BW_VAR(Status);
BW_VAR(SurfaceH);
BW_VAR(SurfaceY);
BW_VAR(Surface);
BW_VAR(LinesLeft);
BW_VAR(DialogueArray);
BW_VAR(InputChoice);
BW_VAR(CenterText);
BW_VAR(ShowBox);
BW_VAR(Y);
BW_VAR(YPos);
BW_VAR(TextX);
BW_VAR(TextY);
BW_VAR(Paused);
BW_VAR(State);
BW_VAR(RoomTransition);
BW_VAR(X);
BW_VAR(Font_Blue);
BW_VAR(Msg);
BW_FUNCTION(DialogueTest_Method);
BW_FUNCTION(DialogueTest_No);
BW_FUNCTION(DialogueTest_Text);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

constexpr int32_t kChess = asset::oDialogueBox_Chess, kMsg = asset::oDialogueBox_Msg, kBox = asset::oDialogueBox;
// Has to match the sprite registered in `ExtraSprites`, which is given the 200 by 62 size the Draw
// stretches the frame to.
constexpr int32_t kFrameSprite = 398;
constexpr int kTick = 169, kPage = 170, kRefusal = 94;

// What the stubs share with the tests: a test sets `pressed`, and the stubs append what they were
// asked to do, in call order.
struct Record {
  std::set<std::string> pressed;      // verbs input_check_pressed answers true for
  std::vector<std::string> calls;     // UpdateState(n), User_Save, sound n, method
  std::vector<int> stepsOfSound[2];   // steps at which the tick and the page sound played
  int step = 0;
};
// The stubs are plain functions with fixed signatures and get no fixture pointer, so they reach
// the record through this one static object. `SetUp` resets it, and looping tests reset it again
// for each case.
Record& R() {
  static Record r;
  return r;
}

BW_TEST_SCRIPT(DialogueTest_Method) {
  R().calls.push_back("method");
  Return(true);
}
// Gives a method row its false branch, and unlike `DialogueTest_Method` leaves no entry in
// `calls`.
BW_TEST_SCRIPT(DialogueTest_No) { Return(false); }
BW_TEST_SCRIPT(DialogueTest_Text) { Return("from a method"); }

// Answers from the set given to the current step, so one verb reads as pressed however often it is
// asked for within that step.
RValue& Pressed(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitBool(&result, R().pressed.count(Value(*args[0]).Text()) > 0);
  return result;
}
// Writes the state to `self`, so the hero's `State` changes only when the caller runs the script
// on the hero. This lets tests read 27 while a box is open and 1 after it closes.
RValue& HeroState(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  const Value state(*args[0]);
  R().calls.push_back("UpdateState(" + std::to_string(state.Int()) + ")");
  VariableRef::OfObject(Value_AsObject(self), State) = state;
  return result;
}
RValue& UserSave(CInstance*, CInstance*, RValue& result, int, RValue**) {
  R().calls.push_back("User_Save");
  return result;
}
// Tick and page sounds are kept by step number because their timing is tested; other sounds go
// into `calls`, where their order against scripts matters. The result 1 stands in for a sound
// handle.
void PlaySound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int sound = int(args[0].real);
  if (sound == kTick) R().stepsOfSound[0].push_back(R().step);
  if (sound == kPage) R().stepsOfSound[1].push_back(R().step);
  if (sound != kTick && sound != kPage) R().calls.push_back("sound " + std::to_string(sound));
  RValue_InitReal(&result, 1);
}
// Reports silence at all times, so a check for a sound that is still playing cannot hide a later
// one from the record.
void NotPlaying(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitBool(&result, false); }

class DialogueBox : public test::DungeonRoomWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  std::vector<std::string> GlobalScripts() const override { return {"DialogueBoxes"}; }
  std::vector<TestObject> ExtraObjects() const override {
    // The pairs are GameMaker event type and subtype: 0 Create, 3 with 2 End Step, 8 Draw and 12
    // Clean Up; the builders use 1 Destroy and 3 with 0 Step.
    return {{kBox, "oDialogueBox", kFrameSprite, -1, {{0, 0}, {3, 2}, {8, 0}, {12, 0}}},
            {kMsg, "oDialogueBox_Msg", -1, -1, {{0, 0}, {1, 0}, {3, 0}}},
            {kChess, "oDialogueBox_Chess", -1, -1, {{0, 0}, {1, 0}, {3, 0}}},
            {asset::oCamera, "oCamera", -1, -1, {}},
            {asset::oInventory, "oInventory", -1, -1, {}}};
  }
  std::vector<TestSprite> ExtraSprites() const override { return {{kFrameSprite, 200, 62, 1}}; }
  void SetUp() override {
    R() = Record();
    test::TestReplacements() = {{"bws_Script_input_check_pressed", &Pressed, nullptr},
                                {"bws_Script_UpdateState", &HeroState, nullptr},
                                {"bws_Script_User_Save", &UserSave, nullptr}};
    DungeonRoomWorld::SetUp();
    // The builders create the box on a layer of this name, so it must exist before a test calls
    // them.
    layers_.push_back(AddLayer("System"));
    const std::pair<const char*, BuiltinRoutine> stubs[] = {
        {"audio_play_sound", PlaySound}, {"audio_is_playing", NotPlaying}};
    for (const auto& [name, routine] : stubs) {
      int id = -1;
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      // The function table is global, so the real routine is saved before it is replaced;
      // `TearDown` puts it back, or the stub would leak into later tests.
      saved_.push_back({name, g_builtinFunctions.entries[id].routine});
      Function_Replace(name, routine);
    }
    // In GameMaker -1 selects the built-in font, so drawing text needs no font asset here.
    Glob(Font_Blue) = -1;
    Glob(Paused) = false;
    hero_ = Inst(Create(0, 0, "Instances", asset::oTavin));
    Var(hero_, State) = 1;
    camera_ = Inst(Create(0, 0, "Instances", asset::oCamera));
    Var(camera_, RoomTransition) = 0;
    // With the camera at 512, 256 and the default `Y` of 144, the frame lands at 540, 400 and its
    // text at 547, 407, the numbers the tests expect.
    Var(camera_, X) = 512;
    Var(camera_, test_Y()) = 256;
  }
  void TearDown() override {
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    saved_.clear();
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
    test::TestReplacements().clear();
  }
  static VariableName& test_Y() { return Y; }
  static VariableName& test_Msg() { return Msg; }

  // A grid of rows {code, argument, next...}.
  static Value Grid(std::vector<std::vector<Value>> rows) {
    // The grid is as wide as its longest row. The rows {0, text, 1} and {7, 3} make a 3 by 2 grid
    // whose last cell is never set and keeps the grid default of 0.
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    const Value g = CallScript("ds_grid_create", {double(width), double(rows.size())});
    for (size_t row = 0; row < rows.size(); ++row)
      for (size_t col = 0; col < rows[row].size(); ++col)
        CallScript("ds_grid_set", {g, double(col), double(row), rows[row][col]});
    return g;
  }
  CInstance* Open(const Value& grid) {
    // Creating the box runs its Create event before `Script` is assigned, the same order the
    // builders use, so the rows cannot be read until the first step.
    Glob(DB_Inst) = Create(0, 0, "System", kBox);
    CInstance* box = Inst(Glob(DB_Inst).Get());
    Var(box, Script) = grid;
    return box;
  }
  static bool Exists(const Value& id) { return CallScript("instance_exists", {id}).Truthy(); }
  // One step of the box: its End Step, then its Draw. "" or the error reported.
  std::string StepBox(CInstance* box, std::set<std::string> pressed = {}) {
    // Replaces the whole set, so a press lasts for one step and a call without verbs means nothing
    // is pressed.
    R().pressed = std::move(pressed);
    // The id is taken first because the End Step may destroy the box, and the Draw must then be
    // left out.
    const Value id = double(box->id);
    std::string error = RunEvent("bws_Object_oDialogueBox_Step_2", box);
    if (error.empty() && Exists(id)) error = RunEvent("bws_Object_oDialogueBox_Draw_0", box);
    // Counted after both events, so sounds played in the first step after a reset are recorded at
    // step 0.
    ++R().step;
    return error;
  }
  // Steps the box showing its page until it waits for the player: for a confirm (1) or, on a
  // prompt, for an answer (4).
  void StepUntilWaiting(CInstance* box, double status = 1) {
    // Presses nothing, and gives up after 60 steps so that a stuck box fails the check below
    // instead of hanging the run. A failed assertion leaves only this helper; the calling test
    // goes on.
    for (int s = 0; s < 60 && Var(box, Status).Get() != status; ++s) ASSERT_EQ(StepBox(box), "");
    ASSERT_EQ(Var(box, Status).Get().Real(), status);
  }
  static std::vector<std::string> Lines(CInstance* box) {
    std::vector<std::string> out;
    const Value a = Var(box, DialogueArray).Get();
    for (int i = 0; i < CallScript("array_length", {a}).Int(); ++i) out.push_back(a[i].Text());
    return out;
  }

  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

TEST_F(DialogueBox, APageRevealsLineByLineWaitsForAConfirmAndClosesWithItsExitCode) {
  struct Case {
    const char* text;
    // Code of the text row; the last case shows that code 4 reveals the text without tick or page
    // sounds.
    int code;
    std::vector<std::string> lines;
    std::vector<int> ticks, pages;  // steps counted from the one that runs the text row
  } cases[] = {
      // One line still grows the window to three: ticks at 0, 5 and 10, the page sound at 10.
      {"Hello", 0, {"Hello"}, {0, 5, 10}, {10}},
      {"Heading^Body", 0, {"Heading", "Body"}, {0, 5, 10}, {10}},
      // A text with both separators is split at backslashes only.
      {"a^b\\c", 0, {"a^b", "c"}, {0, 5, 10}, {10}},
      {"Hush", 4, {"Hush"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    R() = Record();
    // Row 0 shows the text and leads to row 1, whose code 7 ends the dialogue with exit code 3.
    CInstance* box = Open(Grid({{c.code, c.text, 1}, {7, 3}}));
    // Opening alone sets the pause and puts the hero in state 27, before any step has run.
    EXPECT_TRUE(Glob(Paused).Get().Truthy());
    EXPECT_EQ(Var(hero_, State).Get().Real(), 27);
    // The confirm verb is down in all eleven steps, which shows that a press during the reveal
    // neither hurries nor closes the page.
    for (int s = 0; s <= 10; ++s) ASSERT_EQ(StepBox(box, {"sword"}), "");
    EXPECT_EQ(Lines(box), c.lines);
    EXPECT_EQ(R().stepsOfSound[0], c.ticks);
    EXPECT_EQ(R().stepsOfSound[1], c.pages);
    // Three lines of 16 pixels, even for a text of one line.
    EXPECT_EQ(Var(box, SurfaceH).Get().Real(), 48);
    ASSERT_EQ(Var(box, Status).Get().Real(), 1) << "waiting from step 11";
    ASSERT_EQ(StepBox(box, {"action"}), "");
    EXPECT_TRUE(Exists(double(box->id))) << "the end row runs one step after the press";
    // The handle is kept here because the next step destroys the box, and the last check asks
    // whether the surface went with it.
    const Value surface = Var(box, Surface).Get();
    EXPECT_TRUE(CallScript("surface_exists", {surface}).Truthy());
    ASSERT_EQ(StepBox(box), "");
    EXPECT_FALSE(Exists(double(box->id)));
    EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 3);
    // -4 is GameMaker's `noone`: the global no longer names a box once the last one has closed.
    EXPECT_EQ(Glob(DB_Inst).Get().Real(), -4);
    EXPECT_FALSE(Glob(Paused).Get().Truthy());
    EXPECT_EQ(Var(hero_, State).Get().Real(), 1);
    EXPECT_FALSE(CallScript("surface_exists", {surface}).Truthy()) << "the box frees its text surface";
  }
}

// A four-line page turns like this for every text row; a question offers its answers only on
// the last page.
TEST_F(DialogueBox, FourLinesScrollAPageInSixMovesAndTheLastPageGoesOn) {
  for (int code : {0, 1}) {
    SCOPED_TRACE(code);
    R() = Record();
    // Row 1 exits with 0 and row 2 with 1. The plain text follows its first link to row 1, while
    // the question is answered with its second link, so the expected exit code equals `code` in
    // both passes.
    CInstance* box = Open(Grid({{code, "one\\two\\three\\four", 1, 2}, {7, 0}, {7, 1}}));
    StepUntilWaiting(box);
    ASSERT_EQ(StepBox(box), "");
    ASSERT_EQ(Var(box, Status).Get().Real(), 1) << "the first page waits for a press";
    ASSERT_EQ(StepBox(box, {"sword"}), "");  // the press starts the scroll
    // Drops the sounds of the first reveal, so that only those of the scroll are compared.
    R().stepsOfSound[0].clear();
    R().stepsOfSound[1].clear();
    // Taken after the press step, so the first move of the scroll counts as step 0 and the sixth
    // as step 25.
    const int start = R().step;
    while (Var(box, Status).Get() != 1 && R().step - start < 60) ASSERT_EQ(StepBox(box), "");
    std::vector<int> ticks;
    for (int s : R().stepsOfSound[0]) ticks.push_back(s - start);
    EXPECT_EQ(ticks, (std::vector<int>{0, 5, 10, 15, 20, 25}));
    ASSERT_EQ(R().stepsOfSound[1].size(), 1u);
    EXPECT_EQ(R().stepsOfSound[1][0] - start, 25);
    // One page is three lines of 16 pixels, so the text has moved up by 48 and only the fourth
    // line is left.
    EXPECT_EQ(Var(box, SurfaceY).Get().Real(), -48);
    EXPECT_EQ(Var(box, LinesLeft).Get().Real(), 1);
    if (code == 1) {
      // The question needs one more step, without a press, to go from waiting to offering its
      // answers.
      ASSERT_EQ(StepBox(box), "");
      ASSERT_EQ(Var(box, Status).Get().Real(), 4) << "the last page offers the answers";
      ASSERT_EQ(StepBox(box, {"right"}), "");
    }
    ASSERT_EQ(StepBox(box, {"sword"}), "");
    ASSERT_EQ(StepBox(box), "");
    EXPECT_FALSE(Exists(double(box->id)));
    EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), code);
  }
}

TEST_F(DialogueBox, AnswersWrapAroundAndChooseTheirRow) {
  struct Case {
    int code;
    std::vector<std::set<std::string>> presses;  // one set per step once the answers are offered
    // The links 1, 2 and 3 lead to exit codes 10, 11 and 12, so the exit code tells which answer
    // was taken.
    double exitCode;
  } cases[] = {
      {1, {{"sword"}}, 10},                      // "Yes" is where the cursor starts
      {1, {{"right"}, {"action"}}, 11},
      {1, {{"left"}, {"sword"}}, 11},            // left from the first answer goes to the last
      {2, {{"left"}, {"sword"}}, 12},
      {2, {{"right"}, {"right"}, {"right"}, {"sword"}}, 10},  // right from the last goes to the first
      {3, {{"left", "right"}, {"sword"}}, 10},   // both in one step cancel out
      {3, {{"right"}, {"sword"}}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " after " << c.presses.size() << " steps");
    // One grid serves all three prompt codes, so the cases differ only in code and presses.
    CInstance* box = Open(Grid({{c.code, "Well?", 1, 2, 3}, {7, 10}, {7, 11}, {7, 12}}));
    StepUntilWaiting(box);
    ASSERT_EQ(StepBox(box), "");
    ASSERT_EQ(Var(box, Status).Get().Real(), 4) << "a prompt on the last page offers its answers without a press";
    for (const auto& p : c.presses) ASSERT_EQ(StepBox(box, p), "");
    // The press only picks the row; the end row it leads to runs in this further step.
    ASSERT_EQ(StepBox(box), "");
    EXPECT_FALSE(Exists(double(box->id)));
    EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), c.exitCode);
  }
}

TEST_F(DialogueBox, MethodAndSoundRowsRunInTheStepTheyAreReached) {
  // Wraps the script as a function value, the form in which a grid cell can hold it.
  const Value yes = RoutineFrame::FunctionValue(DialogueTest_Method);
  const Value no = RoutineFrame::FunctionValue(DialogueTest_No);
  struct Case {
    Value method;
    double exitCode;
    // The full call order: the hero is taken when the box opens and let go last, after the method
    // and sound rows have run.
    std::vector<std::string> calls;
  } cases[] = {{yes, 2, {"UpdateState(27)", "method", "sound 94", "UpdateState(1)"}},
               {no, 1, {"UpdateState(27)", "UpdateState(1)"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    R() = Record();
    // A method row, then on true the refusal sound and the end; all in the first step.
    CInstance* box = Open(Grid({{5, c.method, 2, 1}, {7, 1}, {6, 3}, {7, 2}}));
    // Row 0 calls the method. True leads to row 2, which plays the refusal sound and goes on to
    // row 3 with exit code 2; false leads straight to row 1 with exit code 1.
    ASSERT_EQ(StepBox(box), "");
    EXPECT_FALSE(Exists(double(box->id)));
    EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), c.exitCode);
    EXPECT_EQ(R().calls, c.calls);
    EXPECT_FALSE(Glob(Paused).Get().Truthy()) << "released in the same step";
    // No text row was reached, so no window grew and no tick was heard.
    EXPECT_TRUE(R().stepsOfSound[0].empty());
  }
}

TEST_F(DialogueBox, RowsThatLeadBackIntoEachOtherAreReportedNotRunForEver) {
  const Value yes = RoutineFrame::FunctionValue(DialogueTest_Method);
  // Row 0 leads to row 1, whose method returns true and leads back to row 0. The end row is linked
  // only to false, so nothing in the grid breaks the loop.
  CInstance* box = Open(Grid({{6, 1}, {5, yes, 0, 2}, {7, 0}}));
  const std::string error = StepBox(box);
  EXPECT_NE(error.find("form a cycle"), std::string::npos) << error;
}

TEST_F(DialogueBox, TextFromAMethodAndTheInventoryScreenKeepingThePause) {
  const Value text = RoutineFrame::FunctionValue(DialogueTest_Text);
  // The inventory exists before the box opens, and it decides what closing does: the hero goes to
  // state 26 instead of 1 and the game stays paused.
  Create(0, 0, "Instances", asset::oInventory);
  CInstance* box = Open(Grid({{0, text, 1}, {7, 0}}));
  StepUntilWaiting(box);
  EXPECT_EQ(Lines(box), std::vector<std::string>{"from a method"});
  ASSERT_EQ(StepBox(box, {"sword"}), "");
  ASSERT_EQ(StepBox(box), "");
  EXPECT_FALSE(Exists(double(box->id)));
  EXPECT_EQ(Var(hero_, State).Get().Real(), 26) << "back to the inventory screen";
  EXPECT_TRUE(Glob(Paused).Get().Truthy());
}

TEST_F(DialogueBox, NothingAdvancesOrDrawsWhileTheRoomScrollsOrTheHeroIsMoved) {
  CInstance* box = Open(Grid({{0, "Wait", 1}, {7, 0}}));
  // One ungated step first, so the box has a position and a height that the gates can be seen to
  // leave alone.
  ASSERT_EQ(StepBox(box), "");
  EXPECT_EQ(Var(box, x).Get().Real(), 512 + 28);
  EXPECT_EQ(Var(box, y).Get().Real(), 256 + 144);
  struct Gate {
    double transition, state;
  } gates[] = {{1, 1}, {0, 5}};
  for (const Gate& g : gates) {
    Var(camera_, RoomTransition) = g.transition;
    Var(hero_, State) = g.state;
    // Moves the camera so that a Draw that got through would show: it would put the box at 28
    // instead of leaving it at 540.
    Var(camera_, X) = 0;
    const double h = Var(box, SurfaceH).Get().Real();
    // Eight steps are longer than the five between two lines of a reveal, so a box still running
    // would have grown.
    for (int s = 0; s < 8; ++s) ASSERT_EQ(StepBox(box), "");
    EXPECT_EQ(Var(box, SurfaceH).Get().Real(), h);
    EXPECT_EQ(Var(box, x).Get().Real(), 540) << "not placed: not drawn";
    Var(camera_, RoomTransition) = 0;
    Var(camera_, X) = 512;
    Var(hero_, State) = 27;
  }
  // It takes the hero and the pause back and goes on where it stopped.
  Var(hero_, State) = 1;
  StepUntilWaiting(box);
  EXPECT_EQ(Var(hero_, State).Get().Real(), 27);
  EXPECT_TRUE(Glob(Paused).Get().Truthy());
}

TEST_F(DialogueBox, TheDrawPlacesTheBoxAndItsPrompt) {
  struct Case {
    int code;
    const char* text;
    double yPos;  // -1: no Yes/No prompt
  } cases[] = {{1, "one", 24}, {1, "one\\two", 32}, {1, "a\\b\\c", 56}, {0, "one", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CInstance* box = Open(Grid({{c.code, c.text, 1, 1}, {7, 0}}));
    // The Draw writes `YPos` only for code 1, so the -1 survives when the row is plain text.
    Var(box, YPos) = -1;
    StepUntilWaiting(box);
    EXPECT_EQ(Var(box, TextX).Get().Real(), 547);
    EXPECT_EQ(Var(box, TextY).Get().Real(), 407);
    EXPECT_EQ(Var(box, YPos).Get().Real(), c.yPos);
    // These boxes are never answered, so each is removed by hand before the next case opens its
    // own.
    CallScript("instance_destroy", {double(box->id)});
  }
  // Without a camera the frame is centred in view 0.
  CallScript("instance_destroy", {double(camera_->id)});
  CInstance* box = Open(Grid({{0, "x", 1}, {7, 0}}));
  // Set after opening to replace the default 144; the offset counts from the top of the view in
  // this branch too.
  Var(box, test_Y()) = 60;
  ASSERT_EQ(StepBox(box), "");
  const Value cam = CallScript("view_get_camera", {0});
  const double expectX = CallScript("camera_get_view_x", {cam}).Real() +
                         (CallScript("camera_get_view_width", {cam}).Real() - 200) / 2;
  EXPECT_EQ(Var(box, x).Get().Real(), expectX);
  EXPECT_EQ(Var(box, y).Get().Real(), CallScript("camera_get_view_y", {cam}).Real() + 60);
}

// MsgBox: a second message in the same step waits; it shows at the default place, with its sound
// and method when it opens; both builders go together once the last box has closed.
TEST_F(DialogueBox, MessagesQueueBehindTheOpenBoxAndFollowWithoutAGap) {
  const Value method = RoutineFrame::FunctionValue(DialogueTest_Method);
  // Returns the builder when the message opens at once; a message that has to queue returns -4, as
  // the second call shows.
  const Value first = CallScript("MsgBox", {"First"});
  ASSERT_TRUE(Exists(first));
  CInstance* box1 = Inst(Glob(DB_Inst).Get());
  ASSERT_NE(box1, nullptr);
  EXPECT_EQ(Var(box1, test_Y()).Get().Real(), 144);
  EXPECT_FALSE(Var(box1, CenterText).Get().Truthy());
  R().calls.clear();
  // Passes a place of 60 and centring on purpose: the box opened from the queue is later found at
  // 144 and not centred.
  EXPECT_EQ(CallScript("MsgBox", {"Second?", true, kRefusal, method, 60, true}).Real(), -4);
  EXPECT_TRUE(R().calls.empty()) << "neither the sound nor the method of a queued message runs yet";
  // The grid's id is read while its builder still exists; the last check needs it after the
  // builder is gone.
  const Value grid1 = Var(Inst(first), DB_Script).Get();
  StepUntilWaiting(box1);
  R().calls.clear();
  ASSERT_EQ(StepBox(box1, {"sword"}), "");
  ASSERT_EQ(StepBox(box1), "");
  EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 0);
  CInstance* box2 = Inst(Glob(DB_Inst).Get());
  ASSERT_NE(box2, nullptr) << "the queued message opens as the first box goes";
  EXPECT_NE(box2, box1);
  // The first box lets the hero go before the queued message runs its method, and the new box
  // takes the hero again before the sound plays.
  EXPECT_EQ(R().calls, (std::vector<std::string>{"UpdateState(1)", "method", "UpdateState(27)", "sound 94"}));
  EXPECT_EQ(Var(box2, test_Y()).Get().Real(), 144);
  EXPECT_FALSE(Var(box2, CenterText).Get().Truthy());
  // The first builder stays while the second box shows.
  ASSERT_EQ(RunEvent("bws_Object_oDialogueBox_Msg_Step_0", Inst(first)), "");
  // The builder's Step looks at the global box, which now names the second one, so it must not
  // free its grid yet.
  ASSERT_TRUE(Exists(first));
  StepUntilWaiting(box2, 4);
  ASSERT_EQ(StepBox(box2, {"sword"}), "") << "Yes";
  ASSERT_EQ(StepBox(box2), "");
  // In the builder's grid the first answer links to row 2, which exits with 1; "No" would take row
  // 1 and exit with 0.
  EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 1);
  CInstance* second = Inst(CallScript("instance_find", {kMsg, 1}));
  const Value grid2 = Var(second, DB_Script).Get();
  for (CInstance* b : {Inst(first), second}) ASSERT_EQ(RunEvent("bws_Object_oDialogueBox_Msg_Step_0", b), "");
  EXPECT_EQ(CallScript("instance_number", {kMsg}).Int(), 0);
  // 5 is GameMaker's type number for a grid. Both grids must be gone, since each builder frees its
  // own in Destroy.
  for (const Value& g : {grid1, grid2}) EXPECT_FALSE(CallScript("ds_exists", {g, 5}).Truthy());
}

TEST_F(DialogueBox, TheChessQuestionStartsOnCancelAndLeftChoosesNewGame) {
  const Value vars = Struct();
  // The text travels in the creation struct because the builder's Create event already reads
  // `Msg`; setting it afterwards would be too late.
  Field(vars, test_Msg()) = "Resign?";
  CallScript("instance_create_layer", {0, 0, "System", kChess, vars});
  CInstance* box = Inst(Glob(DB_Inst).Get());
  ASSERT_NE(box, nullptr);
  StepUntilWaiting(box, 4);
  EXPECT_EQ(Var(box, InputChoice).Get().Real(), 0);
  ASSERT_EQ(StepBox(box, {"left"}), "");
  ASSERT_EQ(StepBox(box, {"sword"}), "");
  ASSERT_EQ(StepBox(box), "");
  // Left from answer 0 wraps to answer 2, "New Game". Its link is row 3, which the builder filled
  // with exit code 2.
  EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 2);
}

TEST_F(DialogueBox, DialogueCycleShowsEveryLineOnceBeforeAnyRepeats) {
  const Value lines = Array({"a", "b", "c"});
  // Indexes 0 and 2 are used up, so 1 is the only choice left and the first result is certain.
  const Value used = Array({0, 2});
  EXPECT_EQ(CallScript("DialogueCycle", {lines, used}).Real(), 1);
  std::vector<double> kept;
  for (int i = 0; i < CallScript("array_length", {used}).Int(); ++i) kept.push_back(used[i].Real());
  // The chosen index is appended to the caller's own array, and the call saves once.
  EXPECT_EQ(kept, (std::vector<double>{0, 2, 1}));
  EXPECT_EQ(R().calls, std::vector<std::string>{"User_Save"});
  const double next = CallScript("DialogueCycle", {lines, used}).Real();
  ASSERT_EQ(CallScript("array_length", {used}).Int(), 1) << "a full cycle starts again";
  // With all three used, the list restarts with just the new choice. The test compares it with the
  // returned index and does not assume which line comes up.
  EXPECT_EQ(used[0].Real(), next);
  // Indexes no longer in the list never block a choice.
  const Value stale = Array({7});
  EXPECT_EQ(CallScript("DialogueCycle", {Array({"only"}), stale}).Real(), 0);
}

}  // namespace bw::game::dialogue_box_test
