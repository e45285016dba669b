// End to end: a recording of a new player's first minutes (the title, a new user registered on
// the name grid, New Game to level 0), made by driving the shipped program frame by frame, is
// played back from its raw frame file ("-playback") twice: alone, and on one core beside a busy
// loop, where every frame takes far longer. Both replays must be the recorded run frame by frame
// (the same state after every step as the recording's), and the same as each other down to the
// play-time clock the game keeps, which reads the clock the game reads.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temporary_save_home.h"

namespace bw::recorded_input_e2e_test {

using namespace test::walk;

// The state line of each step, by step, from a program's output.
std::vector<std::string> StateLines(const std::string& output) {
  std::vector<std::string> lines;
  for (const std::string& line : test::OutputLines(output, "state ")) {
    test::GameState s;
    if (!test::GameState::Parse("state " + line, &s) || s.step < 0) continue;
    if (size_t(s.step) >= lines.size()) lines.resize(size_t(s.step) + 1);
    lines[size_t(s.step)] = line.substr(line.find(' ') + 1);
  }
  return lines;
}

// A busy loop on one core for as long as it lives.
class BusyCore {
 public:
  explicit BusyCore(int core) {
    pid_ = fork();
    if (pid_ == 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(core, &set);
      sched_setaffinity(0, sizeof set, &set);
      volatile uint64_t spin = 0;
      for (;;) spin = spin + 1;
    }
  }
  ~BusyCore() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// The replay of `recording` (the program run by taskset on `cores` when given) with a save area of
// its own in `home`, its state lines for the recording's steps.
std::vector<std::string> Replay(const std::filesystem::path& recording, size_t steps, const std::string& items,
                                const std::filesystem::path& home, const std::string& cores, std::string* output) {
  WriteOptions(home / "Brasswick");
  const test::ScopedVariable saves("XDG_DATA_HOME", home.string());
  // The list goes in a file, as the driver passes it: a command-line token keeps only 4095
  // characters, and the walk's list is longer.
  const std::filesystem::path list = home / "state_items.txt";
  std::ofstream(list) << items;
  std::vector<std::string> args = {"-game", test::BuildProgramPath("data.win"), "-playback", recording.string(),
                                   "-randomseed", std::to_string(Seed()), "-statelines", "@" + list.string()};
  std::string program = test::BuildProgramPath("brasswick");
  if (!cores.empty()) {
    args.insert(args.begin(), {"-c", cores, program});
    program = "/usr/bin/taskset";
  }
  test::ProcessRunner game(program, args);
  // The game plays on once the recording has ended: its lines are read up to the recording's end.
  std::string line;
  int last = -1;
  while (last + 1 < int(steps) && game.NextLine(&line, 60000)) {
    test::GameState s;
    if (test::GameState::Parse(line, &s)) last = s.step;
  }
  game.Signal(SIGTERM);
  game.FinishWithin(15000);
  *output = game.Output();
  std::vector<std::string> lines = StateLines(game.Output());
  if (lines.size() > steps) lines.resize(steps);
  return lines;
}

TEST(RecordedInput, ARecordingReplaysFrameByFrameOnABusyMachineAsOnAQuietOne) {
  if (access("/usr/bin/taskset", X_OK) != 0) GTEST_SKIP() << "taskset is not installed";
  test::NoRasterRun noRaster;  // the state lines alone
  test::UnpacedRun unpaced;    // no wait between frames: only the machine's speed sets their length
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  const std::filesystem::path recording = home.Path() / "first_minutes.raw";
  std::vector<std::string> items = WalkItems();
  items.push_back("global.Time_PlayingStart");
  items.push_back("global.Time_PausedTotal");
  std::string spec;
  for (const std::string& item : items) spec += (spec.empty() ? "" : ",") + item;
  std::vector<std::string> recorded;
  {
    test::PlaythroughOptions options = Walk::Options(Seed());
    options.keepInput = recording.string();
    Walk w(home.Path() / "walk.log", options);
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    ASSERT_TRUE(PlayTitle(w) && PlayNewUser(w) && PlayNewGame(w)) << w.State().line;
    // A few frames more on level 0, after its clock started.
    w.Driver().HoldUntil({}, 30, [](const test::GameState&) { return false; });
    w.Driver().Finish(5000);
    recorded = StateLines(w.Driver().Output());
  }
  ASSERT_GT(recorded.size(), 100u);
  const size_t steps = recorded.size();

  std::string quietOutput, busyOutput;
  const std::vector<std::string> quiet = Replay(recording, steps, spec, home.Path() / "quiet", "", &quietOutput);
  std::vector<std::string> busy;
  {
    const BusyCore load(0);
    busy = Replay(recording, steps, spec, home.Path() / "busy", "0", &busyOutput);
  }
  ASSERT_EQ(quiet.size(), steps) << quietOutput.substr(0, 2000);
  ASSERT_EQ(busy.size(), steps) << busyOutput.substr(0, 2000);
  size_t quietFrom = steps, busyFrom = steps;
  for (size_t i = 0; i < steps; ++i) {
    // The walk's lines carry the walk's items; the replays' add the play-time clock's two.
    if (quietFrom == steps && quiet[i].rfind(recorded[i], 0) != 0) quietFrom = i;
    if (busyFrom == steps && busy[i] != quiet[i]) busyFrom = i;
  }
  EXPECT_EQ(quietFrom, steps) << "the replay departs from the recording at step " << quietFrom << ":\n"
                              << recorded[std::min(quietFrom, steps - 1)] << "\n"
                              << quiet[std::min(quietFrom, steps - 1)];
  EXPECT_EQ(busyFrom, steps) << "the busy replay departs from the quiet one at step " << busyFrom << ":\n"
                             << quiet[std::min(busyFrom, steps - 1)] << "\n"
                             << busy[std::min(busyFrom, steps - 1)];
}

}  // namespace bw::recorded_input_e2e_test
