// The engine exchange through the process-execution extension, with engines the test writes:
// the request text, answers good and bad, engines that exit at once or never answer, and the
// real engine when it is installed. Whatever the engine does, the board either plays one of
// Black's legal moves or tells the player and closes, within the time limits.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/asset_ids.h"
#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/extensions/extension_packages.h"
#include "tools/datawin/extension_chunk.h"

// Sets which program runs in place of a command. A null path removes the replacement, so the
// engine is searched for in the ordinary way.
extern "C" void ProcessExecute_SetProgramForTests(const char* command, const char* path);

namespace bw::game::chess_engine_exchange_test {

BW_VAR(StockfishStr_Start);
BW_VAR(StockfishStr_Win);
BW_VAR(StockfishStr_Lose);
BW_VAR(StockfishStr_Draw);
BW_VAR(StockfishProcess);
BW_VAR(Status);
BW_VAR(AIOutput);
BW_VAR(HalfMove);

// Must stay the same text that Chess_EngineMove passes to ProcessExecuteAsync, or the test engines
// would not be used.
constexpr const char* kEngineCommand = "data\\sf.exe";

// Describes the process extension as game data would, so that the script's calls reach the real
// library and real processes are started.
datawin::ExtensionChunk ProcessPackage() {
  datawin::ExtensionFile file;
  file.fileName = "libbw_process_execute.so";
  int32_t id = 0;
  // Ids are handed out in the order of the calls below, so each function gets one of its own. Only
  // the read of the output departs from the default return kind.
  auto fn = [&](const char* name, std::vector<int32_t> args, int32_t returnKind = 2) {
    file.functions.push_back({name, id++, 12, returnKind, name, std::move(args)});
  };
  fn("ProcessExecuteAsync", {1});
  fn("ProcIdExists", {2});
  fn("ExecutedProcessWriteToStandardInput", {2, 1});
  fn("ExecutedProcessReadFromStandardOutput", {2}, 1);
  fn("FreeExecutedProcessStandardInput", {2});
  fn("FreeExecutedProcessStandardOutput", {2});
  fn("ProcIdKill", {2});
  datawin::ExtensionPackage package;
  package.name = package.folder = "ProcessExecute";
  package.files = {file};
  datawin::ExtensionChunk chunk;
  chunk.packages = {package};
  // One flag for each package, so this list has to grow along with packages.
  chunk.emptySlots = {false};
  return chunk;
}

// A small world with one chess board, the message box object and the process extension. A test
// chooses an engine with UseEngine, sets a position and runs the move, then looks at the board,
// its variables and the messages.
class ChessEngineExchange : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_TRUE(Load({"DialogueBoxes"}, [](datawin::Writer& w) { datawin::WriteExtensionChunk(w, ProcessPackage()); }));
    // Checked here because without the extension the exchanges would fail for a reason that has
    // nothing to do with the engine under test.
    ASSERT_GE(Extension_FindFunctionId("ProcessExecuteAsync"), 0) << Extensions_ExtensionChunkDamage();
    AddObject(asset::oChessBoard, "oChessBoard");
    AddObject(asset::oDialogueBox_Msg, "oDialogueBox_Msg");
    AddLayer("System");
    board_ = Spawn(asset::oChessBoard);
    // Board_Reset copies this text into StockfishStr, so it has to be set before the first reset.
    Var(board_, StockfishStr_Start) = "Your move. Good luck!";
    Var(board_, StockfishStr_Win) = "Checkmate! Good game!";
    Var(board_, StockfishStr_Lose) = "You are a chess master!";
    Var(board_, StockfishStr_Draw) = "It's a draw! Good Game!";
    // The process id keeps test runs that go on at the same time out of each other's folders.
    // SetUp may run again within one test, and mkdir then simply finds the folder already there.
    dir_ = testing::TempDir() + "chess_engines_" + std::to_string(getpid()) + "/";
    mkdir(dir_.c_str(), 0700);
  }
  void TearDown() override {
    // The replacement belongs to the whole process, so it is removed here and cannot reach the
    // next test.
    ProcessExecute_SetProgramForTests(kEngineCommand, nullptr);
    ControllerWorld::TearDown();
  }
  // An engine of the test's own: a shell script file of fixed text (run as a program, never
  // through a shell command line).
  void UseEngine(const std::string& name, const std::string& body) {
    const std::string path = dir_ + name;
    // The stream is a temporary, so the file is closed at the end of this statement. Linux refuses
    // to run a program file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0700);
    ProcessExecute_SetProgramForTests(kEngineCommand, path.c_str());
  }
  // A script call on the board whose reported error fails the test.
  void RunReporting(const char* name) {
    // A script error arrives as a C++ exception. Turning it into a recorded failure lets the
    // checks after the call still run and show what state the board was left in.
    try {
      CallScriptAs(board_, name);
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << name << ": " << testing_io::ThrownMessage(e.Value());
    }
  }
  std::string Fen() {
    const Value v = CallScriptAs(board_, "BoardToFen");
    // A Value that holds no text gives a null pointer, which std::string must not be built from.
    return v.Text() ? v.Text() : "";
  }
  // Runs the engine's move from the position; the seconds it took.
  double EngineMove(const char* fen) {
    // The reset stays outside the measured time, which covers the exchange alone.
    CallScriptAs(board_, "Board_Reset", {fen});
    const auto start = std::chrono::steady_clock::now();
    RunReporting("Chess_EngineMove");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  bool BoardClosed() const { return board_->HasFlag(INSTANCE_DESTROYED); }
  // Counts the boxes, so a message shown twice is noticed as well as one that is missing.
  static int Messages() { return CallScript("instance_number", {asset::oDialogueBox_Msg}).Int(); }
  // The text of the first message box.
  static std::string Message() {
    const Value box = CallScript("instance_find", {asset::oDialogueBox_Msg, 0});
    const Value text = CallScript("variable_instance_get", {box, "Msg"});
    return text.Text() ? text.Text() : "";
  }

  CInstance* board_ = nullptr;
  std::string dir_;
};

// The position after White's e2e4, with Black to move. The last four fields are castling rights,
// the en passant square, the half-move clock and the move number.
constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

TEST_F(ChessEngineExchange, TheRequestIsThePositionAndADepthAndTheAnswerIsPlayed) {
  const std::string request = dir_ + "request.txt";
  // The recorder takes exactly the two lines of the request before it answers, so the file is
  // complete by the time the move is read. The info line checks that text ahead of "bestmove" is
  // passed over.
  UseEngine("recorder", "head -n 2 > '" + request + "'\necho 'info depth 1 score cp 20'\n"
                        "echo 'bestmove e7e5 ponder g1f3'\n");
  // 9 and 10 lie on the two sides of the limit where the search becomes shallower.
  for (int halfMove : {9, 10}) {
    CallScriptAs(board_, "Board_Reset", {kAfterE4});
    // Set after Board_Reset, which would otherwise put its own count back.
    Var(board_, HalfMove) = halfMove;
    RunReporting("Chess_EngineMove");
    std::ifstream in(request);
    std::stringstream text;
    text << in.rdbuf();
    // The expected text is the starting FEN with its last two fields replaced: " 0 1" becomes " 9
    // 1" or " 10 1".
    const std::string fen = std::string(kAfterE4).substr(0, std::string(kAfterE4).rfind(" 0 1")) + " " +
                            std::to_string(halfMove) + " 1";
    const std::string head = "position fen " + fen + "\ngo depth ";
    ASSERT_EQ(text.str().substr(0, head.size()), head);
    // stoi stops at the newline after the number. The depth is drawn at random, so only its range
    // can be checked.
    const int depth = std::stoi(text.str().substr(head.size()));
    if (halfMove <= 9) {
      EXPECT_TRUE(depth >= 5 && depth <= 8) << depth;
    } else {
      EXPECT_TRUE(depth >= 2 && depth <= 5) << depth;
    }
    EXPECT_EQ(text.str().back(), '\n');
    // After e7e5 the half-move clock is back at 0 because a pawn moved, e6 is the en passant
    // square, and Black's move raises the move number from 1 to 2.
    EXPECT_EQ(Fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    EXPECT_FALSE(BoardClosed());
  }
  // No engine process outlives the exchange.
  EXPECT_EQ(kill(pid_t(Value(Var(board_, StockfishProcess)).Real()), 0), -1);
}

// A rook or bishop letter ends as a queen on a1, while the knight stays a knight. In the castling
// case the engine names only the king's move, and the rook must go from h8 to f8 with it and
// Black's right must disappear.
TEST_F(ChessEngineExchange, PromotionsAndCastlingFromTheAnswer) {
  struct Case {
    const char* answer;
    const char* fen;
    const char* after;
  } cases[] = {
      {"bestmove a2a1r", "4k3/8/8/8/8/8/p7/7K b - - 0 1", "4k3/8/8/8/8/8/8/q6K w - - 0 2"},
      {"bestmove a2a1b", "4k3/8/8/8/8/8/p7/7K b - - 0 1", "4k3/8/8/8/8/8/8/q6K w - - 0 2"},
      {"bestmove a2a1n", "4k3/8/8/8/8/8/p7/7K b - - 0 1", "4k3/8/8/8/8/8/8/n6K w - - 0 2"},
      {"bestmove e8g8 ponder a1a2", "4k2r/8/8/8/8/8/8/R3K3 b Qk - 0 1", "5rk1/8/8/8/8/8/8/R3K3 w Q - 1 2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a script file of its own, named answer0, answer1 and so on.
    UseEngine("answer" + std::to_string(n++), std::string("echo '") + c.answer + "'\n");
    EngineMove(c.fen);
    EXPECT_EQ(Fen(), c.after) << c.answer << " answered " << Value(Var(board_, AIOutput)).Text();
  }
}

// Covers each way an exchange can fail: the engine ends without a move, the answer is malformed,
// the move is White's or illegal, every answer holds "sf" until the three exchanges are used up,
// or nothing comes before the time limit. The sleeping engine uses exec, so the kill reaches the
// sleeping program itself and not a shell around it.
TEST_F(ChessEngineExchange, BadAnswersAndBrokenEnginesCloseTheBoardWithAMessage) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"silent", "exit 0\n"},
      {"no_bestmove", "echo 'info depth 1'\necho 'readyok'\n"},
      {"cut", "printf 'bestmove e7'\n"},
      {"off_board", "echo 'bestmove z9e5'\n"},
      {"white_piece", "echo 'bestmove e2e4'\n"},
      {"illegal", "echo 'bestmove e7e4'\n"},
      {"text_after", "echo 'bestmove e7e5xyz'\n"},
      {"none", "echo 'bestmove (none)'\n"},
      {"sf_every_time", "echo 'bestmove e7e5 ponder sf'\n"},
      {"crash", "kill -SEGV $$\n"},
      {"never_answers", "exec sleep 60\n"},
  };
  // Each case on a board of its own.
  auto fresh = [&] {
    // A failed exchange destroys the board and leaves a message box behind, so the next case needs
    // a new world for its count of one message to mean anything.
    TearDown();
    SetUp();
  };
  for (const Case& c : cases) {
    // The first case uses the world already set up for the test.
    if (&c != cases) fresh();
    UseEngine(c.name, c.body);
    const double seconds = EngineMove(kAfterE4);
    // The longest case waits 5 seconds for an answer, and ending the process may take up to 2
    // more.
    EXPECT_LT(seconds, 7.0) << c.name;
    EXPECT_TRUE(BoardClosed()) << c.name;
    EXPECT_EQ(Messages(), 1) << c.name;
    EXPECT_EQ(Message(), "The chess engine gave no move. The game is closed.") << c.name;
    EXPECT_EQ(Value(Var(board_, Status)).Real(), 1) << c.name;
    EXPECT_EQ(Fen().substr(0, 43), std::string(kAfterE4).substr(0, 43)) << c.name << ": the board is unchanged";
  }
  fresh();
  // A program that cannot be started (no engine installed) fails at once, and the player is told
  // what to install.
  ProcessExecute_SetProgramForTests(kEngineCommand, (dir_ + "missing").c_str());
  // With no process started there is nothing to wait for, so the exchange ends well before any of
  // its limits.
  EXPECT_LT(EngineMove(kAfterE4), 1.0);
  EXPECT_TRUE(BoardClosed());
  EXPECT_EQ(Messages(), 1);
  EXPECT_NE(Message().find("install the stockfish package"), std::string::npos) << Message();
}

// The engine is looked for on PATH at each start, its first runnable "stockfish" taken; a
// relative folder, a folder entry and a file that cannot run are passed over. With none on PATH
// it is Debian's /usr/games/stockfish, or nothing.
TEST_F(ChessEngineExchange, TheEngineIsFoundOnThePath) {
  // SetUp leaves no replacement behind, and this makes sure that the search of PATH itself is
  // tested.
  ProcessExecute_SetProgramForTests(kEngineCommand, nullptr);
  const std::string first = dir_ + "first", second = dir_ + "second", notRunnable = dir_ + "off";
  // The parent folder comes before its child in this list, since mkdir makes one level at a time.
  // The folder "first" stays empty.
  for (const std::string& d : {first, second, notRunnable, dir_ + "folder", dir_ + "folder/stockfish"})
    mkdir(d.c_str(), 0700);
  // This engine would answer a7a6 and the runnable one h7h5, so the board afterwards shows which
  // of them was started.
  std::ofstream(notRunnable + "/stockfish") << "#!/bin/sh\necho 'bestmove a7a6'\n";
  chmod((notRunnable + "/stockfish").c_str(), 0600);
  std::ofstream(second + "/stockfish") << "#!/bin/sh\nread a; read b; echo 'bestmove h7h5'\n";
  chmod((second + "/stockfish").c_str(), 0700);
  // A copy is kept because the pointer from getenv may no longer hold after setenv.
  const std::string was = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The entries to pass over come first: a relative folder, a file without the right to run, an
  // empty entry and a folder named stockfish. Only then comes the engine that has to be found.
  const std::string path = "relative:" + notRunnable + "::" + dir_ + "folder:" + second + ":" + first;
  setenv("PATH", path.c_str(), 1);
  EngineMove(kAfterE4);
  // PATH belongs to the whole process, so it is put back before anything is checked.
  setenv("PATH", was.c_str(), 1);
  EXPECT_FALSE(BoardClosed()) << Value(Var(board_, AIOutput)).Text();
  // Only the piece placement is compared, which is the part of the FEN up to the first blank.
  EXPECT_EQ(Fen().substr(0, Fen().find(' ')), "rnbqkbnr/ppppppp1/8/7p/4P3/8/PPPP1PPP/RNBQKBNR") << Fen();

  TearDown();
  SetUp();
  ProcessExecute_SetProgramForTests(kEngineCommand, nullptr);
  // PATH now holds a single empty folder, so only the fixed fallback place is left.
  setenv("PATH", first.c_str(), 1);
  EngineMove(kAfterE4);
  setenv("PATH", was.c_str(), 1);
  // What is expected depends on the machine: with the engine installed a move is played, and
  // without it the board closes.
  if (access("/usr/games/stockfish", X_OK) == 0) {
    EXPECT_FALSE(BoardClosed()) << "Debian's engine is the last place looked";
  } else {
    EXPECT_TRUE(BoardClosed());
    EXPECT_NE(Message().find("install the stockfish package"), std::string::npos) << Message();
  }
}

TEST_F(ChessEngineExchange, TheInstalledEngineAnswersALegalMove) {
  // Without an engine on the machine the test is reported as skipped, not as failed.
  if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "no engine installed";
  // The real engine has to answer within the limit. A board that closed after waiting the full 5
  // seconds would fail here too.
  EXPECT_LT(EngineMove(kAfterE4), 5.0);
  EXPECT_FALSE(BoardClosed()) << Value(Var(board_, AIOutput)).Text();
  EXPECT_NE(Fen(), kAfterE4);
  // The first blank ends the piece placement, so finding " w " at that very place proves that the
  // next field is White's turn.
  EXPECT_EQ(Fen().find(" w "), Fen().find(' ')) << "White to move after Black's answer";
}

}  // namespace bw::game::chess_engine_exchange_test
