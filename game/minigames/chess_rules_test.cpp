// The chess rules: move generation counted by perft, FEN written and read back, the moves' side
// effects and the game's status, through the script functions on a board instance.

#include <string>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "game/minigames/chess_fen_text.h"
#include "game/minigames/chess_position.h"

namespace bw::game::chess_rules_test {

BW_VAR(StockfishStr);
BW_VAR(StockfishStr_Start);
BW_VAR(StockfishStr_Win);
BW_VAR(StockfishStr_Lose);
BW_VAR(StockfishStr_Draw);
BW_VAR(Status);
BW_VAR(check_king);
BW_VAR(check_castle_king);
BW_VAR(enpassent);
BW_VAR(moved_arr);
BW_VAR(HalfMove);
BW_VAR(PromotePiece);
BW_VAR(Board);
BW_VAR(Chess_Player);

chess::Position FromFen(const char* line) {
  chess::FenFields fields;
  EXPECT_TRUE(chess::SplitFen(line, &fields)) << line;
  chess::Position p;
  chess::ApplyFen(fields, &p);
  return p;
}

TEST(ChessPerft, CountsMatchTheKnownTotals) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t nodes;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 20},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
      // Castling both ways for both sides, pins and en passant; no promotion within depth 3.
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 48},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
      // Kings off their home squares (the recorded squares are stale), checks along the rank and
      // en passant captures that would uncover the king.
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
  };
  for (const Case& c : cases) EXPECT_EQ(chess::Perft(FromFen(c.fen), c.depth), c.nodes) << c.fen << " depth " << c.depth;
}

class ChessRules : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    LoadGame({});
    AddObject(49, "oChessBoard");
    board_ = Spawn(49);
    Var(board_, StockfishStr_Start) = "Your move. Good luck!";
    Var(board_, StockfishStr_Win) = "Checkmate! Good game!";
    Var(board_, StockfishStr_Lose) = "You are a chess master!";
    Var(board_, StockfishStr_Draw) = "It's a draw! Good Game!";
  }
  Value Run(const char* name, std::vector<Value> args = {}) { return CallScriptAs(board_, name, std::move(args)); }
  std::string Fen() {
    const Value v = Run("BoardToFen");
    return v.Text() ? v.Text() : "<not text>";
  }
  static Value Sq(int x, int y) { return Array({x, y}); }
  CInstance* board_ = nullptr;
};

TEST_F(ChessRules, FenIsWrittenAndReadBack) {
  Run("Board_Reset");
  EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"r6r/8/8/8/8/8/8/R6R b - - 7 1", "r6r/8/8/8/8/8/8/R6R b - - 7 1"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 1",
       "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 1"},
      // Castling letters in any order, written back in K Q k q order.
      {"r3k2r/8/8/8/8/8/8/R3K2R w qK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
      // Only placement and side: no rights, no en passant, the clock kept.
      {"4k3/8/8/8/8/8/8/4K3 w", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      // Only "w" gives White the move.
      {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      // Text past the board is dropped, never written outside it.
      {"rrrrrrrrrr/8/8/8/8/8/8/8/8/K7 w - - 0 1", "rrrrrrrr/8/8/8/8/8/8/8 w - - 0 1"},
  };
  for (const Case& c : cases) {
    Run("Board_Reset", {c.in});
    EXPECT_EQ(Fen(), c.out) << c.in;
  }
  // Flags 3 and 5 without the king's flag give White no letter.
  Run("Board_Reset");
  Var(board_, check_castle_king) = Array({true, false, true, true, true, true});
  EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1");
  // A line of one field changes nothing.
  Run("FenToBoard", {"8/8/8/8/8/8/8/8"});
  EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1");
}

TEST_F(ChessRules, MovesCarryTheirSideEffects) {
  Run("Board_Reset");
  Run("move", {Sq(4, 1), Sq(4, 3)});
  EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  Run("move", {Sq(6, 7), Sq(5, 5)});
  EXPECT_EQ(Fen(), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2");
  EXPECT_EQ(Value(Var(board_, moved_arr))[0][0].Real(), 1);

  struct Case {
    const char* fen;
    Value from, to;
    const char* promote;
    const char* after;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1", Sq(4, 0), Sq(6, 0), "", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 1", Sq(4, 7), Sq(2, 7), "", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 4 2"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", Sq(4, 4), Sq(3, 5), "", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 5 1", Sq(0, 6), Sq(0, 7), "", "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 5 1", Sq(0, 6), Sq(0, 7), "n", "N3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", Sq(0, 1), Sq(0, 0), "", "4k3/8/8/8/8/8/8/q3K3 w - - 0 2"},
      // A capture on a rook's home square clears that rook's right.
      {"r3k2r/8/8/8/8/8/8/R3K1bR b KQkq - 0 1", Sq(6, 0), Sq(7, 0), "", "r3k2r/8/8/8/8/8/8/R3K2b w Qkq - 0 2"},
  };
  for (const Case& c : cases) {
    Run("Board_Reset", {c.fen});
    Var(board_, PromotePiece) = c.promote;
    Run("move", {c.from, c.to});
    EXPECT_EQ(Fen(), c.after) << c.fen;
    EXPECT_EQ(std::string(Value(Var(board_, PromotePiece)).Text()), "");
  }
  // A move onto a king ends the game and changes nothing else.
  Run("Board_Reset", {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1"});
  Run("move", {Sq(5, 0), Sq(4, 7)});
  EXPECT_EQ(Value(Var(board_, Status)).Real(), 1);
  EXPECT_EQ(std::string(Value(Var(board_, StockfishStr)).Text()), "You are a chess master!");
  EXPECT_EQ(Fen(), "4k3/8/8/8/8/8/8/4KR2 w - - 0 1");
}

TEST_F(ChessRules, TheStatusFollowsThePosition) {
  struct Case {
    const char* fen;
    int status;
    const char* text;
    bool blackInCheck, whiteInCheck;
  } cases[] = {
      // 1. f3 e5 2. g4 Qh4: White is mated.
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 1, "Checkmate! Good game!", false, true},
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1, "You are a chess master!", true, false},
      {"k7/8/1QK5/8/8/8/8/8 b - - 0 1", 1, "It's a draw! Good Game!", false, false},
      {"k7/8/8/8/8/8/8/7K w - - 0 1", 1, "It's a draw! Good Game!", false, false},
      {"k7/8/8/8/8/8/8/6NK w - - 0 1", 0, "before", false, false},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 0, "Check!", false, true},
      // Black in check with a reply: no text.
      {"R3k3/8/8/8/8/8/8/4K3 b - - 0 1", 0, "before", true, false},
  };
  for (const Case& c : cases) {
    Run("Board_Reset", {c.fen});
    Var(board_, StockfishStr) = "before";
    Run("VerifyChecks");
    EXPECT_EQ(Value(Var(board_, Status)).Real(), c.status) << c.fen;
    EXPECT_EQ(std::string(Value(Var(board_, StockfishStr)).Text()), c.text) << c.fen;
    const Value checks = Var(board_, check_king);
    EXPECT_EQ(checks[0].Truthy(), c.blackInCheck) << c.fen;
    EXPECT_EQ(checks[1].Truthy(), c.whiteInCheck) << c.fen;
  }
}

TEST_F(ChessRules, LegalMovesKeepTheKingSafe) {
  Run("Board_Reset", {"k3r3/8/8/8/8/8/4R3/4K3 w - - 0 1"});
  const Value lists = Run("get_legal_moves", {Sq(4, 1)});
  const Value moves = lists[0], captures = lists[1];
  std::string seen;
  for (int i = 0; i < 5; ++i) seen += std::to_string(moves[i][0].Int()) + std::to_string(moves[i][1].Int()) + " ";
  EXPECT_EQ(seen, "42 43 44 45 46 ");
  EXPECT_EQ(captures[0][0].Real(), 4);
  EXPECT_EQ(captures[0][1].Real(), 7);
  // Castling is refused out of check and across an attacked square, and the board is left as it
  // was by every test.
  struct Case {
    const char* fen;
    bool kingSide, queenSide;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
      {"k3r3/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},
      {"r3kr2/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false, true},
      {"r2rk3/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, false},
      {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
      {"r3k3/8/8/8/8/8/8/R3K2r w Qq - 0 1", false, false},
  };
  for (const Case& c : cases) {
    Run("Board_Reset", {c.fen});
    Run("VerifyChecks");
    const std::string before = Fen();
    const bool king = Run("_validate_move", {Sq(4, 0), Sq(6, 0)}).Truthy();
    const bool queen = Run("_validate_move", {Sq(4, 0), Sq(2, 0)}).Truthy();
    EXPECT_EQ(king, c.kingSide) << c.fen;
    EXPECT_EQ(queen, c.queenSide) << c.fen;
    EXPECT_EQ(Fen(), before);
  }
}

TEST_F(ChessRules, TheSmallHelpersAnswerAsTheRulesUseThem) {
  EXPECT_TRUE(Run("array_find", {Array({Sq(1, 2), Sq(3, 4)}), Sq(3, 4)}).Truthy());
  EXPECT_FALSE(Run("array_find", {Array({}), Sq(3, 4)}).Truthy());
  EXPECT_FALSE(Run("array_find", {Array({Sq(1, 2)}), Sq(2, 1)}).Truthy());
  EXPECT_FALSE(Run("array_equals_", {Sq(1, 2), Array({1, 2, 3})}).Truthy());
  EXPECT_TRUE(Run("array_equals_", {Array({}), Array({})}).Truthy());
  struct Case {
    const char* delimiter;
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {{" ", "a bc d", {"a", "bc", "d"}}, {" ", "word", {"word"}}, {" ", "", {}}, {"/", "x/y/", {"x", "y"}}};
  for (const Case& c : cases) {
    const Value pieces = Run("explode", {c.delimiter, c.text});
    std::vector<std::string> got;
    for (int i = 0; i < int(c.pieces.size()); ++i) got.push_back(pieces[i].Text());
    EXPECT_EQ(got, c.pieces) << c.text;
  }
  for (const char* letter : {"N", "n"}) EXPECT_EQ(Run("PromoteStrToPiece", {letter}).Real(), 3);
  EXPECT_EQ(Run("PromoteStrToPiece", {"R"}).Real(), 2);
  for (const char* letter : {"q", "Q", "x", ""}) EXPECT_EQ(Run("PromoteStrToPiece", {letter}).Real(), 5);
  EXPECT_TRUE(Run("is_on_board", {7, 0}).Truthy());
  EXPECT_FALSE(Run("is_on_board", {-1, 3}).Truthy());
  Run("Board_Reset");
  const Value king = Run("get_position_king", {-6});
  EXPECT_EQ(king[0].Real(), 4);
  EXPECT_EQ(king[1].Real(), 7);
}

}  // namespace bw::game::chess_rules_test
