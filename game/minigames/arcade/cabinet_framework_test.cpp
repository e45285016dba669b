// The cabinet framework: the hero's front zone, a visit through its states and back (the hero
// and the music handed over and back, the viewport shown and hidden, no reopening while the hero
// still stands there), the game name and mini screen from the object's name, a lost game surface
// made again, coins into credits and the exit verb, the betting start keys, and the viewport
// sized from the cabinet's camera.

#include <gtest/gtest.h>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::cabinet_framework_test {

using namespace test::arcade_world;
using test::Recorder;

BW_VAR(TavinInFront);
BW_VAR(GameAllowed);
BW_VAR(GameName);
BW_VAR(GameSurface);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(MiniScreenX);
BW_VAR(MiniScreenY);
BW_VAR(Credits);
BW_VAR(CreditsFlash);
BW_VAR(Bet);
BW_VAR(ArcadeVP_RenderX);
BW_VAR(ArcadeVP_RenderY);
BW_VAR(ArcadeVP_RenderW);
BW_VAR(ArcadeVP_RenderH);
BW_BUILTIN_VAR(alarm);

// The suffixes follow the platform's event numbers, not the run order: Step_1 is the Begin Step,
// Step_0 the Step and Step_2 the End Step.
constexpr const char* kCreate = "bws_Object_oArcades_Create_0";
constexpr const char* kBeginStep = "bws_Object_oArcades_Step_1";
constexpr const char* kStep = "bws_Object_oArcades_Step_0";
constexpr const char* kEndStep = "bws_Object_oArcades_Step_2";

// Frame leaves out the Begin Step, so the state tests see no surface made there; the surface test
// runs kBeginStep by itself.
class Cabinets : public test::ArcadeWorld {
 protected:
  // One frame of the world cabinet: its Step, then its End Step.
  void Frame(CInstance* c) { Run(c, {kStep, kEndStep}); }
};

TEST_F(Cabinets, TheHeroIsInFrontOnlyCloseBelowItAndFacingUp) {
  CInstance* c = Cabinet(asset::oArcade_Poker, "oArcade_Poker", {kCreate});
  // The cases sit on both sides of each edge: 7 to either side is in and 8 is out, 5 and 7 below
  // are in while 4 and 8 are out, and of the four facings only 1 counts.
  const struct {
    double dx, dy;
    int facing;
    bool inFront;
  } cases[] = {{7, 5, 1, true},   {-7, 7, 1, true},  {0, 6, 1, true},  {8, 5, 1, false},
               {-8, 6, 1, false}, {0, 4, 1, false},  {0, 8, 1, false}, {0, 6, 0, false},
               {0, 6, 2, false},  {0, 6, 3, false}};
  for (const auto& k : cases) {
    PlaceHero(k.dx, k.dy, k.facing);
    Run(c, {kStep});
    EXPECT_EQ(Var(c, TavinInFront).Truthy(), k.inFront) << k.dx << "," << k.dy << " facing " << k.facing;
    // A hero in the zone opens a visit, so the state goes back to idle; otherwise the next case
    // would start from the state this one left.
    Var(c, State) = arcade::kIdle;  // a zone test only
  }
}

TEST_F(Cabinets, AVisitOpensHandsOverAndClosesOnlyReopeningAfterTheHeroSteppedAway) {
  CInstance* c = Cabinet(asset::oArcade_Poker, "oArcade_Poker", {kCreate});
  // Create records calls of its own, the light among them. They are dropped here because the
  // visit's calls are compared below as a whole list.
  Calls().clear();
  PlaceHero(0, 6);
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 1);
  EXPECT_TRUE(Glob(ArcadeVP_Show).Truthy());
  Var(c, State) = arcade::kReady;  // the game's set-up
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 2) << "still there";
  Var(c, State) = arcade::kStart;  // a bet or a credit
  // The End Step alone takes the cabinet from start (3) to playing (4), and in that same event it
  // fades the music and switches the hero's state.
  Run(c, {kEndStep});
  EXPECT_EQ(Var(c, State).Real(), 4);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Music_Fade(0.25, 12)", "UpdateState(28)"}));
  PlaceHero(30, 6);
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 4) << "the zone is not tested while playing";
  PlaceHero(0, 6);
  Var(c, State) = arcade::kReleased;
  Calls().clear();
  Frame(c);
  // Release hands back the hero only. The music returns when the visit closes, which is why the
  // list further down has the fade and this one does not.
  EXPECT_EQ(Calls(), std::vector<std::string>{"UpdateState(1)"});
  // OpenVisit would normally set the active cabinet and make the game surface. The test does both
  // by hand, so that closing has something to clear and to free.
  Glob(Arcade_ActiveInst) = c->id;
  const Value surface = CallScript("surface_create", {128, 112});
  Var(c, GameSurface) = surface;
  Calls().clear();
  PlaceHero(0, 9);  // walks away: closed in the same frame
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 0);
  EXPECT_FALSE(Glob(ArcadeVP_Show).Truthy());
  EXPECT_FALSE(Var(c, GameAllowed).Truthy());
  // -4 is `noone`, the value __Arcade gives Arcade_ActiveInst at the start.
  EXPECT_EQ(Glob(Arcade_ActiveInst).Real(), -4);
  EXPECT_EQ(surfaces_.count(surface.Int()), 0u) << "the game surface is freed";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Music_Fade(1, 12)", "UpdateState(1)"}));
  // A visit closed with the hero still in the zone does not open again until he has left it.
  PlaceHero(0, 6);
  Var(c, GameAllowed) = false;
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 0);
  // GameAllowed works as a latch: closing clears it, a frame with the hero outside the zone sets
  // it, and only then does the next frame inside the zone open a visit.
  PlaceHero(20, 6);
  Frame(c);
  EXPECT_TRUE(Var(c, GameAllowed).Truthy());
  PlaceHero(0, 6);
  Frame(c);
  EXPECT_EQ(Var(c, State).Real(), 1);
}

TEST_F(Cabinets, TheGameNameAndMiniScreenComeFromTheObjectName) {
  // The game name is what follows "oArcade_"; "oArcades" lacks that prefix and is kept whole. The
  // closing quote in the first three sprite entries makes them match the full name, while the last
  // stays open because a digit follows it.
  const struct {
    const char* object;
    const char* game;
    const char* sprite;  // the name looked up, or the prefix of it
  } cases[] = {{"oArcade_Poker", "Poker", "\"sArcade_Screen_Poker\""},
               {"oArcade_ShredderTV", "ShredderTV", "\"sArcade_Screen_ShredderTV\""},
               {"oArcades", "oArcades", "\"sArcade_Screen_oArcades\""},
               {"oArcade_Fake", "Fake", "\"sArcadeScreen"}};
  for (const auto& k : cases) {
    Recorder().calls.clear();
    // Each case uses the same object index, so only the name passed in can make the results
    // differ.
    CInstance* c = Cabinet(asset::oArcades, k.object, {kCreate});
    EXPECT_STREQ(Var(c, GameName).Get().Text(), k.game);
    const std::vector<std::string> lookups = Recorder().Of("asset_get_index");
    ASSERT_EQ(lookups.size(), 1u);
    // rfind with position 0 tests for a prefix: it returns 0 only when the recorded call begins
    // with the expected text.
    EXPECT_EQ(lookups[0].rfind(std::string("asset_get_index(") + k.sprite, 0), 0u) << lookups[0];
    if (std::string(k.game) == "Fake") {
      // The character right after the prefix is the number of the generic picture, one of four.
      const char digit = lookups[0][std::string("asset_get_index(\"sArcadeScreen").size()];
      EXPECT_TRUE(digit >= '0' && digit <= '3') << lookups[0];
    }
  }
  CInstance* c = Cabinet(asset::oArcades, "oArcade_Poker", {kCreate});
  // The cabinet stands at 100, 100 and its small screen 6 to the left and 27 above: 100 - 6 = 94
  // and 100 - 27 = 73. The occupied cabinet's Draw uses the same offsets.
  EXPECT_EQ(Var(c, MiniScreenX).Real(), 94);
  EXPECT_EQ(Var(c, MiniScreenY).Real(), 73);
  EXPECT_EQ(Var(c, GameSurface).Real(), arcade::kNoSurface) << "names no surface, not surface 0";
  EXPECT_EQ(Field(Var(c, WallInst).Get(), FloorLevel).Real(), 1);
  // The compared text stops after the fourth argument, so what follows it may change without
  // failing the test. The light must stay the last call Create records.
  EXPECT_EQ(Calls().back().rfind("Lighting_CreateLight(4, 100, 77, 0.35, ", 0), 0u) << Calls().back();
  // Three frames starting at frame 2 run 2, 0, 1, 2 every 8 steps.
  Var(c, MiniScreen_SpriteIndex) = 2;
  std::vector<double> frames;
  for (int i = 0; i < 3; ++i) {
    Run(c, {"bws_Object_oArcades_Alarm_0"});
    frames.push_back(Var(c, MiniScreen_SpriteIndex).Real());
    // An alarm fires once, so the event has to set it again each time or the picture would stop
    // after one change.
    EXPECT_EQ(Var(c, alarm)[0].Get().Real(), 8);
  }
  EXPECT_EQ(frames, (std::vector<double>{0, 1, 2}));
}

TEST_F(Cabinets, ALostGameSurfaceIsMadeAgainOnlyWhileTheGameHasASize) {
  CInstance* c = Cabinet(asset::oArcades, "oArcade_Poker", {kCreate});
  // RoomW and RoomH have not been set by any game yet, and the Begin Step must not ask for a
  // surface without them.
  Run(c, {kBeginStep});
  EXPECT_TRUE(surfaces_.empty()) << "no size yet";
  Var(c, RoomW) = 128;
  Var(c, RoomH) = 112;
  Run(c, {kBeginStep});
  ASSERT_EQ(surfaces_.size(), 1u);
  const int first = Var(c, GameSurface).Int();
  Run(c, {kBeginStep});
  EXPECT_EQ(Var(c, GameSurface).Int(), first) << "kept while it exists";
  // Emptying the table of live surfaces leaves GameSurface holding the number of a surface that no
  // longer exists, which is the case the Begin Step has to notice.
  surfaces_.clear();  // the device dropped it
  Run(c, {kBeginStep});
  EXPECT_EQ(surfaces_.size(), 1u);
  EXPECT_EQ(Recorder().Of("surface_create").back(), "surface_create(128, 112)");
}

// The credit base's Begin Step runs the world cabinet's first.
class CreditCabinet : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    c_ = Cabinet(asset::oArcade_Pitfall, "oArcade_Pitfall", {kCreate, "bws_Object_oArcade_Create_0"});
  }
  // The verbs replace those of the call before, so a key counts as pressed only in the step that
  // names it.
  void BeginStep(std::set<std::string> verbs) {
    Verbs() = std::move(verbs);
    Run(c_, {kBeginStep, "bws_Object_oArcade_Step_1"});
  }
  CInstance* c_ = nullptr;
};

TEST_F(CreditCabinet, CoinsBecomeCreditsOneAPressAndACreditStartsTheGame) {
  EXPECT_EQ(Var(c_, Credits).Real(), 0);
  EXPECT_TRUE(Var(c_, CreditsFlash).Truthy());
  Var(c_, State) = arcade::kReady;
  SetCoins(3);
  // Each press moves one coin into one credit: 3 coins and 0 credits become 0 coins and 3 credits,
  // with one coin sound per press.
  for (int i = 0; i < 3; ++i) BeginStep({"item"});
  EXPECT_EQ(Var(c_, Credits).Real(), 3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Recorder().Of("audio_play_sound").size(), 3u);
  BeginStep({"sword"});
  EXPECT_EQ(Recorder().Of("audio_play_sound_stopall").size(), 1u) << "no coin left";
  EXPECT_EQ(Var(c_, Credits).Real(), 3);
  // The recorder is not cleared in between, so the count of 2 is the earlier refusal plus a single
  // one for both keys together.
  BeginStep({"item", "sword"});
  EXPECT_EQ(Recorder().Of("audio_play_sound_stopall").size(), 2u) << "both keys are one try";
  // Credits stay on the cabinet; a coin pressed in with "inventory" starts at once.
  Var(c_, Credits) = 0;
  SetCoins(2);
  // The coin is taken before "inventory" is tested, so one step goes from 0 credits to 1 and back
  // to 0, and the state becomes 3 (start). Testing the keys in the other order would need a second
  // press.
  BeginStep({"item", "sword", "inventory"});
  EXPECT_EQ(Coins(), 1) << "both keys pay one coin";
  EXPECT_EQ(Var(c_, Credits).Real(), 0);
  EXPECT_EQ(Var(c_, State).Real(), 3);
  Var(c_, State) = arcade::kReady;
  BeginStep({"inventory"});
  EXPECT_EQ(Var(c_, State).Real(), 2) << "no credit";
  // CreditsFlash flips every 20 steps.
  Run(c_, {"bws_Object_oArcade_Alarm_1"});
  EXPECT_FALSE(Var(c_, CreditsFlash).Truthy());
  EXPECT_EQ(Var(c_, alarm)[1].Get().Real(), 20);
}

TEST_F(CreditCabinet, TheExitVerbLeavesDuringPlayAndAfterItOnly) {
  // Only playing (4) and released (5) turn into exit (6). The other states must neither change nor
  // clear the input.
  const struct {
    int64_t state;
    int64_t after;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 6}};
  for (const auto& k : cases) {
    Calls().clear();
    Var(c_, State) = k.state;
    PlaceHero(0, 6);
    BeginStep({"menu_access"});
    EXPECT_EQ(Var(c_, State).Real(), double(k.after)) << k.state;
    EXPECT_EQ(Calls().size(), k.after == 6 ? 1u : 0u) << k.state;
  }
  // The calls are cleared for each case, so this list belongs to the last one, state 5.
  EXPECT_EQ(Calls(), std::vector<std::string>{"input_clear_momentary(1)"});
}

TEST_F(Cabinets, TheBettingKeysRaiseTheStakeThenStartWhenTheHeroCanPay) {
  CInstance* c = Cabinet(asset::oArcades, "oArcade_Poker", {kCreate});
  // Bet counts from 0 and the stake is Bet + 1. "item" at 4 wraps to 0, since (4 + 1) % 5 = 0.
  // With both keys the raise comes first: Bet 1 becomes 2, so the stake is 3, which 2 coins cannot
  // pay and 3 can. A refused start keeps the raised bet.
  const struct {
    double bet, coins;
    std::set<std::string> verbs;
    double betAfter;
    int64_t stateAfter;
    bool refused;
  } cases[] = {{4, 0, {"item"}, 0, 2, false},          {0, 3, {"item"}, 1, 2, false},
               {1, 2, {"item", "sword"}, 2, 2, true},  {1, 3, {"item", "sword"}, 2, 3, false},
               {4, 5, {"sword"}, 4, 3, false},         {4, 4, {"sword"}, 4, 2, true},
               {0, 0, {"sword"}, 0, 2, true}};
  for (const auto& k : cases) {
    Recorder().calls.clear();
    Var(c, Bet) = k.bet;
    Var(c, State) = arcade::kReady;
    SetCoins(k.coins);
    Verbs() = k.verbs;
    ASSERT_EQ(CallScriptAs(c, "Arcade_Slot_KeyCheck_Start").IsUndefined(), true);
    EXPECT_EQ(Var(c, Bet).Real(), k.betAfter) << k.bet << " " << k.coins;
    EXPECT_EQ(Var(c, State).Real(), double(k.stateAfter)) << k.bet << " " << k.coins;
    EXPECT_EQ(Recorder().Of("audio_play_sound_stopall").size(), k.refused ? 1u : 0u) << k.bet << " " << k.coins;
    EXPECT_EQ(Coins(), k.coins) << "the stake is not taken here";
  }
}

TEST_F(Cabinets, TheViewportIsTheCameraSizeFourTimesEnlargedAndCentredInThePort) {
  CallScript("Arcade_SetCam", {128, 112});
  const Value sizes = Glob(ArcadeVP_Sizes);
  EXPECT_EQ((std::vector<double>{sizes[0].Real(), sizes[1].Real(), sizes[2].Real(), sizes[3].Real()}),
            (std::vector<double>{128, 112, 256, 224}));
  EXPECT_EQ(Recorder().Of("surface_create"), std::vector<std::string>{"surface_create(128, 112)"});
  EXPECT_EQ(Glob(ArcadeVP_RenderW).Real(), 512);
  EXPECT_EQ(Glob(ArcadeVP_RenderH).Real(), 448);
  // The port is 1200 by 675, so the margins are (1200 - 512) / 2 = 344 and (675 - 448) / 2 =
  // 113.5. The half pixel is kept, not rounded.
  EXPECT_EQ(Glob(ArcadeVP_RenderX).Real(), 344);
  EXPECT_EQ(Glob(ArcadeVP_RenderY).Real(), 113.5);
  CallScript("Arcade_SetCam");
  EXPECT_EQ(Glob(ArcadeCam_W).Real(), 128) << "no arguments keep the camera";
  // Writing the globals directly rebuilds nothing; the new size takes effect at the next
  // Arcade_SetVP, which ignores the 300 by 300 it is given.
  Glob(ArcadeCam_W) = 200;
  Glob(ArcadeCam_H) = 150;
  CallScript("Arcade_SetVP", {300, 300});
  CallScript("Arcade_SetVP");
  EXPECT_EQ(Recorder().Of("surface_create").back(), "surface_create(200, 150)") << "always the camera's size";
  EXPECT_EQ(surfaces_.size(), 1u) << "a rebuilt viewport frees the one it replaces";
  EXPECT_EQ(surfaces_.count(Glob(ArcadeVP_Surface).Int()), 1u);
  // Two calls of Arcade_SetCam and two of Arcade_SetVP each build and clear one surface, which
  // makes four, of which only the newest is still alive.
  EXPECT_EQ(Recorder().Of("draw_clear_alpha").size(), 4u) << "cleared to transparent each time";
}

}  // namespace bw::game::cabinet_framework_test
