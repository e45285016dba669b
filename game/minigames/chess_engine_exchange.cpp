// The engine's move: a fresh engine process per move, the position and a search depth written to
// it, its output read until "bestmove", the process ended, and the answer played. Every wait has
// a time limit and the "sf" retry a count limit; an answer is played only when it is one of
// Black's legal moves. When no move comes, the player is told through the dialogue box and the
// board closes, so a missing, stuck or crashing engine never freezes the game.

#include <string>

#include "game/core/routine.h"
#include "game/minigames/chess_engine_answer.h"

namespace bw::game::chess_engine_exchange {

BW_VAR(StockfishProcess);
BW_VAR(FEN_BeforeAIMove);
BW_VAR(AIOutput);
BW_VAR(PromotePiece);
BW_VAR(MoveStart);
BW_VAR(MoveEnd);
BW_VAR(HalfMove);
BW_VAR(Status);
BW_VAR(Board);
BW_VAR(Chess_Player);

BW_FUNCTION(ProcessExecuteAsync);
BW_FUNCTION(ProcIdExists);
BW_FUNCTION(ExecutedProcessWriteToStandardInput);
BW_FUNCTION(ExecutedProcessReadFromStandardOutput);
BW_FUNCTION(FreeExecutedProcessStandardInput);
BW_FUNCTION(FreeExecutedProcessStandardOutput);
BW_FUNCTION(ProcIdKill);
BW_FUNCTION(BoardToFen);
BW_FUNCTION(irandom_range);
BW_FUNCTION(string);
BW_FUNCTION(string_pos);
BW_FUNCTION(string_copy);
BW_FUNCTION(get_legal_moves);
BW_FUNCTION(array_find);
BW_FUNCTION(move);
BW_FUNCTION(get_timer);
BW_FUNCTION(MsgBox);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(sign);

// Limits, in microseconds of get_timer: the engine's start, its answer (a search of depth 8
// with the engine's start-up takes well under a second), and its end after the kill.
constexpr double kStartLimit = 2e6;
constexpr double kAnswerLimit = 5e6;
constexpr double kGoneLimit = 2e6;
// Exchanges one engine move may take when answers hold "sf".
constexpr int kMaxExchanges = 3;

namespace {

// Ends the exchange's process: pipes released, killed, and waited for within its limit.
void EndProcess(RoutineFrame& f, const Value& process) {
  f.Call(FreeExecutedProcessStandardInput, process);
  f.Call(FreeExecutedProcessStandardOutput, process);
  f.Call(ProcIdKill, process);
  const double start = f.Call(get_timer).Real();
  while (f.Call(ProcIdExists, process).Truthy() && f.Call(get_timer).Real() - start < kGoneLimit) {
  }
}

// Polls cond until it holds or the limit has passed; true when it held.
template <typename Cond>
bool WaitFor(RoutineFrame& f, double limit, Cond cond) {
  const double start = f.Call(get_timer).Real();
  for (;;) {
    if (cond()) return true;
    if (f.Call(get_timer).Real() - start >= limit) return false;
  }
}

}  // namespace

BW_SCRIPT(Chess_EngineMove) {
  chess::EngineAnswer answer;
  bool answered = false;
  bool started = false;
  for (int exchange = 0; exchange < kMaxExchanges && !answered; ++exchange) {
    Self(StockfishProcess) = Call(ProcessExecuteAsync, "data\\sf.exe");
    const Value process = Self(StockfishProcess).Get();
    if (process.Real() < 0) break;  // the engine cannot be started: no retry helps
    started = true;
    if (!WaitFor(*this, kStartLimit, [&] { return Call(ProcIdExists, process).Truthy(); })) {
      EndProcess(*this, process);
      break;
    }
    Self(FEN_BeforeAIMove) = Call(BoardToFen);
    const Value depth = Self(HalfMove).Real() <= 9 ? Call(irandom_range, 5, 8) : Call(irandom_range, 2, 5);
    const Value request = Value("position fen ") + Self(FEN_BeforeAIMove).Get() + Value("\ngo depth ") +
                          Call(string, depth) + Value("\n");
    Call(ExecutedProcessWriteToStandardInput, process, request);
    Value p = 0;
    const bool found = WaitFor(*this, kAnswerLimit, [&] {
      Self(AIOutput) = Call(ExecutedProcessReadFromStandardOutput, process);
      p = Call(string_pos, "bestmove", Self(AIOutput).Get());
      // An engine that has ended writes nothing more: its last text is all there is.
      return p.Real() != 0 || !Call(ProcIdExists, process).Truthy();
    });
    if (found && p.Real() != 0) Self(AIOutput) = Call(string_copy, Self(AIOutput).Get(), p, 100);
    EndProcess(*this, process);
    if (!found || p.Real() == 0) break;
    if (Call(string_pos, "sf", Self(AIOutput).Get()).Real() != 0) continue;
    const Value output = Self(AIOutput).Get();
    answer = chess::ReadEngineAnswer(output.Text() ? output.Text() : "");
    answered = true;
  }
  if (answered && answer.kind == chess::AnswerKind::kMove) {
    // A rook or bishop promotion makes a queen.
    const std::string letter = answer.promotion == 'b' || answer.promotion == 'r' ? std::string("q")
                               : answer.promotion != '\0'                          ? std::string(1, answer.promotion)
                                                                                  : std::string();
    Self(PromotePiece) = letter.c_str();
    Self(MoveStart) = Array({answer.from.x, answer.from.y});
    Self(MoveEnd) = Array({answer.to.x, answer.to.y});
    // Played only when it is one of the moves Black may make here.
    const Value piece = Global(Board).Get()[answer.from.x][answer.from.y];
    if (Call(sign, piece) == Global(Chess_Player).Get()) {
      const Value lists = Call(get_legal_moves, Self(MoveStart).Get());
      if (Call(array_find, lists[0], Self(MoveEnd).Get()).Truthy() ||
          Call(array_find, lists[1], Self(MoveEnd).Get()).Truthy()) {
        Call(move, Self(MoveStart).Get(), Self(MoveEnd).Get());
        return;
      }
    }
  }
  Self(PromotePiece) = "";
  Self(Status) = int64_t{1};
  // With no engine at all the player can mend it, and is told how.
  Call(MsgBox, started ? "The chess engine gave no move. The game is closed."
                       : "No chess engine was found: install the stockfish package. The game is closed.");
  Call(instance_destroy);
}

}  // namespace bw::game::chess_engine_exchange
