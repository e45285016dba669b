// The claw machine: its dialogue's offer, checks and answers walked as the dialogue box walks
// them; a whole play, won and lost, with the pause, the music, the payment and the time each
// phase takes; the steering (left over right, no drop at 6 or less, the claw kept in its box);
// the prize list by the rules that allow food and the heart container, the item index given by
// class and the two single prizes; the prize pile and the claw drawn as the play stands.

#include <map>

#include "tests/fixtures/game/minigames/minigame_test_world.h"

namespace bw::game::claw_machine_test {

using namespace asset;

BW_VAR(State);
BW_VAR(ClawX);
BW_VAR(ClawY);
BW_VAR(ClawImg);
BW_VAR(Win);
BW_VAR(Prizes);
BW_VAR(DropItem);
BW_VAR(DropItemY);
BW_VAR(HeartContainerAvailable);
BW_VAR(WishStoneAvailable);
BW_VAR(DB_Init);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(AddRupees);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(From);
BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(WallInst);
BW_VAR(RoomIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);

BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_insert);

constexpr int32_t kHUD = 150;

// Item_Allowed by class: food and the heart container as the suite sets.
bool g_foodAllowed = true;
// Globals outlive a test, so SetUp puts both flags back to true.
bool g_heartAllowed = true;
// Classes 13 (food) and 18 (heart container) follow the flags; any other class, or a call without
// arguments, is allowed.
RValue& ItemAllowed(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const int c = argc > 0 ? Value(*args[0]).Int() : -1;
  Value_ResultSetReal(result, c == 13 ? g_foodAllowed : c == 18 ? g_heartAllowed : true);
  return result;
}

// A world with one claw machine, a HUD and a hero. Tests either run whole frames through Pay and
// Until, or set the machine's fields and fire a single event to look at one step alone.
class ClawMachine : public test::MinigameWorld {
 protected:
  // The pairs are event type and number: create, the four alarms, step, draw and clean up. They
  // match the events the machine defines.
  std::vector<TestObject> ExtraObjects() const override {
    return {{oClawMachine, "oClawMachine", sClawMachine, -1,
             {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}, {8, 0}, {12, 0}}},
            {oDialogueBox, "oDialogueBox", -1, -1, {}},
            {kHUD, "oHUD", -1, -1, {}}};
  }
  std::vector<TestSprite> ExtraSprites() const override { return {{sClawMachine, 32, 48, 1}}; }
  std::vector<CompiledRoutineEntry> Replacements() override {
    return {{"bws_Script_Item_Allowed", &ItemAllowed, nullptr}};
  }
  // The answers and globals must be in place before the machine is created, because its Create
  // event already asks for a light.
  void SetUp() override {
    g_foodAllowed = g_heartAllowed = true;
    MinigameWorld::SetUp();
    Answers()["Lighting_CreateLight"] = 3;
    Answers()["ObjIndexFromItemClass"] = kItem;
    Answers()["Gem_PickIndex"] = 7;
    Answers()["Vuderedo_PickIndex"] = 3;
    Answers()["Prob"] = true;
    hud_ = Inst(Create(0, 0, "Instances", kHUD));
    Value data;
    // Entries 0 to 47 take in entry 40, the rupees that the cost check reads.
    for (int c = 47; c >= 0; --c) {
      const Value item = Struct();
      Field(item, Amount) = 0;
      data.Set(c, item);
    }
    const Value inventory = Struct();
    Field(inventory, ItemData) = data;
    Glob(Inventory) = inventory;
    // -4 is the engine's "no instance" value; Pay checks that it has been replaced once the box
    // opens.
    Glob(DB_Inst) = -4;
    Glob(Paused) = false;
    Inst(Create(0, 0, "Instances", oTavin));
    // The spawner gives the room before the Create event runs.
    const Value fields = Struct();
    Field(fields, RoomIndex) = 0;
    // The position (64, 32) is the base of the coordinates expected further down, such as 67 = 64
    // + 3 for the pile.
    machine_ = Inst(CallScript("instance_create_layer", {64, 32, "Objs_Upper", oClawMachine, fields}));
    ASSERT_NE(machine_, nullptr);
    // Drops the calls made during creation, so a test counts its own calls alone.
    ForgetCalls();
  }
  void SetRupees(int n) { Field(Field(Glob(Inventory).Get(), ItemData)[40].Get(), Amount) = n; }
  static Value Cell(const Value& grid, int c, int r) { return CallScript("ds_grid_get", {grid, c, r}); }

  // The dialogue walked as the box walks it, taking the given choices at the offer: the texts
  // shown, then "exit N".
  std::vector<std::string> Walk(std::deque<int> choices) {
    const Value grid = Var(machine_, DB_Script);
    std::vector<std::string> shown;
    int row = 0;
    // The info row leads back to the offer, so a wrong table could loop for good; after 20 rows
    // the walk gives up with "no end".
    for (int guard = 0; guard < 20; ++guard) {
      const int code = Cell(grid, 0, row).Int();
      const Value arg = Cell(grid, 1, row);
      if (code == 7) {
        shown.push_back("exit " + std::to_string(arg.Int()));
        return shown;
      }
      // A cell holds either plain text or a method bound to the machine. The method yields the
      // text to show or, for code 5, the truth of the check.
      const bool method = CallScript("is_method", {arg}).Truthy();
      const Value said = method ? F().CallMethod(arg) : arg;
      if (code == 5) {
        // A check shows nothing and goes to column 2 when true, 3 when false. With no prizes left,
        // row 1 goes to row 2.
        row = Cell(grid, said.Truthy() ? 2 : 3, row).Int();
        continue;
      }
      shown.push_back(said.Text() != nullptr ? said.Text() : "?");
      // Answer k is read from column 2 + k, so choice 2 at the offer leads to row 5, the info
      // text. Plain texts, and an offer with no choices left, take column 2.
      int k = 0;
      if (code == 2 && !choices.empty()) {
        k = choices.front();
        choices.pop_front();
      }
      row = Cell(grid, 2 + k, row).Int();
    }
    shown.push_back("no end");
    return shown;
  }

  // The dialogue opened and closed with the exit code: the frames of the start.
  void Pay() {
    Var(machine_, DB_Init) = true;
    // This frame opens the box and the second one starts the play: the Step event waits for the
    // box to be gone and then reads the exit code, which must be set by then.
    Frame();
    ASSERT_NE(Glob(DB_Inst).Get(), -4);
    EXPECT_EQ(Var(Inst(Glob(DB_Inst).Get()), Script).Get(), Var(machine_, DB_Script).Get());
    CallScript("instance_destroy", {Glob(DB_Inst).Get()});
    Glob(DB_ExitCode) = 1;
    Frame();
  }
  // Frames until the state is `state` (at most `limit`); the frames taken.
  int Until(int state, int limit = 400) {
    // The frame in which the state appears is counted, and at least one frame is run even if the
    // machine is already in that state.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (Var(machine_, State) == state) return n;
    }
    ADD_FAILURE() << "state " << state << " never came";
    return -1;
  }

  CInstance* machine_ = nullptr;
  CInstance* hud_ = nullptr;
};

// The third case is short of both rupees and prizes, and the missing prizes are what gets
// reported. The last one asks for the info first, returns to the offer and then buys.
TEST_F(ClawMachine, TheDialogueChecksPrizesBeforeRupeesAndPaysOnlyABuy) {
  const std::string offer = "1 Play: 10 rupees";
  const std::string info = "Control the claw using Left and Right, press Sword button to drop claw.";
  const struct {
    int rupees, prizes;
    std::deque<int> choices;
    std::vector<std::string> shown;
  } cases[] = {
      {10, 5, {0}, {offer, "exit 1"}},
      {9, 5, {0}, {offer, "You don't have enough rupees.", "exit 0"}},
      {3, 0, {0}, {offer, "No more prizes left.", "exit 0"}},
      {50, 1, {1}, {offer, "exit 0"}},
      {50, 1, {2, 0}, {offer, info, offer, "exit 1"}},
  };
  for (const auto& c : cases) {
    SetRupees(c.rupees);
    Var(machine_, Prizes) = c.prizes;
    EXPECT_EQ(Walk(c.choices), c.shown) << c.rupees << " " << c.prizes;
  }
}

TEST_F(ClawMachine, APlayRunsTheClawDownAndBackAndEndsWithAPrizeOrNothing) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win);
    // Set before Pay, because the idle state rolls anew each frame and the roll of the starting
    // frame is the one that counts.
    Answers()["Prob"] = win;
    const double prizes = Var(machine_, Prizes).Real();
    Pay();
    EXPECT_EQ(Var(machine_, State).Real(), 2);
    EXPECT_TRUE(Glob(Paused).Get().Truthy());
    EXPECT_EQ(Var(hud_, AddRupees).Real(), -10);
    EXPECT_EQ(CallsOf("Music_Fade"), std::vector<std::string>{"Music_Fade(0.25, 12)"});
    EXPECT_EQ(CallsOf("UpdateState"), std::vector<std::string>{"UpdateState(0)"});
    EXPECT_EQ(Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(44, 1, 1)"});
    EXPECT_EQ(Var(machine_, Win).Truthy(), win) << "the roll of the starting frame";
    ForgetCalls();

    Held() = {"right"};
    Pressed() = {"sword"};
    // At 0.1 a frame the claw is at about 6 after 60 frames, which is not yet past the chute; the
    // 61st brings it to about 6.1 and the drop is taken.
    EXPECT_EQ(Until(3, 100), 61) << "the drop waits for the claw past 6";
    Held().clear();
    Pressed().clear();
    EXPECT_EQ(Var(machine_, ClawImg).Real(), 1) << "open";
    const int down = Until(4);
    // 50 steps of 0.08 make 4, and the state changes only above 4, so rounding in the sum decides
    // between the 50th and the 51st frame.
    EXPECT_TRUE(down == 50 || down == 51) << down;
    // Open, then closed, at the bottom: the closing alarm is set in the opening one's event, so
    // the runner may count its first frame in that same alarm phase.
    const int bottom = Until(5);
    EXPECT_TRUE(bottom == 89 || bottom == 90) << bottom;
    // A won prize leaves the stock as the lift begins, well before the item is handed out.
    EXPECT_EQ(Var(machine_, Prizes).Real(), win ? prizes - 1 : prizes);
    const int back = Until(6);
    // The way back from about 6.1 takes some 61 frames, the first of which ran within the wait for
    // state 5. The height needs only about 50 and then stays clamped at 0.
    EXPECT_TRUE(back == 60 || back == 61) << back << " after the first frame of the lift";
    EXPECT_EQ(Var(machine_, ClawX).Real(), 0);
    EXPECT_EQ(Var(machine_, ClawY).Real(), 0);
    ForgetCalls();
    // A loss waits out one alarm of 100. A win waits 60, then the ball falls: after n frames it is
    // at 0.25n + 0.01n(n - 1), which is 11.52 for 24 and 12.25 for 25, past the 12 needed. The
    // first fall frame shares the alarm's frame, so 60 + 24 + 45 = 129.
    EXPECT_EQ(Until(0), win ? 129 : 100);
    if (win) {
      const std::vector<CInstance*> items = Live(kItem);
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(CallsOf("HoldUpItem"), std::vector<std::string>{"HoldUpItem(" + std::to_string(items[0]->id) + ")"});
      EXPECT_TRUE(Glob(Paused).Get().Truthy()) << "the hold-up ends the pause";
      EXPECT_EQ(Var(items[0], Amount).Real(), 1);
      // The name is qualified because the test framework's base class has a member called Setup,
      // which would be found first.
      EXPECT_FALSE(Var(items[0], claw_machine_test::Setup).Truthy());
      EXPECT_EQ(Var(items[0], From).Real(), 2);
      EXPECT_EQ(Var(items[0], x).Real(), 64);
      EXPECT_EQ(Var(items[0], y).Real(), 32);
      CallScript("instance_destroy", {double(items[0]->id)});
    } else {
      EXPECT_EQ(CallsOf("UpdateState"), std::vector<std::string>{"UpdateState(1)"});
      EXPECT_FALSE(Glob(Paused).Get().Truthy());
      EXPECT_TRUE(CallsOf("HoldUpItem").empty());
    }
    EXPECT_EQ(CallsOf("Music_Fade"), std::vector<std::string>{"Music_Fade(1, 12)"});
    EXPECT_EQ(Recorder().Of("audio_stop_sound").back(), "audio_stop_sound(44)");
    ForgetCalls();
  }
}

TEST_F(ClawMachine, TheClawSteersLeftOverRightAndStaysInItsBox) {
  // Setting the state by hand skips the dialogue, so each Step event below is exactly one steering
  // step.
  Var(machine_, State) = 2;
  const struct {
    std::set<std::string> held;
    double from, to;
  } moves[] = {{{"left", "right"}, 3, 2.9}, {{"right"}, 10.95, 11}, {{"left"}, 0.05, 0}, {{}, 4, 4}};
  // Left wins when both keys are held. 10.95 + 0.1 and 0.05 - 0.1 overshoot the box and are
  // clamped to 11 and 0.
  for (const auto& m : moves) {
    Var(machine_, ClawX) = m.from;
    Held() = m.held;
    Event(machine_, 3, 0);
    EXPECT_NEAR(Var(machine_, ClawX).Real(), m.to, 1e-9) << m.from;
  }
  // At 6 exactly the drop is refused.
  Held().clear();
  Pressed() = {"sword"};
  Var(machine_, ClawX) = 6;
  Event(machine_, 3, 0);
  EXPECT_EQ(Var(machine_, State).Real(), 2);
  // One dropping step from 3.99 gives 4.07, which is above 4 and so changes the state; the clamp
  // then puts the height back to exactly 4.
  Var(machine_, State) = 3;
  Var(machine_, ClawY) = 3.99;
  Event(machine_, 3, 0);
  EXPECT_EQ(Var(machine_, ClawY).Real(), 4);
  EXPECT_EQ(Var(machine_, State).Real(), 4);
}

TEST_F(ClawMachine, ThePrizeListFollowsTheRulesAndEachSinglePrizeIsGivenOnce) {
  // What the list held when it was shuffled, by class; the class asked for is put first.
  std::map<int, int> held;
  int wanted = -1;
  // The hand-out takes entry 0 right after the shuffle, so whatever this hook leaves in front is
  // the prize.
  Recorder().answers["ds_list_shuffle"] = [&](RValue&, int, RValue* args) {
    const Value list(args[0]);
    held.clear();
    const int n = F().Call(ds_list_size, list).Int();
    for (int i = 0; i < n; ++i) ++held[F().Call(ds_list_find_value, list, i).Int()];
    const Value at = F().Call(ds_list_find_index, list, wanted);
    // While wanted is -1 nothing is moved and the first class added, food or coupon, is drawn.
    // That keeps the wishing stone and heart container unspent through the rules loop.
    if (at >= 0) {
      F().Call(ds_list_delete, list, at);
      F().Call(ds_list_insert, list, 0, wanted);
    }
  };
  // Without food its 75 entries are split as 15 for each of the five common classes, on top of
  // their usual 4, which gives 19. Either way the full list has 97 entries with both single
  // prizes.
  const struct {
    bool food, heart;
    std::map<int, int> list;
  } rules[] = {
      {true, true, {{13, 75}, {48, 4}, {14, 4}, {23, 4}, {27, 4}, {33, 4}, {47, 1}, {18, 1}}},
      {false, true, {{48, 19}, {14, 19}, {23, 19}, {27, 19}, {33, 19}, {47, 1}, {18, 1}}},
      {true, false, {{13, 75}, {48, 4}, {14, 4}, {23, 4}, {27, 4}, {33, 4}, {47, 1}}},
  };
  // Food and coupons draw their index at random, so a set of values is accepted. 7 and 3 are the
  // answers SetUp gives for the two index pickers, and classes without a rule of their own get 0.
  const struct {
    int itemClass;
    std::set<int> index;
  } prizes[] = {{13, {4, 5}}, {48, {0, 1, 2, 3, 4, 5}}, {14, {7}}, {23, {3}}, {27, {0}}, {33, {2}}, {47, {0}}, {18, {0}}};
  // Runs just the finishing step of a won play and returns the index of the item made, or -1 if
  // there is none. The items are destroyed so that the next call again finds exactly one.
  auto handOut = [&] {
    Var(machine_, State) = 8;
    Var(machine_, Win) = true;
    Event(machine_, 3, 0);
    const std::vector<CInstance*> items = Live(kItem);
    EXPECT_EQ(items.size(), 1u);
    const double index = items.empty() ? -1 : Var(items[0], Index).Real();
    for (CInstance* i : items) CallScript("instance_destroy", {double(i->id)});
    return index;
  };
  for (const auto& r : rules) {
    g_foodAllowed = r.food;
    g_heartAllowed = r.heart;
    handOut();
    EXPECT_EQ(held, r.list) << r.food << r.heart;
  }
  g_foodAllowed = g_heartAllowed = true;
  for (const auto& p : prizes) {
    wanted = p.itemClass;
    Answers()["ObjIndexFromItemClass"] = kItem;
    ScriptCalls().clear();
    const double index = handOut();
    EXPECT_EQ(CallsOf("ObjIndexFromItemClass"), std::vector<std::string>{"ObjIndexFromItemClass(" + std::to_string(p.itemClass) + ")"});
    EXPECT_TRUE(p.index.count(int(index))) << p.itemClass << " gave " << index;
  }
  EXPECT_FALSE(Var(machine_, WishStoneAvailable).Truthy());
  EXPECT_FALSE(Var(machine_, HeartContainerAvailable).Truthy());
  // The class asked for is still 18, which is no longer in the list, so the hook finds no place
  // for it and moves nothing.
  handOut();
  EXPECT_EQ(held.count(47) + held.count(18), 0u) << "neither is offered again";
  // Food and the five common classes remain.
  EXPECT_EQ(held.size(), 6u);
}

// The pile frame is 5 minus the prizes left, so 3 prizes show frame 2. The ball needs both a win
// and state 5 or 6: the first case has the win but is still steering, the third is over the chute
// but lost.
TEST_F(ClawMachine, ThePileAndTheClawAreDrawnAsThePlayStands) {
  const struct {
    int prizes, state;
    bool win;
    double clawY;
    int pileFrame;
    bool ball;
  } cases[] = {{5, 2, true, 0, 0, false}, {0, 5, true, 2.5, 5, true}, {3, 6, false, 0, 2, false}, {4, 6, true, 0, 1, true}};
  for (const auto& c : cases) {
    ForgetCalls();
    Var(machine_, Prizes) = c.prizes;
    Var(machine_, State) = c.state;
    Var(machine_, Win) = c.win;
    Var(machine_, ClawX) = 4;
    Var(machine_, ClawY) = c.clawY;
    Event(machine_, 8, 0);
    const std::vector<std::string> sprites = Recorder().Of("draw_sprite");
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0], "draw_sprite(" + std::to_string(sClawMachine_Pile) + ", " + std::to_string(c.pileFrame) + ", 67, 46)") << c.prizes;
    EXPECT_EQ(sprites.size(), c.ball ? 2u : 1u);
    char claw[96];
    // The claw's left edge is 64 + 2 + 4 = 70, and it is stretched as it goes down: a height of
    // 2.5 makes it 10.5 tall.
    std::snprintf(claw, sizeof claw, "draw_sprite_stretched(%d, 0, 70, 46, 9, %.10g)", int(sClawMachine_Claw), 8 + c.clawY);
    EXPECT_EQ(Recorder().Of("draw_sprite_stretched"), std::vector<std::string>{claw});
    EXPECT_EQ(Recorder().Of("draw_self").size(), 1u);
  }
}

TEST_F(ClawMachine, ItStandsBehindAWallOfItsFloorWithItsLight) {
  CInstance* wall = Inst(Var(machine_, WallInst).Get());
  ASSERT_NE(wall, nullptr);
  // The wall is offset from the machine by -4 and +3, giving (60, 35).
  EXPECT_EQ(Var(wall, x).Real(), 60);
  EXPECT_EQ(Var(wall, y).Real(), 35);
  EXPECT_EQ(Var(wall, FloorLevel).Real(), Var(machine_, FloorLevel).Real());
  // Create is run again with another room, to show that the light takes the machine's own room
  // number; its place is 64 + 12 and 32 + 20.
  Var(machine_, RoomIndex) = 2;
  ScriptCalls().clear();
  Event(machine_, 0, 0);
  EXPECT_EQ(CallsOf("Lighting_CreateLight").size(), 1u);
  EXPECT_NE(CallsOf("Lighting_CreateLight")[0].find("(2, 76, 52, 0.4,"), std::string::npos) << CallsOf("Lighting_CreateLight")[0];
}

}  // namespace bw::game::claw_machine_test
