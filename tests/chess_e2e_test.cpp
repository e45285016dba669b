// End to end: chess in the game itself (brasswick_dungeonprobe -walk -chess on a variant of the
// game's data file that starts in the dungeon room), with a fixed seed and the keys played back
// from a raw frame file. The probe seats the chess player in the hero's room with the hero before
// him; the action key talks to him, a Yes in the dialogue box makes him put up the board; the
// player selects the pawn on e2, moves the cursor up twice and plays e2-e4; the installed engine
// answers with one of Black's legal replies within its time limit. With the engine absent the
// player is told through the dialogue box, the board closes and the frames keep coming.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::chess_e2e_test {

namespace fs = std::filesystem;

constexpr int kAlt = 18, kUp = 38;  // the default keys of "action" and "up"
constexpr int kFrames = 300;
constexpr int kTalk = 50, kYes = 110, kSelect = 140;  // the frames the action key goes down

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe chess frame "); }
using test::FirstFrame;
using test::FindFile;

// The share of pixels that differ between two pictures of one size within the middle fifth of
// the view each way, where the board stands.
double MiddleChange(const CBitmap32& a, const CBitmap32& b) {
  int changed = 0, all = 0;
  for (int32_t y = a.height * 2 / 5; y < a.height * 3 / 5; ++y)
    for (int32_t x = a.width * 2 / 5; x < a.width * 3 / 5; ++x, ++all) changed += a.Row(y)[x] != b.Row(y)[x];
  return all > 0 ? double(changed) / all : 0;
}

class ChessInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_chess_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The talk, the Yes, then the player's e2-e4: select the pawn, the cursor up two rows, confirm.
  static std::vector<std::vector<int>> E2E4() {
    std::vector<std::vector<int>> held(kFrames + 1);
    for (int f : {kTalk, kTalk + 1, kYes, kYes + 1}) held[f] = {kAlt};
    for (int f : {kSelect, kSelect + 1}) held[f] = {kAlt};
    for (int f : {kSelect + 6, kSelect + 7, kSelect + 12, kSelect + 13}) held[f] = {kUp};
    for (int f : {kSelect + 18, kSelect + 19}) held[f] = {kAlt};
    return held;
  }

  std::string Run(std::vector<std::string> more = {}) {
    std::string error;
    const fs::path keys = folder_ / "keys.raw";
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), E2E4(), &error)) << error;
    std::vector<std::string> args = {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level", "1",
                                     "-walk", std::to_string(kFrames), "-chess"};
    args.insert(args.end(), more.begin(), more.end());
    test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_CHESS_E2E_KEEP")) std::ofstream(keep) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    return out;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path ChessInPlay::folder_;
std::string ChessInPlay::game_;

// The talk through the dialogue box: the action key opens the chess player's question and holds
// the hero while it shows; the Yes closes it, and the chess player puts the board up, which takes
// the hero over. Gives the board's first frame, or -1.
int OpenedThroughTheChessPlayer(const std::map<int, Fields>& frames, const std::string& out) {
  EXPECT_EQ(frames.at(kTalk - 1).at("boxes"), "0") << out;
  EXPECT_EQ(frames.at(kTalk - 1).at("board"), "0") << out;
  const int asked = FirstFrame(frames, kTalk, [](const Fields& f) { return f.at("boxes") == "1"; });
  EXPECT_GT(asked, 0) << out;
  EXPECT_LT(asked, kTalk + 5) << out;
  if (asked < 0) return -1;
  const Fields& asking = frames.at(asked + 20);
  const std::string line = asking.count("line") ? asking.at("line") : "";
  EXPECT_EQ(line.rfind("Want_to_play", 0), 0u) << "his question: " << line;
  EXPECT_EQ(asking.at("hero"), "27") << "the dialogue holds the hero";
  EXPECT_EQ(frames.at(kYes - 1).at("board"), "0") << "no board before the answer";
  const int opened = FirstFrame(frames, asked, [](const Fields& f) { return f.at("board") == "1"; });
  EXPECT_GE(opened, kYes) << out;
  EXPECT_LT(opened, kYes + 5) << out;
  EXPECT_LT(opened, kSelect - 10) << "the board waits for the keys" << out;
  if (opened < 0) return -1;
  EXPECT_EQ(frames.at(opened).at("boxes"), "0");
  EXPECT_EQ(frames.at(opened).at("hero"), "28") << "the board holds the hero";
  EXPECT_EQ(frames.at(opened).at("fen"), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR_w_KQkq_-_0_1");
  return opened;
}

TEST_F(ChessInPlay, ThePlayersPawnMoveIsAnsweredByALegalBlackMove) {
  if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "no engine installed";
  test::TemporarySaveHome home;
  const std::string out = Run();
  const auto frames = Frames(out);
  ASSERT_TRUE(frames.count(kTalk - 1)) << out;
  const int opened = OpenedThroughTheChessPlayer(frames, out);
  ASSERT_GT(opened, 0) << out;
  const int played = FirstFrame(frames, opened, [](const Fields& f) { return f.count("last") && f.at("last") == "e2e4"; });
  ASSERT_GT(played, kSelect) << out;
  EXPECT_EQ(frames.at(played).at("fen"), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR_b_KQkq_e3_0_1");
  const int answered = FirstFrame(frames, played, [](const Fields& f) { return f.count("player") && f.at("player") == "1"; });
  ASSERT_GT(answered, 0) << out;
  // The engine is asked 45 frames after the player's move and answers within that step.
  EXPECT_LE(answered - played, 47);
  const std::set<std::string> replies = {"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6", "d7d5", "e7e6", "e7e5",
                                         "f7f6", "f7f5", "g7g6", "g7g5", "h7h6", "h7h5", "b8a6", "b8c6", "g8f6", "g8h6"};
  EXPECT_TRUE(replies.count(frames.at(answered).at("last"))) << frames.at(answered).at("last");
  EXPECT_EQ(frames.at(answered).at("board"), "1");
  EXPECT_EQ(frames.at(answered).at("status"), "0");
  EXPECT_LT(std::stoll(frames.at(answered).at("us")), 10'000'000) << "the exchange's step";
  EXPECT_TRUE(frames.count(kFrames - 1)) << "frames go on";
  // The board is drawn over the middle of the view.
  CBitmap32 before, open;
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "chess-before.png"), &before));
  ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), "chess-open.png"), &open));
  ASSERT_EQ(before.width, open.width);
  ASSERT_EQ(before.height, open.height);
  EXPECT_GT(MiddleChange(before, open), 0.5);
}

TEST_F(ChessInPlay, WithoutTheEngineThePlayerIsToldAndTheGameGoesOn) {
  test::TemporarySaveHome home;
  const std::string out = Run({"-chess-no-engine"});
  const auto frames = Frames(out);
  ASSERT_TRUE(frames.count(kTalk - 1)) << out;
  const int opened = OpenedThroughTheChessPlayer(frames, out);
  ASSERT_GT(opened, 0) << out;
  const int played = FirstFrame(frames, opened, [](const Fields& f) { return f.count("last") && f.at("last") == "e2e4"; });
  ASSERT_GT(played, 0) << out;
  const int closed = FirstFrame(frames, played, [](const Fields& f) { return f.at("board") == "0"; });
  ASSERT_GT(closed, 0) << out;
  EXPECT_LE(closed - played, 48);
  EXPECT_EQ(frames.at(closed).at("boxes"), "1") << "the message is shown";
  EXPECT_EQ(frames.at(closed).count("line") ? frames.at(closed).at("line") : "", "The_chess_engine_gave_no_move.");
  EXPECT_TRUE(frames.count(kFrames - 1)) << "frames go on";
}

}  // namespace bw::chess_e2e_test
