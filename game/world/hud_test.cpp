// The HUD: its layout on either side, the zero-padded numbers and the hero's marker height; the
// End Step's count-ups, rupee transfer with its cap, flash, banner, colours and map flags, and the
// pendant hint; the Draw's hearts, equipped item, keys, progress column, small-map marker and the
// ending's fade, read from the draw calls it makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::hud_test {

BW_VAR(MainSide);
BW_VAR(MapSide);
BW_VAR(HeartsX);
BW_VAR(HeartsY);
BW_VAR(SmallMapX);
BW_VAR(SmallMapY);
BW_VAR(PendantsX);
BW_VAR(PendantsY);
BW_VAR(CrystalsX);
BW_VAR(DungeonIconsY);
BW_VAR(DungeonY);
BW_VAR(DungeonTavinY);
BW_VAR(ItemX);
BW_VAR(ItemY);
BW_VAR(LampX);
BW_VAR(LampY);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Secret);
BW_VAR(SaveLevel);
BW_VAR(CurrentRoomIndex);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(AddHealth);
BW_VAR(AddMagic);
BW_VAR(AddMagicSoundCounter);
BW_VAR(AddRupees);
BW_VAR(HealthLowPulseDir);
BW_VAR(HealthLowPulseColor);
BW_VAR(ShowLevelName);
BW_VAR(ShowLevelName_Alpha);
BW_VAR(CheckPendentSecret);
BW_VAR(MagicW);
BW_VAR(RupeesStr);
BW_VAR(AttackColor);
BW_VAR(DefenseColor);
BW_VAR(ArrowsColor);
BW_VAR(BombsColor);
BW_VAR(DrawMap);
BW_VAR(DrawCompass);
BW_VAR(MapHidden);
BW_VAR(BossesDefeated);
BW_VAR(ShowCrystals);
BW_VAR(MainAlpha);
BW_VAR(Offset);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Rupees);
BW_VAR(Challenges);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(House_Inside);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(DarkScreenAlpha);
BW_VAR(Exiting);
BW_VAR(ExitFade);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(DungeonNames);
BW_VAR(TavinSpr_DungeonIcon);
BW_VAR(Font_Blue);
BW_VAR(FontNumbers);
BW_VAR(Font_ItemValues);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

// Registered under this index in ExtraObjects and created by the last test to bring on the
// ending's fade.
constexpr int32_t oSorvane_End = 1;
constexpr int kHealthTick = 102, kMagicTick = 120, kRupeeSound = 143;

// Links the replacement routines with the tests. The routines append to the two lists, while a
// test sets the pendants and the two flags to choose what the routines answer. SetUp starts each
// test with a fresh one.
struct Record {
  std::vector<std::string> sounds;  // "step sound"
  std::vector<std::string> draws;
  std::set<int> pendants;           // Pendant_Check answers true for
  bool curseMapHidden = false;
  bool rupeeSoundPlaying = false;
  // Advanced by EndStep after the event has run, so a sound carries the number of the step that
  // played it, counted from 0.
  int step = 0;
};
// The replacements are plain function pointers and can't carry state of their own, so they reach
// the record through this one static.
Record& R() {
  static Record r;
  return r;
}

// Ten significant digits keep the colour 16777215 whole, where plain %g would give 1.67772e+07.
// Whole numbers come out without a decimal point and -68.5 stays as it is, which the expected
// strings rely on. It reads the real field directly, so it is for numbers only.
std::string Num(const RValue& v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v.real);
  return buf;
}
// draw_text may be handed a string or a number, so the kind is checked before Num would read the
// real field.
std::string Text(const RValue& v) {
  const Value value(v);
  return value.Kind() == KIND_STRING ? value.Text() : Num(v);
}
// Keeps the step and the sound's id and ignores priority and loop. The 1 it returns stands for the
// handle of the playing sound.
void PlaySound(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  R().sounds.push_back(std::to_string(R().step) + " " + Num(args[0]));
  RValue_InitReal(&result, 1);
}
// Stopping leaves no trace in the record, so the sound lists hold starts only.
void StopSound(RValue&, CInstance*, CInstance*, int, RValue*) {}
// Answers from the flag, not from what was played. With the default false, each step of a rupee
// transfer starts the sound again; the test of the ten-step repeat sets it to true.
void IsPlaying(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitBool(&result, R().rupeeSoundPlaying); }
// Draw calls as text: "sprite S F X Y", "ext S F X Y colour alpha", "text X Y T", "alpha A", ...
void DrawSprite(RValue&, CInstance*, CInstance*, int, RValue* a) {
  R().draws.push_back("sprite " + Num(a[0]) + " " + Num(a[1]) + " " + Num(a[2]) + " " + Num(a[3]));
}
void DrawSpriteExt(RValue&, CInstance*, CInstance*, int, RValue* a) {
  // Arguments 4 to 6, the scales and the rotation, are left out, so a change in them goes
  // unnoticed by these tests.
  R().draws.push_back("ext " + Num(a[0]) + " " + Num(a[1]) + " " + Num(a[2]) + " " + Num(a[3]) + " " + Num(a[7]) +
                      " " + Num(a[8]));
}
void DrawStretched(RValue&, CInstance*, CInstance*, int, RValue* a) {
  // Keeps the sprite and argument 4, the width; place and height are not recorded.
  R().draws.push_back("stretched " + Num(a[0]) + " " + Num(a[4]));
}
void DrawText(RValue&, CInstance*, CInstance*, int, RValue* a) {
  R().draws.push_back("text " + Num(a[0]) + " " + Num(a[1]) + " " + Text(a[2]));
}
void SetAlpha(RValue&, CInstance*, CInstance*, int, RValue* a) { R().draws.push_back("alpha " + Num(a[0])); }
void SetColour(RValue&, CInstance*, CInstance*, int, RValue* a) { R().draws.push_back("colour " + Num(a[0])); }
void DrawRectangle(RValue&, CInstance*, CInstance*, int, RValue* a) {
  // Keeps the left edge and the bottom edge, arguments 0 and 3.
  R().draws.push_back("rectangle " + Num(a[0]) + " " + Num(a[3]));
}
// For font and alignment calls, which would otherwise add entries between the draws the tests
// compare.
void Ignore(RValue&, CInstance*, CInstance*, int, RValue*) {}

// Script replacements get an array of pointers to their arguments, while the built-in ones above
// get the values in a row, hence the extra dereference here.
RValue& PendantCheck(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitBool(&result, R().pendants.count(Value(*args[0]).Int()) > 0);
  return result;
}
RValue& CurseCheck(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // Answers for curse 11 alone, the one the End Step asks about for MapHidden; another number gets
  // false even with the flag set.
  RValue_InitBool(&result, Value(*args[0]).Int() == 11 && R().curseMapHidden);
  return result;
}
RValue& MaxAmount(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // Class 1, the arrows, holds 30 and each other class 10. The colour test uses 29 and 30 arrows
  // to stand on both sides of that limit.
  RValue_InitReal(&result, Value(*args[0]).Int() == 1 ? 30 : 10);
  return result;
}
// Leaves the result as it came in, so it fits only a script whose result is not used, such as
// HealthCheckSound in the End Step.
RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
// Every class shows as the item parent; an empty slot's class -1 as none.
RValue& ItemObject(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitReal(&result, Value(*args[0]).Int() < 0 ? -1 : 212);
  return result;
}
// Sets Offset on the calling instance as well as returning it. A test can therefore fill Offset
// with other numbers and see afterwards whether the item was drawn at all.
RValue& PosOffset(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  const Value offset = RoutineFrame::Array({1, 2});
  VariableRef::OfObject(Value_AsObject(self), Offset) = offset;
  RValue_Assign(&result, offset.Raw());
  return result;
}

// Builds a small game around one HUD: inventory, level, hero, camera and settings. Tests change
// that state through Item, Var, Field and Glob, run EndStep or Draw, and read back the HUD's
// variables or the record. EndStep and Draw stay separate, so a test can set a drawn value by hand
// without the End Step working it out again.
class Hud : public test::DungeonRoomWorld {
 protected:
  std::vector<TestObject> ExtraObjects() const override {
    // The pairs are event type and number: Create, alarms 0 to 2, End Step and Draw. The other
    // objects have no events here and only need to exist as something to find or create.
    return {{asset::oHUD, "oHUD", -1, -1, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {8, 0}}},
            {asset::oCamera, "oCamera", -1, -1, {}},
            {asset::oIntro, "oIntro", -1, -1, {}},
            {asset::oDialogueBox, "oDialogueBox", -1, -1, {}},
            {asset::oPendantAlert, "oPendantAlert", -1, -1, {}},
            {oSorvane_End, "oSorvane_End", -1, -1, {}}};
  }
  // The order matters. The record is cleared before anything can write to it, the script
  // replacements are in place before the world is set up, and the game's state is complete before
  // the first End Step reads it.
  void SetUp() override {
    R() = Record();
    test::TestReplacements() = {{"bws_Script_Pendant_Check", &PendantCheck, nullptr},
                                {"bws_Script_Curse_Check", &CurseCheck, nullptr},
                                {"bws_Script_Inventory_MaxAmount", &MaxAmount, nullptr},
                                {"bws_Script_HealthCheckSound", &Nothing, nullptr},
                                {"bws_Script_ObjIndexFromItemClass", &ItemObject, nullptr},
                                {"bws_Script_Inventory_GetPosOffset", &PosOffset, nullptr}};
    DungeonRoomWorld::SetUp();
    layers_.push_back(AddLayer("System"));
    const std::pair<const char*, BuiltinRoutine> stubs[] = {
        {"audio_play_sound", PlaySound},   {"audio_stop_sound", StopSound},    {"audio_is_playing", IsPlaying},
        {"draw_sprite", DrawSprite},       {"draw_sprite_ext", DrawSpriteExt}, {"draw_sprite_stretched", DrawStretched},
        {"draw_text", DrawText},           {"draw_set_alpha", SetAlpha},       {"draw_set_colour", SetColour},
        {"draw_rectangle", DrawRectangle}, {"draw_set_font", Ignore},          {"draw_set_halign", Ignore}};
    for (const auto& [name, routine] : stubs) {
      int id = -1;
      // A name the runner doesn't know ends SetUp here. TearDown still runs then, and saved_ holds
      // just the routines swapped so far.
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      // The function table is global and outlives the test, so the real routine is kept before it
      // is replaced.
      saved_.push_back({name, g_builtinFunctions.entries[id].routine});
      Function_Replace(name, routine);
    }
    // The inventory: every class with an amount, eight owned flags and a level; the catalogue.
    Value items = Array({}), catalogue = Array({});
    for (int c = 0; c < 51; ++c) {
      const Value state = Struct();
      // Classes 1 and 5 keep their amount in an array because the End Step reads Amount[0] for
      // arrows and bombs; the purse and magic are read as plain numbers.
      Field(state, Amount) = (c == 1 || c == 5) ? Array({0}) : Value(0);
      Field(state, Owns) = Array({false, false, false, false, false, false, false, false});
      Field(state, Index) = -1;
      items.Set(c, state);
      const Value entry = Struct();
      // Type 4 for class 39 serves the equipped-item test, where that class shows its amount even
      // at 0.
      Field(entry, Type) = c == 39 ? 4 : 1;
      catalogue.Set(c, entry);
    }
    const Value inventory = Struct();
    Field(inventory, ItemData) = items;
    // Bag -1 and slot -1 mean nothing is equipped; the item test points them at bag 0, slot 0, the
    // slot built below.
    Field(inventory, SlotEquiped) = Array({-1, -1});
    const Value slot = Struct();
    Field(slot, ItemClass) = 44;
    Field(slot, ItemIndex) = 2;
    Field(slot, Amount) = 1;
    const Value bag = Struct();
    Field(bag, Slots) = Array({slot});
    Field(inventory, Bags) = Array({bag});
    Glob(Inventory) = inventory;
    Glob(ItemData) = catalogue;
    const Value room = Struct();
    // -1 is the value the End Step's pendant check looks for before it searches the doors.
    Field(room, Secret) = -1;
    const Value level = Struct();
    Field(level, Index) = 2;
    Field(level, Rooms) = Array({room});
    Field(level, SwitchBlock_ActiveColor) = 1;
    // The four map pictures get numbers above 900 that differ from each other, so the layer test
    // can tell which were drawn and in what order.
    Field(level, Map_Sprite_All) = 901;
    Field(level, Map_Sprite_Explored) = 902;
    Field(level, Map_Sprite_Doors_Explored) = 903;
    Field(level, Map_Sprite_Doors_All) = 904;
    Glob(Level) = level;
    Glob(SaveLevel) = false;
    Glob(CurrentRoomIndex) = 0;
    Glob(ChallengeOptions) = Array({0, 0, 0, 0, 0, 0});
    // ChallengeOptions[5] picks the entry: 0 gives -1, no cap, and 1 gives a purse cap of 99.
    Glob(ChallengeMaxArray_Rupees) = Array({-1, 99});
    Glob(Challenges) = Array({false});
    const Value user = Struct();
    // Entry 2 switches the HUD panel on; the last test turns it off.
    Field(user, Prefs) = Array({true, true, true});
    Glob(Users) = Array({user});
    Glob(UserIndex) = 0;
    Glob(DungeonNames) = Array({"Outside", "One", "Two"});
    Glob(TavinSpr_DungeonIcon) = 950;
    for (VariableName* font : {&Font_Blue, &FontNumbers, &Font_ItemValues}) Glob(*font) = -1;
    hero_ = Inst(Create(100, 200, "Instances", asset::oTavin));
    for (VariableName* v : {&AttackPoints, &DefensePoints}) Var(hero_, *v) = 1;
    for (VariableName* v : {&StandingOnMap, &StandingOnCompass, &House_Inside}) Var(hero_, *v) = false;
    CInstance* camera = Inst(Create(0, 0, "Instances", asset::oCamera));
    // Far from 0 so that a place taken relative to the camera shows in the result: the hint's x of
    // 1100 is 1000 + 100.
    Var(camera, X) = 1000;
    Var(camera, test_Y()) = 2000;
    hud_ = Inst(Create(0, 0, "System", asset::oHUD));
    // A frame's End Step comes before its Draw: the first one sets what the Draw reads.
    ASSERT_EQ(EndStep(), "");
    // Forgets the End Step just run, so that step numbers in the tests count from 0.
    R().step = 0;
    R().sounds.clear();
  }
  // Puts the real built-ins back before the world is taken down. The script replacements stay
  // until the base class has finished with it.
  void TearDown() override {
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    saved_.clear();
    DungeonRoomWorld::TearDown();
    test::TestReplacements().clear();
  }
  static VariableName& test_Y() { return Y; }

  // Gives a reference into the live inventory, so assigning to Item(40, Amount) changes the very
  // purse the End Step reads.
  static VariableRef Item(int c, VariableName& field) { return Field(Field(Glob(Inventory).Get(), ItemData).Get()[c], field); }
  // One step as the runner runs it for the HUD: its alarms counted down (alarm 0 firing), then
  // its End Step.
  std::string EndStep() {
    // Alarms run down before the End Step, which is what makes a pause of 2 mean every second
    // step: set in step 0, it is 1 in step 1, and in step 2 it reaches 0 and the count-up goes on.
    for (int a = 0; a < 3; ++a) {
      const double left = Var(hud_, alarm)[a].Get().Real();
      if (left <= 0) continue;
      Var(hud_, alarm)[a] = left - 1;
      if (left - 1 == 0) {
        // Set to -1 before the event runs, so that an alarm the event sets again would not be
        // overwritten.
        Var(hud_, alarm)[a] = -1;
        const std::string error = RunEvent(("bws_Object_oHUD_Alarm_" + std::to_string(a)).c_str(), hud_);
        if (!error.empty()) return error;
      }
    }
    const std::string error = RunEvent("bws_Object_oHUD_Step_2", hud_);
    // Comes after the event, so code that looks at step once EndStep has returned must subtract 1
    // to name the step just run.
    ++R().step;
    return error;
  }
  // Empties the list first, so the result holds this Draw alone. The End Step is not run, and
  // values set by hand on the HUD reach the Draw unchanged.
  std::vector<std::string> Draw() {
    R().draws.clear();
    EXPECT_EQ(RunEvent("bws_Object_oHUD_Draw_0", hud_), "");
    return R().draws;
  }
  // The draw calls of one sprite, with their frames and places.
  std::vector<std::string> Sprites(int sprite) {
    std::vector<std::string> out;
    // The space after the number keeps sprite 37 from matching 375. Each call runs a whole Draw of
    // its own.
    const std::string a = "sprite " + std::to_string(sprite) + " ", b = "ext " + std::to_string(sprite) + " ";
    for (const std::string& d : Draw())
      if (d.rfind(a, 0) == 0 || d.rfind(b, 0) == 0) out.push_back(d);
    return out;
  }
  // Without an index it reads a plain variable; with one it reads that array entry.
  static double Real(CInstance* i, VariableName& v, int index = -1) {
    return index < 0 ? Var(i, v).Get().Real() : Var(i, v)[index].Get().Real();
  }

  CInstance* hero_ = nullptr;
  CInstance* hud_ = nullptr;
  // Pairs of name and real routine, filled in SetUp and used up in TearDown.
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

// Runs the layout with side 3 and with another number, then checks the places that hang off each
// column. Heart 15 is the last of the second row, so its x is the column + 5 + 7 * 8: -339 on the
// left and -11 on the right.
TEST_F(Hud, TheLayoutPutsTheColumnsOnEitherSide) {
  struct Case {
    double side, mainSide, mapSide, heart0, heart15, smallMapX;
  } cases[] = {{3, -400, -72, -395, -339, -68}, {4, -72, -400, -67, -11, -396}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CallScript("HUD_SetPositions", {c.side});
    EXPECT_EQ(Real(hud_, MainSide), c.mainSide);
    EXPECT_EQ(Real(hud_, MapSide), c.mapSide);
    EXPECT_EQ(Real(hud_, HeartsX, 0), c.heart0);
    EXPECT_EQ(Real(hud_, HeartsX, 15), c.heart15);
    EXPECT_EQ(Real(hud_, HeartsY, 7), 12);
    EXPECT_EQ(Real(hud_, HeartsY, 8), 20);
    EXPECT_EQ(Real(hud_, SmallMapX), c.smallMapX);
    EXPECT_EQ(Real(hud_, SmallMapY), 4);
    EXPECT_EQ(Real(hud_, ItemY), 52);
    // 52 is the window's 3 plus the lamp's 49, so this also checks that the icon follows its
    // window.
    EXPECT_EQ(Real(hud_, LampX), c.mainSide + 52);
    EXPECT_EQ(Real(hud_, LampY), 131);
    EXPECT_EQ(Real(hud_, DungeonTavinY), 104);
  }
  // The loop ends with the columns swapped. The lists below are for the left side, so the layout
  // is set again.
  CallScript("HUD_SetPositions", {3});
  std::vector<double> pendantsX, pendantsY, crystals, icons;
  for (int i = 0; i < 8; ++i) pendantsX.push_back(Real(hud_, PendantsX, i)), pendantsY.push_back(Real(hud_, PendantsY, i));
  for (int i = 0; i < 3; ++i) crystals.push_back(Real(hud_, CrystalsX, i));
  for (int i = 0; i < 10; ++i) icons.push_back(Real(hud_, DungeonIconsY, i));
  EXPECT_EQ(pendantsX, (std::vector<double>{-394, -379, -364, -349, -394, -379, -364, -349}));
  EXPECT_EQ(pendantsY, (std::vector<double>{158, 158, 158, 158, 177, 177, 177, 177}));
  EXPECT_EQ(crystals, (std::vector<double>{-388, -369, -350}));
  EXPECT_EQ(icons, (std::vector<double>{99, 139, 179, 129, 169, 103, 123, 143, 163, 183}));
}

TEST_F(Hud, NumbersArePaddedAndTheHeroMarkerFollowsTheLevel) {
  const struct {
    double value, width;
    const char* text;
  } texts[] = {{7, 4, "0007"}, {12345, 4, "12345"}, {5, 0, "5"}, {-5, 4, "00-5"}, {42, 2, "42"}};
  // Width 0 and a text longer than its width come back whole, and the zeros of -5 go in front of
  // the sign.
  for (const auto& t : texts) EXPECT_STREQ(CallScript("ScoreText", {t.value, t.width}).Text(), t.text) << t.value;
  const struct {
    double level;
    bool save;
    double y;
  } marks[] = {{0, false, 96}, {1, false, 96}, {2, false, 106}, {3, true, 120}, {13, false, 221}};
  for (const auto& m : marks) {
    Field(Glob(Level).Get(), Index) = m.level;
    Glob(SaveLevel) = m.save;
    // Called as the HUD because the script reads DungeonY from its own instance.
    EXPECT_EQ(CallScriptAs(hud_, "HUD_DungeonTavinY").Real(), m.y) << m.level;
  }
}

// Checks the purse at chosen steps. 750 pending moves 20 a step while 500 or more is left: 13
// steps move 260 and leave 490. Then it moves 5 a step down to 95, which takes 79 steps, so the
// purse holds 655 at step 92. The last 95 go one by one, to 750 at step 187.
TEST_F(Hud, PendingRupeesMoveIntoThePurseAtTheirPaceAndStopAtEmptyOrTheCap) {
  struct Case {
    double purse, pending, cap;
    std::vector<std::pair<int, double>> purseAfter;  // (steps, purse)
  } cases[] = {
      {0, 750, 0, {{13, 260}, {92, 655}, {187, 750}}},
      {12, -30, 0, {{12, 0}}},
      {95, 10, 1, {{4, 99}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    Item(40, Amount) = c.purse;
    Var(hud_, AddRupees) = c.pending;
    Glob(ChallengeOptions)[5] = c.cap;
    // Steps are counted from the start of the case, not from the previous checkpoint, so done
    // carries on through the list.
    int done = 0;
    for (auto [steps, purse] : c.purseAfter) {
      for (; done < steps; ++done) ASSERT_EQ(EndStep(), "");
      EXPECT_EQ(Item(40, Amount).Real(), purse) << "after " << steps;
    }
    EXPECT_EQ(Real(hud_, AddRupees), 0) << "what is left is dropped";
    // One more step shows that nothing is left moving once the transfer has ended.
    ASSERT_EQ(EndStep(), "");
    EXPECT_EQ(Item(40, Amount).Real(), c.purseAfter.back().second);
    EXPECT_STREQ(Var(hud_, RupeesStr).Get().Text(), CallScript("ScoreText", {c.purseAfter.back().second, 4}).Text());
  }
  // While the sound still plays, a further copy starts every tenth step.
  R().sounds.clear();
  R().rupeeSoundPlaying = true;
  Glob(ChallengeOptions)[5] = 0;
  Var(hud_, AddRupees) = 25;
  for (int s = 0; s < 25; ++s) ASSERT_EQ(EndStep(), "");
  // The counter goes up in each step with the sound playing and starts a copy at 10, then begins
  // again: 25 steps give copies in the tenth and the twentieth.
  EXPECT_EQ(R().sounds.size(), 2u);
}

// 1.5 hearts are six quarters, taken in steps 0, 2, 4, 6, 8 and 10. The tick's counter returns to
// 0 after four quarters, so the second tick comes in step 8.
TEST_F(Hud, HealthAndMagicCountUpWithTheirTicks) {
  Item(17, Amount) = 3;
  Var(hud_, AddHealth) = 1.5;
  const int start = R().step;
  std::vector<int> healthSteps;
  for (int s = 0; s < 20; ++s) {
    const double before = Real(hud_, AddHealth);
    ASSERT_EQ(EndStep(), "");
    // EndStep has already advanced the number, hence the -1.
    if (Real(hud_, AddHealth) < before) healthSteps.push_back(R().step - 1 - start);
  }
  EXPECT_EQ(healthSteps, (std::vector<int>{0, 2, 4, 6, 8, 10})) << "a quarter every second step";
  EXPECT_EQ(R().sounds, (std::vector<std::string>{"0 102", "8 102"})) << "a tick per whole heart";
  // A fractional gain of magic stops below zero and keeps its tick counter.
  R().sounds.clear();
  Item(26, Amount) = 10;
  // 1.5 goes to 0.5 in the first step and to -0.5 two steps later, where counting ends because it
  // is no longer above 0. MagicW is the amount less what is still to be added: 10 + 0.5.
  Var(hud_, AddMagic) = 1.5;
  for (int s = 0; s < 10; ++s) ASSERT_EQ(EndStep(), "");
  EXPECT_EQ(Real(hud_, AddMagic), -0.5);
  EXPECT_EQ(Real(hud_, AddMagicSoundCounter), 2);
  EXPECT_EQ(Real(hud_, MagicW), 10.5);
  // A meter already full drops the gain at once.
  Item(26, Amount) = 70;
  // 70 - 6 is 64, the amount at which the End Step counts the meter as full, so nothing is counted
  // up and no tick is needed.
  Var(hud_, AddMagic) = 6;
  ASSERT_EQ(EndStep(), "");
  EXPECT_EQ(Real(hud_, AddMagic), 0);
  EXPECT_EQ(Real(hud_, MagicW), 70);
}

TEST_F(Hud, TheLowHealthFlashAndTheLevelNameBannerRunTheirCourse) {
  Var(hud_, HealthLowPulseDir) = 1;
  // 14 steps of 0.075 make 1.05, held at 1, which takes green and blue to 0. The first 13 reach
  // only 0.975. Red is the low byte of a colour, so pure red reads 255.
  for (int s = 0; s < 14; ++s) ASSERT_EQ(EndStep(), "");
  EXPECT_EQ(Real(hud_, HealthLowPulseColor), 255) << "pure red";
  for (int s = 0; s < 14; ++s) ASSERT_EQ(EndStep(), "");
  EXPECT_EQ(Real(hud_, HealthLowPulseColor), 16777215);
  EXPECT_EQ(Real(hud_, HealthLowPulseDir), 0);
  // The banner: unseen for 60 steps, 20 to fade in, 120 held, 20 to fade out.
  Var(hud_, ShowLevelName) = true;
  int visible = 0, full = 0, steps = 0;
  // The limit of 400 ends the loop if the banner should never switch itself off.
  while (Var(hud_, ShowLevelName).Get().Truthy() && steps < 400) {
    ASSERT_EQ(EndStep(), "");
    ++steps;
    if (Real(hud_, ShowLevelName_Alpha) > 0) ++visible;
    if (Real(hud_, ShowLevelName_Alpha) == 1) ++full;
  }
  // The alpha climbs from -3 by 0.05 a step, and 0.05 has no exact binary form, so a threshold may
  // be met a step early or late. The margins allow for that.
  EXPECT_NEAR(steps, 60 + 20 + 120 + 20, 2);
  EXPECT_NEAR(full, 120, 2);
  EXPECT_NEAR(visible, 160, 3);
  EXPECT_EQ(Real(hud_, ShowLevelName_Alpha), -3);
}

// Each case changes several inputs at once and looks at the values worked out from them in one End
// Step.
TEST_F(Hud, CountersColoursAndMapFlagsFollowTheGame) {
  struct Case {
    double attack, arrows;
    bool map, pendant4, curse, challenge;
    double attackColour, arrowsColour;
    bool drawMap, drawCompass, mapHidden;
  } cases[] = {
      {1, 29, false, false, false, false, 16777215, 16777215, false, false, false},
      {8, 30, true, false, true, false, 51448, 192, true, false, true},
      {2, 0, false, true, false, true, 16777215, 16777215, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attack);
    Var(hero_, AttackPoints) = c.attack;
    Item(1, Amount)[0] = c.arrows;
    Item(28, Owns)[0] = c.map;
    R().pendants = c.pendant4 ? std::set<int>{4} : std::set<int>{};
    R().curseMapHidden = c.curse;
    Glob(Challenges)[0] = c.challenge;
    ASSERT_EQ(EndStep(), "");
    EXPECT_EQ(Real(hud_, AttackColor), c.attackColour);
    // Defence stays at 1 throughout, so a gold attack must not colour it.
    EXPECT_EQ(Real(hud_, DefenseColor), 16777215);
    EXPECT_EQ(Real(hud_, ArrowsColor), c.arrowsColour);
    EXPECT_EQ(Var(hud_, DrawMap).Get().Truthy(), c.drawMap);
    EXPECT_EQ(Var(hud_, DrawCompass).Get().Truthy(), c.drawCompass);
    EXPECT_EQ(Glob(MapHidden).Get().Truthy(), c.mapHidden);
  }
}

// Follows one request through waiting, showing the hint and being refused. The door is in room 0,
// the current one, and status 8 is enough with SecretType at 0.
TEST_F(Hud, AWorkingPendantShowsTheHintOnceNoBoxIsOpen) {
  R().pendants = {5};
  CInstance* door = Inst(Create(0, 0, "Instances", asset::oDoor));
  Var(door, RoomIndex) = 0;
  Var(door, Status) = 8;
  Var(door, SecretType) = 0;
  const Value box = Create(0, 0, "System", asset::oDialogueBox);
  Var(hud_, CheckPendentSecret) = true;
  ASSERT_EQ(EndStep(), "");
  // With a box open the End Step skips the whole check and leaves the request set, so it is
  // answered in the first step after the box is gone.
  EXPECT_TRUE(Var(hud_, CheckPendentSecret).Get().Truthy()) << "waits for the box";
  CallScript("instance_destroy", {box});
  ASSERT_EQ(EndStep(), "");
  EXPECT_FALSE(Var(hud_, CheckPendentSecret).Get().Truthy());
  ASSERT_EQ(CallScript("instance_number", {asset::oPendantAlert}).Int(), 1);
  CInstance* hint = Inst(CallScript("instance_find", {asset::oPendantAlert, 0}));
  EXPECT_EQ(Var(hint, x).Get().Real(), 1100);
  EXPECT_EQ(Var(hint, y).Get().Real(), 2064);
  EXPECT_EQ(Var(hint, image_index).Get().Real(), 5);
  // No door of the kind in the room, or no working pendant: no hint, and the check is done.
  Var(door, Status) = 0;
  Var(hud_, CheckPendentSecret) = true;
  ASSERT_EQ(EndStep(), "");
  // A search without result clears the request as well. The count stays 1 because the first hint
  // is still there.
  EXPECT_FALSE(Var(hud_, CheckPendentSecret).Get().Truthy());
  EXPECT_EQ(CallScript("instance_number", {asset::oPendantAlert}).Int(), 1);
}

// The Draw shows health less AddHealth: 4.5 with 1 still to add looks like 3.5, three full hearts
// and a half one. With 3 and 4 to add the result is below zero and only empty hearts are drawn.
TEST_F(Hud, HeartsShowTheHealthLessWhatIsStillCounted) {
  struct Case {
    double containers, health, adding;
    int empty, full;
    int partialFrame;  // -1: none
  } cases[] = {
      {5, 3.1, 0, 5, 3, 1},  {5, 3.5, 0, 5, 3, 2},  {5, 3.75, 0, 5, 3, 3}, {5, 3.99, 0, 5, 3, 3},
      {5, 3, 0, 5, 3, -1},   {5, 3, 4, 5, 0, -1},   {5, 4.5, 1, 5, 3, 2},
      // A saved game with more hearts than the HUD's sixteen places shows the first sixteen.
      {20, 19.5, 0, 16, 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " of " << c.containers << " adding " << c.adding);
    Item(18, Amount) = c.containers;
    Item(17, Amount) = c.health;
    Var(hud_, AddHealth) = c.adding;
    int empty = 0, full = 0, partial = -1;
    std::string partialAt;
    for (const std::string& d : Sprites(375)) {
      int frame = 0;
      double px = 0, py = 0;
      std::sscanf(d.c_str(), "ext 375 %d %lf %lf", &frame, &px, &py);
      // Frame 0 is an empty heart and is drawn for each container, 4 is a full one, and the frames
      // between are the part-filled heart.
      if (frame == 0) ++empty;
      else if (frame == 4) ++full;
      else partial = frame, partialAt = std::to_string(int(px));
    }
    EXPECT_EQ(empty, c.empty);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(partial, c.partialFrame);
    if (c.partialFrame >= 0) {
      // Places count from 0, so the part-filled heart belongs at the index equal to the number of
      // full ones.
      EXPECT_EQ(partialAt, std::to_string(int(Real(hud_, HeartsX, c.full))));
    }
  }
}

// The cases go from nothing equipped, through an empty slot, to items with and without a number.
// An amount of 1 is not written out, 3 is, and class 39 writes even 0.
TEST_F(Hud, TheEquippedItemKeysAndEquipmentWindow) {
  struct Case {
    double bag, slot, itemClass, amount;
    bool drawn;
    const char* amountText;  // nullptr: no amount
  } cases[] = {
      {-1, -1, 44, 1, false, nullptr}, {0, 0, -1, 0, false, nullptr}, {0, 0, 44, 1, true, nullptr},
      {0, 0, 44, 3, true, "3"},        {0, 0, 39, 0, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.itemClass << " amount " << c.amount);
    Field(Glob(Inventory).Get(), SlotEquiped) = Array({c.bag, c.slot});
    const Value theSlot = Field(Field(Glob(Inventory).Get(), Bags).Get()[0], Slots).Get()[0];
    Field(theSlot, ItemClass) = c.itemClass;
    Field(theSlot, Amount) = c.amount;
    // 9 is a mark that PosOffset overwrites with 1 and 2 when the item is drawn.
    Var(hud_, Offset) = Array({9, 9});
    const std::vector<std::string> draws = Draw();
    const double itemX = Real(hud_, ItemX), itemY = Real(hud_, ItemY);
    char item[64], amount[64];
    // Frame 2 is the slot's ItemIndex; 1 and 2 in the place come from PosOffset, and 3 and 2 are
    // the Draw's own.
    std::snprintf(item, sizeof item, "sprite -1 2 %g %g", itemX + 1 + 3, itemY + 2 + 2);
    std::snprintf(amount, sizeof amount, "text %g %g %s", itemX + 19, itemY + 12, c.amountText ? c.amountText : "");
    EXPECT_EQ(std::count(draws.begin(), draws.end(), item), c.drawn ? 1 : 0);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), amount), c.amountText ? 1 : 0);
    EXPECT_EQ(Real(hud_, Offset, 0), c.drawn ? 1 : 9) << "kept when nothing is drawn";
  }
  // The master key replaces the key count by its icon and lights its own window icon.
  Item(20, Amount) = 3;
  std::vector<std::string> draws = Draw();
  // -339 is KeysX on the left side, -400 + 61.
  EXPECT_EQ(std::count(draws.begin(), draws.end(), "text -339 80 3"), 1);
  Item(21, Owns)[0] = true;
  draws = Draw();
  EXPECT_EQ(std::count(draws.begin(), draws.end(), "text -339 80 3"), 0);
  EXPECT_EQ(std::count(draws.begin(), draws.end(), "sprite 383 0 -339 81"), 1);
  EXPECT_EQ(std::count(draws.begin(), draws.end(), "sprite 390 1 -371 131"), 1);
  // The class-31 item shows the level's switch colour once owned.
  EXPECT_EQ(Sprites(391), std::vector<std::string>{"sprite 391 0 -390 133"});
  Item(31, Owns)[0] = true;
  EXPECT_EQ(Sprites(391), std::vector<std::string>{"sprite 391 2 -390 133"});
}

TEST_F(Hud, ProgressColumnCrystalsAndTheSmallMapMarker) {
  Var(hud_, BossesDefeated) = 3;
  // With the crystals shown, two icons stand at entries 3 and 4 of DungeonIconsY in the first
  // column, and five at entries 5 to 9 in the column 23 further right.
  EXPECT_EQ(Sprites(373), (std::vector<std::string>{"sprite 373 1 -44 129", "sprite 373 2 -44 169",
                                                    "sprite 373 3 -21 103", "sprite 373 3 -21 123",
                                                    "sprite 373 3 -21 143", "sprite 373 3 -21 163",
                                                    "sprite 373 3 -21 183"}));
  EXPECT_EQ(Sprites(372), (std::vector<std::string>{"sprite 372 1 -388 205", "sprite 372 1 -369 205",
                                                    "sprite 372 1 -350 205"}));
  Var(hud_, ShowCrystals) = false;
  Var(hud_, BossesDefeated) = 1;
  // With ShowCrystals off the crystal keeps frame 0 although a boss is defeated, and the column
  // goes back to the lower heights, here entry 1 at 139.
  EXPECT_EQ(Sprites(372).front(), "sprite 372 0 -388 205");
  EXPECT_EQ(Sprites(373).front(), "sprite 373 0 -44 139") << "the first boss dungeon is no longer shown";
  // The marker: cell of the hero (halves to even), or of the house he is in.
  struct Case {
    double x;
    bool inside;
    const char* marker;
  } cases[] = {{16, false, "sprite 507 0 -68.5 9.5"}, {48, false, "sprite 507 0 -66.5 9.5"},
               {48, true, "sprite 507 0 -64.5 3.5"}};
  for (const Case& c : cases) {
    Var(hero_, x) = c.x;
    Var(hero_, y) = 200;
    Var(hero_, House_Inside) = c.inside;
    Var(hero_, House_OldX) = 130;
    Var(hero_, House_OldY) = 10;
    EXPECT_EQ(Sprites(507), std::vector<std::string>{c.marker}) << c.x;
  }
  // Map layers by what is owned, each at the HUD's alpha; none while the map is hidden.
  Var(hud_, MainAlpha) = 0.5;
  struct Layers {
    bool map, compass, hidden;
    std::vector<int> pictures;
  } layers[] = {{false, false, false, {902}}, {true, true, false, {901, 902, 903, 904}},
                {false, true, false, {902, 903}}, {true, true, true, {}}};
  for (const Layers& l : layers) {
    Var(hud_, DrawMap) = l.map;
    Var(hud_, DrawCompass) = l.compass;
    Glob(MapHidden) = l.hidden;
    std::vector<int> pictures;
    for (const std::string& d : Draw()) {
      int picture = 0;
      double alpha = 0;
      // Matches only pictures at SmallMapX and SmallMapY in white with frame 0; the result of 2
      // means that picture and alpha were both read.
      if (std::sscanf(d.c_str(), "ext %d 0 -68 4 16777215 %lf", &picture, &alpha) == 2 && picture > 900) {
        pictures.push_back(picture);
        EXPECT_EQ(alpha, 0.5);
      }
    }
    EXPECT_EQ(pictures, l.pictures);
  }
}

// Works with the Draw alone, so the banner's alpha and MainAlpha are set by hand and no End Step
// moves them.
TEST_F(Hud, ThePreferenceTheBannerAndTheEndingFade) {
  // With the HUD off only the banner is drawn; on level 0 the intro's darkness sets the alpha.
  Field(Glob(Users).Get()[0], Prefs)[2] = false;
  Var(hud_, ShowLevelName) = true;
  Var(hud_, ShowLevelName_Alpha) = 0.4;
  Field(Glob(Level).Get(), Index) = 0;
  Glob(DungeonNames) = Array({"Outside"});
  Var(hud_, MainAlpha) = 0.6;
  Draw();
  EXPECT_EQ(Real(hud_, MainAlpha), 0.6) << "no intro to follow: the alpha stays";
  CInstance* intro = Inst(Create(0, 0, "Instances", asset::oIntro));
  Var(intro, DarkScreenAlpha) = 0.25;
  // The intro's darkness of 0.25 makes the HUD's alpha 0.75, and the banner then uses its own 0.4.
  // Its text is placed from the camera, 128 right and 100 down. Alpha is set back to 1 at the end
  // so that later drawing isn't faded.
  EXPECT_EQ(Draw(), (std::vector<std::string>{"colour 16777215", "alpha 0.75", "alpha 0.4", "text 1128 2100 Outside",
                                              "alpha 1"}));
  EXPECT_EQ(Real(hud_, MainAlpha), 0.75);
  // The ending's black over the panel while it fades out.
  Field(Glob(Users).Get()[0], Prefs)[2] = true;
  Var(hud_, ShowLevelName) = false;
  std::vector<std::string> draws = Draw();
  // Without an ending object there is no black rectangle.
  EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [](const std::string& d) { return d.rfind("rectangle", 0) == 0; }), 0);
  CInstance* ending = Inst(Create(0, 0, "Instances", oSorvane_End));
  Var(ending, Exiting) = false;
  Var(ending, ExitFade) = 0.3;
  draws = Draw();
  // An ending that isn't exiting draws no rectangle either, though its ExitFade is already 0.3.
  EXPECT_EQ(std::vector<std::string>(draws.end() - 3, draws.end()),
            (std::vector<std::string>{"alpha 1", "alpha 1", "colour 16777215"}));
  Var(ending, Exiting) = true;
  draws = Draw();
  // The black is drawn last so that it covers the panel, from HUD_Left at -400 down to 224, with
  // ExitFade as its alpha. Alpha and colour are then put back to 1 and white.
  EXPECT_EQ(std::vector<std::string>(draws.end() - 6, draws.end()),
            (std::vector<std::string>{"alpha 1", "alpha 0.3", "colour 0", "rectangle -400 224", "alpha 1",
                                      "colour 16777215"}));
}

}  // namespace bw::game::hud_test
