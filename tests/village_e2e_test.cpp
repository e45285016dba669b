// End to end: the village, level 6, as a player meets it, on the shipped program and its data file,
// moved by keys alone and watched through its state lines (tests/support/walk_village.h). Each
// test continues a save made on the save level before the village in a program of its own, walks
// down into the village and plays what it checks there. On the walk's own seed that save is the
// one kept in the repository (tests/data/save_before_village, which the game wrote there at the
// end of this suite's walk down, and which the pictures' village run continues too); on another
// seed, or to write the kept one anew, the suite first plays a new game down to that save level and
// saves there, as a player does, quitting to the desktop.
// - The whole village: every house of level 6 is entered by its door; each villager talked to
//   shows its own first line from the village's room templates (tools/dungeondata/rooms.json),
//   the old lady her own words; the store sells him its cheapest item; each cabinet gets a round
//   (the occupied one opens nothing), the claw machine a play, the pop machine a can, the frogs a
//   song each; the chess player's game goes five moves a side, every answer of the engine one of
//   the legal moves of the position the game gave it; and he leaves the village down its stairs.
// - Brad's lane: Brad, who sits, and the woman, who walks it, talked to through every line they
//   have and round to the first again, the hero walking off after each talk.
// - The claw machine in the arcade, played five times by its keys in a real window at two sizes as
//   a player new to it plays it, each play ending by itself and the hero walking away.
// In both, no step may find the hero held in the dialogue state with no box up to let him go.
//
// It runs for a minute or two, so it runs only under its own CTest entry (village_walk, which sets
// BW_VILLAGE_WALK); elsewhere it skips. BW_VILLAGE_WALK_OUTPUT=FILE keeps the program's output;
// BW_WALK_SEED picks the levels as for the whole walk.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/walk_village.h"
#include "tests/support/xvfb_server.h"

namespace bw::village_e2e_test {

using namespace test::walk;
using test::FindXvfb;
using test::GameState;
using test::PlaythroughOptions;
using test::XvfbServer;
namespace fs = std::filesystem;

// Steps the way down to the save level before the village may take, and a village walk.
constexpr int kToTheSave = 80000, kVillageSteps = 120000;
constexpr int kVillage = 6;
// The save the game wrote on the save level before the village, kept in the repository, and the
// seed its levels were built on.
const fs::path kVillageSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_village";
constexpr uint32_t kVillageSaveSeed = 7;

// The villagers of the village's templates (class 4): each one's name and its lines as the box
// shows them, in the order they are said (a question without its mark).
std::map<std::string, std::vector<std::string>> TemplateVillagers() {
  std::map<std::string, std::vector<std::string>> said;
  json_object* rooms = json_object_from_file((std::string(BW_SOURCE_DIR) + "/tools/dungeondata/rooms.json").c_str());
  if (rooms == nullptr) return said;
  for (size_t i = 0; i < json_object_array_length(rooms); ++i) {
    json_object* t = json_object_array_get_idx(rooms, i);
    json_object *cls = nullptr, *layers = nullptr, *objs = nullptr;
    if (!json_object_object_get_ex(t, "class", &cls) || json_object_get_int(cls) != 4) continue;
    if (!json_object_object_get_ex(t, "layers", &layers) || !json_object_object_get_ex(layers, "Objs", &objs)) continue;
    for (size_t k = 0; k < json_object_array_length(objs); ++k) {
      json_object *o = json_object_array_get_idx(objs, k), *gid = nullptr, *name = nullptr, *props = nullptr,
                  *dialogue = nullptr;
      if (!json_object_object_get_ex(o, "gid", &gid) || json_object_get_int(gid) != 209) continue;
      if (!json_object_object_get_ex(o, "name", &name)) continue;
      // The same tile id places the houses' furniture and props, which say nothing.
      const std::string who = json_object_get_string(name);
      if (who.rfind("Villager_", 0) != 0 && who.rfind("NPC_", 0) != 0) continue;
      std::vector<std::string>& lines = said[who];
      if (json_object_object_get_ex(o, "properties", &props) && json_object_object_get_ex(props, "Dialogue", &dialogue)) {
        std::stringstream text(json_object_get_string(dialogue));
        for (std::string line; std::getline(text, line, '\n');) {
          if (!line.empty() && line[0] == '?') line.erase(0, 1);
          lines.push_back(line);
        }
      }
    }
  }
  json_object_put(rooms);
  return said;
}

// The legal moves of a position, as the installed engine counts them ("e2e4", ...).
std::set<std::string> LegalMoves(const std::string& fen) {
  std::set<std::string> moves;
  const std::string command = "printf 'position fen " + fen + "\\ngo perft 1\\nquit\\n' | /usr/games/stockfish";
  FILE* engine = popen(command.c_str(), "r");
  if (engine == nullptr) return moves;
  char line[256];
  while (std::fgets(line, sizeof line, engine) != nullptr) {
    const std::string text = line;
    const size_t colon = text.find(": ");
    if (colon >= 4 && colon <= 5 && text.find("Nodes") == std::string::npos) moves.insert(text.substr(0, colon));
  }
  pclose(engine);
  return moves;
}

// "bestmove e7e5 ponder ..." -> "e7e5"
std::string BestMove(const std::string& answer) {
  const size_t at = answer.find("bestmove ");
  if (at == std::string::npos) return "";
  const std::string rest = answer.substr(at + 9);
  return rest.substr(0, rest.find_first_of(" \n\r"));
}

class VillageInPlay : public ::testing::Test {
 protected:
  // The save on the save level before the village: the kept one, or a new game played down there
  // and saved.
  static void SetUpTestSuite() {
    if (std::getenv("BW_VILLAGE_WALK") == nullptr) return;
    test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
    test::UnpacedRun unpaced;   // played step by step, not by the clock
    home_ = std::make_unique<test::TemporarySaveHome>();
    const fs::path folder = home_->Path() / "Brasswick";
    // BW_VILLAGE_WALK_SAVE=FOLDER keeps the save there, and a later run takes it from there
    // instead of walking down again: for working on the village walk only.
    // BW_VILLAGE_WRITE_SAVE=1 always walks down anew and keeps the save in the repository
    // (tests/data/save_before_village), where this suite and the pictures' village run continue
    // it on the walk's own seed.
    const bool write = std::getenv("BW_VILLAGE_WRITE_SAVE") != nullptr;
    const std::string inRepository = kVillageSave.string();
    const char* kept = write ? inRepository.c_str() : std::getenv("BW_VILLAGE_WALK_SAVE");
    const char* from = kept != nullptr ? kept : Seed() == kVillageSaveSeed ? inRepository.c_str() : nullptr;
    if (!write && from != nullptr && fs::exists(fs::path(from) / "Users")) {
      std::error_code failed;
      fs::create_directories(home_->Path() / "save", failed);
      fs::copy_file(fs::path(from) / "Users", home_->Path() / "save" / "Users", fs::copy_options::overwrite_existing, failed);
      std::ifstream in(fs::path(from) / "hearts");
      std::getline(in, hearts_);
      savedLevel_ = kVillage - 1;
      return;
    }
    WriteOptions(folder);
    Walk w(home_->Path() / "walk.log", Seed(), kToTheSave);
    if (!w.Driver().Running()) {
      failure_ = w.Driver().Error();
      return;
    }
    w.shopping.wanted = true;
    w.shopping.stockUp = false;  // his purse is kept for the village's store and machines
    Stages stages = FirstMinutes(w);
    stages.push_back({"the stairs on to the first save level", [&] { return PlaySaveLevelStairs(w); }});
    stages.push_back({"on to the save level before the village", [&] { return PlayOnward(w, kVillage - 1); }});
    stages.push_back({"a save there, then Quit to Desktop", [&] { return PlaySaveAndQuit(w, &hearts_, &savedLevel_, true); }});
    failure_ = PlayStages(w, stages);
    w.Driver().Finish(5000);
    std::error_code failed;
    fs::create_directories(home_->Path() / "save", failed);
    fs::copy_file(folder / "Users", home_->Path() / "save" / "Users", fs::copy_options::overwrite_existing, failed);
    if (failure_.empty() && failed) failure_ = "the Users file could not be kept: " + failed.message();
    if (kept != nullptr && failure_.empty()) {
      fs::create_directories(kept, failed);
      fs::copy_file(folder / "Users", fs::path(kept) / "Users", fs::copy_options::overwrite_existing, failed);
      std::ofstream(fs::path(kept) / "hearts") << hearts_ << "\n";
    }
  }
  static void TearDownTestSuite() { home_.reset(); }

  void SetUp() override {
    if (std::getenv("BW_VILLAGE_WALK") == nullptr) GTEST_SKIP() << "the village walk runs under its CTest entry village_walk";
    ASSERT_EQ(failure_, "") << "no save before the village";
    ASSERT_EQ(savedLevel_, kVillage - 1);
  }

  // A program of its own on a copy of the save, continued and walked down into the village; every
  // step of it watched for a hero a talk holds with no box up, into `log`.
  // With `display`, the program plays in a real window on that X display.
  std::unique_ptr<Walk> IntoTheVillage(const fs::path& home, VillageLog* log, const std::string& display = "") {
    std::error_code failed;
    fs::create_directories(home / "Brasswick", failed);
    fs::copy_file(home_->Path() / "save" / "Users", home / "Brasswick" / "Users", fs::copy_options::overwrite_existing, failed);
    EXPECT_FALSE(failed) << failed.message();
    WriteOptions(home / "Brasswick");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    PlaythroughOptions options = Walk::Options(Seed(), kVillageSteps);
    options.xDisplay = display;
    auto w = std::make_unique<Walk>(home / "walk.log", options);
    EXPECT_TRUE(w->Driver().Running()) << w->Driver().Error();
    WatchTalkHolds(*w, log);
    const std::string failure = PlayStages(*w, {{"Continue on the save", [&] { return PlayContinue(*w, savedLevel_, hearts_); }},
                                                {"down into the village", [&] { return PlayStairs(*w, kVillage, false); }}});
    EXPECT_EQ(failure, "");
    return w;
  }

  static std::unique_ptr<test::TemporarySaveHome> home_;
  static std::string failure_, hearts_;
  static int savedLevel_;
};
std::unique_ptr<test::TemporarySaveHome> VillageInPlay::home_;
std::string VillageInPlay::failure_, VillageInPlay::hearts_;
int VillageInPlay::savedLevel_ = -1;

TEST_F(VillageInPlay, EveryHouseEveryVillagerTheStoreTheMachinesAndAGameOfChess) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;   // played step by step, not by the clock
  const fs::path home = home_->Path() / "village";
  VillageLog log;
  std::unique_ptr<Walk> w = IntoTheVillage(home, &log);
  ASSERT_TRUE(OnLevel(w->State(), kVillage)) << w->State().line;
  // BW_VILLAGE_PICTURES=FOLDER, with the run in a real window (BW_WALK_X_DISPLAY), keeps a picture
  // of every stop there.
  const char* pictures = std::getenv("BW_VILLAGE_PICTURES");
  int pictured = 0;
  const StopHook stop = [&](const std::string& what) {
    if (pictures == nullptr) return;
    char name[16];
    std::snprintf(name, sizeof name, "%02d ", ++pictured);
    // A house is shown whole once the wipe that opens it is over.
    if (what.rfind("house ", 0) == 0) w->WaitUntil(60, [](const GameState&) { return false; });
    w->Driver().Picture((fs::path(pictures) / (name + what + ".png")).string());
  };
  const std::string failure = PlayStages(*w, {{"the village", [&] { return PlayVillage(*w, &log, stop); }},
                                              {"down the village's stairs", [&] { return PlayStairs(*w, kVillage + 1, false); }}});
  if (const char* keep = std::getenv("BW_VILLAGE_WALK_OUTPUT")) std::ofstream(keep) << w->Driver().Output();
  w->Driver().Finish(5000);
  EXPECT_EQ(w->Driver().Output().find("ERROR in"), std::string::npos) << w->Driver().Output();
  EXPECT_EQ(failure, "") << "reached: " << ::testing::PrintToString(w->ReachedStages());
  // No talk, box, machine or game of the village left him held with no box up to let him go.
  EXPECT_EQ(log.heldWithoutBox, std::vector<std::string>{});

  // Every house: each door seen leads into a house he walked into, and the village has eleven.
  EXPECT_EQ(log.housesEntered, log.houseDoorsSeen);
  EXPECT_EQ(log.housesEntered.size(), 11u) << ::testing::PrintToString(log.housesEntered);

  // Every villager of the templates spoke its own first line, but the drowned king, who shows
  // himself only to the medallion's fire; the old lady her own words.
  std::map<std::string, std::string> expected;
  for (const auto& [name, lines] : TemplateVillagers()) expected[name] = lines.empty() ? "" : lines[0];
  ASSERT_TRUE(expected.count("Villager_King") && expected.count("NPC_OldLady") && expected.count("Villager_ChessPlayer"));
  expected.erase("Villager_King");
  std::map<std::string, std::string> shown;
  for (const Talk& t : log.talks) shown[t.name] = t.pages.empty() ? "" : t.pages[0];
  for (const auto& [name, line] : expected) {
    if (name == "NPC_OldLady") continue;
    ASSERT_TRUE(shown.count(name)) << name << " was not talked to";
    EXPECT_EQ(shown.at(name), line) << name;
  }
  ASSERT_TRUE(shown.count("NPC_OldLady"));
  EXPECT_EQ(shown.at("NPC_OldLady").rfind("Cough, cough...I don't feel very good.", 0), 0u) << shown.at("NPC_OldLady");
  std::set<std::string> lines;
  for (const auto& [name, line] : expected) EXPECT_TRUE(lines.insert(line).second) << name << " says what another says";

  // The store: the price off his purse, one item fewer on its counter.
  EXPECT_NE(log.bought, "") << "nothing bought in the store";
  EXPECT_GT(log.sale.price, 0);
  EXPECT_EQ(log.sale.purseAfter, log.sale.purseBefore - log.sale.price);
  EXPECT_EQ(log.sale.goodsAfter + 1, log.sale.goodsBefore);
  // The betting cabinets take their stake when the round starts and pay out what it won; the
  // credit games a coin for a credit, and go on until the lives they start with are gone.
  for (const char* game : {"Vespira", "Poker"}) {
    const CabinetRound& r = log.rounds[game];
    EXPECT_TRUE(r.over) << game;
    EXPECT_EQ(r.coinsPaid, r.coinsBefore - r.stake) << game;
    EXPECT_EQ(r.coinsAfter, r.coinsPaid + r.won) << game;
  }
  EXPECT_EQ(log.rounds["Vespira"].stake, 2) << "the stake raised once";
  for (const char* game : {"Pitfall", "Zedazid"}) {
    const CabinetRound& r = log.rounds[game];
    EXPECT_TRUE(r.over) << game;
    EXPECT_EQ(r.coinsPaid, r.coinsBefore - 1) << game;
    EXPECT_EQ(r.coinsAfter, r.coinsPaid) << game;
    EXPECT_GT(r.livesAtStart, 0) << game;
    EXPECT_EQ(r.livesAtEnd, 0) << game;
  }
  EXPECT_GT(log.rounds["Zedazid"].robots, 0) << "the maze's robots";
  EXPECT_EQ(log.rounds["Pitfall"].lives, (std::vector<double>{3, 2, 1, 0})) << "a life at a time";
  for (const char* game : {"Pitfall", "Zedazid", "Vespira", "Poker"}) {
    EXPECT_EQ(log.rounds[game].heroPlaying, 28) << game << ": the game holds the hero";
    const double after = log.rounds[game].heroAfter;
    EXPECT_TRUE(after == 1 || after == 2) << game << ": he stands or walks again once he has left it, state " << after;
  }
  EXPECT_EQ(log.rounds["ShredderTV"].coinsAfter, log.rounds["ShredderTV"].coinsBefore) << "the television is free";
  for (const char* game : {"Pitfall", "Zedazid", "Poker", "Vespira", "ShredderTV", "Fake"})
    EXPECT_TRUE(log.cabinets.count(game)) << game << " was not played";
  EXPECT_EQ(log.cabinets["Fake"], "occupied");
  EXPECT_NE(log.claw, "");
  EXPECT_NE(log.pop, "");
  EXPECT_EQ(log.frogs, "4 of 4 sang");

  // Chess: five moves a side, each of the engine's legal in the position it was given.
  EXPECT_EQ(log.playerMoves.size(), 5u) << ::testing::PrintToString(log.playerMoves);
  ASSERT_EQ(log.engineMoves.size(), log.playerMoves.size());
  for (const EngineMove& m : log.engineMoves) {
    const std::set<std::string> legal = LegalMoves(m.fen);
    ASSERT_FALSE(legal.empty()) << m.fen;
    EXPECT_TRUE(legal.count(BestMove(m.answer))) << m.fen << ": " << m.answer;
  }
  EXPECT_EQ(log.chess, "resigned, the board put away");
}

// The villagers of Brad's lane, Brad who sits and the woman who walks it, are each talked to once
// for every line they have and once more: each talk shows the next of the villager's lines, round
// to the first again, and after each he walks off at once, held by no talk with no box up.
// The claw machine as a player new to it plays it, in a real window at two sizes: Buy, Right held
// 0.8 seconds, which leaves the claw still over the chute, the sword pressed once, and nothing
// more. Each of five plays ends by itself, and the hero walks away from the machine after each.
// BW_VILLAGE_DISPLAY: the first X display number the windows' servers try (150 by default);
// BW_VILLAGE_CLAW_SIZE=WxH plays at that one size only.
TEST_F(VillageInPlay, TheClawMachinePlayedByItsKeysEndsAndLetsTheHeroWalkAway) {
  if (FindXvfb().empty()) GTEST_SKIP() << "no Xvfb";
  const char* first = std::getenv("BW_VILLAGE_DISPLAY");
  const struct {
    int width, height;
  } sizes[] = {{800, 500}, {1600, 900}};
  const char* only = std::getenv("BW_VILLAGE_CLAW_SIZE");
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (only != nullptr && name != only) continue;
    SCOPED_TRACE(name);
    XvfbServer x(size.width, size.height, first != nullptr ? std::atoi(first) : 150);
    ASSERT_TRUE(x.Running()) << x.Error();
    VillageLog log;
    std::unique_ptr<Walk> w = IntoTheVillage(home_->Path() / ("claw" + name), &log, x.Display());
    ASSERT_TRUE(OnLevel(w->State(), kVillage)) << w->State().line;
    w->WaitUntil(400, [](const GameState& s) { return s.Number("oTavin.State") != 5 && s.Number("#oDialogueBox") == 0; });
    ASSERT_TRUE(GoIntoHouse(*w, "Arcade")) << w->Stuck();
    for (int play = 1; play <= 5; ++play) {
      std::string how;
      EXPECT_TRUE(PlayClawByKeys(*w, 48, &how)) << "play " << play << ": " << how << "\n" << w->Stuck();
      if (::testing::Test::HasFailure()) break;
    }
    w->Driver().Finish(5000);
    EXPECT_EQ(w->Driver().Output().find("ERROR in"), std::string::npos) << w->Driver().Output();
  }
}

TEST_F(VillageInPlay, BradAndTheWomanOfHisLaneSayTheirLinesInTurnAndLetTheHeroGo) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;   // played step by step, not by the clock
  const fs::path home = home_->Path() / "brad";
  VillageLog log;
  std::unique_ptr<Walk> w = IntoTheVillage(home, &log);
  ASSERT_TRUE(OnLevel(w->State(), kVillage)) << w->State().line;
  const std::map<std::string, std::vector<std::string>> said = TemplateVillagers();
  // The hero walks in from the stairs by himself first.
  w->WaitUntil(400, [](const GameState& s) { return s.Number("oTavin.State") != 5 && s.Number("#oDialogueBox") == 0; });
  ASSERT_TRUE(GoToVillager(*w, "Villager_Brad")) << w->Stuck();
  for (const std::string name : {"Villager_Brad", "Villager_Woman"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(said.count(name));
    const std::vector<std::string>& lines = said.at(name);
    ASSERT_FALSE(lines.empty());
    for (size_t talk = 0; talk <= lines.size(); ++talk) {
      SCOPED_TRACE("talk " + std::to_string(talk + 1));
      ASSERT_TRUE(TalkToVillager(*w, &log, name)) << w->Stuck();
      const std::vector<std::string>& pages = log.talks.back().pages;
      EXPECT_EQ(pages, std::vector<std::string>{lines[talk % lines.size()]});
      // He walks off with the first key he holds: down, else the first way open to him.
      const Point before = {w->State().Number("oTavin.x"), w->State().Number("oTavin.y")};
      bool moved = false;
      for (const int key : {kDown, kLeft, kRight, kUp}) {
        moved = w->Driver().HoldUntil({key}, 20, [&](const GameState& s) {
          return s.Number("oTavin.x") != before.x || s.Number("oTavin.y") != before.y;
        });
        if (moved) break;
      }
      EXPECT_TRUE(moved) << "the hero did not move after the talk: state " << w->State().Text("oTavin.State") << ", boxes "
                         << w->State().Text("#oDialogueBox") << ", held with no box " << ::testing::PrintToString(log.heldWithoutBox);
    }
  }
  w->Driver().Finish(5000);
  EXPECT_EQ(w->Driver().Output().find("ERROR in"), std::string::npos) << w->Driver().Output();
  EXPECT_EQ(log.heldWithoutBox, std::vector<std::string>{});
}

}  // namespace bw::village_e2e_test
