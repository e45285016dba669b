// The chess rules' hot paths: legal move generation for every piece of the side to move, and
// perft to depth 4 from the initial position (the limit is 2 s), beside the installed engine's own
// "go perft 4" run as a child process in the same run (started once, so its start-up is not
// timed; wall time, since the work is in the child).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "game/minigames/chess_fen_text.h"
#include "game/minigames/chess_position.h"

extern char** environ;

namespace bw::game::chess_rules_bench {

chess::Position FromFen(const char* line) {
  chess::FenFields fields;
  chess::SplitFen(line, &fields);
  chess::Position p;
  chess::ApplyFen(fields, &p);
  return p;
}

void BM_ChessLegalMoves(benchmark::State& state) {
  const chess::Position positions[] = {
      FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
      FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
  };
  chess::Position p = positions[state.range(0)];
  chess::MoveLists lists;
  int64_t moves = 0;
  for (auto _ : state) {
    for (int8_t y = 0; y < 8; ++y)
      for (int8_t x = 0; x < 8; ++x)
        if (chess::SignOf(p.board[x][y]) == p.side) {
          chess::LegalMoves(p, {x, y}, &lists);
          moves += lists.moveCount + lists.captureCount;
        }
    benchmark::DoNotOptimize(lists);
  }
  state.SetItemsProcessed(moves);
}
BENCHMARK(BM_ChessLegalMoves)->Arg(0)->Arg(1)->UseRealTime();

void BM_ChessPerft4(benchmark::State& state) {
  const chess::Position start = FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  uint64_t nodes = 0;
  for (auto _ : state) nodes = chess::Perft(start, 4);
  if (nodes != 197281) state.SkipWithError("wrong perft count");
  state.counters["nodes"] = double(nodes);
  state.counters["limit_s"] = 2.0;
}
BENCHMARK(BM_ChessPerft4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The installed engine, started once with pipes; each iteration asks for perft 4 and reads to
// its total.
class Engine {
 public:
  Engine() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = "/usr/games/stockfish";
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toEngine_ = in[1];
    fromEngine_ = out[0];
  }
  ~Engine() {
    if (toEngine_ >= 0) close(toEngine_);
    if (fromEngine_ >= 0) close(fromEngine_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return pid_ > 0; }
  // Sends the line and reads until a line starting with `until`; false on a time-out or end.
  bool Ask(const std::string& line, const std::string& until) {
    if (write(toEngine_, line.data(), line.size()) != ssize_t(line.size())) return false;
    for (;;) {
      const size_t at = buffer_.find(until);
      if (at != std::string::npos) {
        const size_t end = buffer_.find('\n', at);
        if (end != std::string::npos) {
          buffer_.erase(0, end + 1);
          return true;
        }
      }
      pollfd p{fromEngine_, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return false;
      char block[4096];
      const ssize_t n = read(fromEngine_, block, sizeof block);
      if (n <= 0) return false;
      buffer_.append(block, size_t(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int toEngine_ = -1, fromEngine_ = -1;
  std::string buffer_;
};

void BM_EnginePerft4(benchmark::State& state) {
  if (access("/usr/games/stockfish", X_OK) != 0) {
    state.SkipWithError("no engine installed");
    return;
  }
  Engine engine;
  if (!engine.Running() || !engine.Ask("uci\n", "uciok") || !engine.Ask("isready\n", "readyok")) {
    state.SkipWithError("the engine did not start");
    return;
  }
  for (auto _ : state) {
    if (!engine.Ask("position startpos\ngo perft 4\n", "Nodes searched")) {
      state.SkipWithError("no perft total");
      break;
    }
  }
}
BENCHMARK(BM_EnginePerft4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bw::game::chess_rules_bench
