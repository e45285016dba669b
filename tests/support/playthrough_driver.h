#pragma once
// Test support: plays the shipped program by input alone. The program runs with its raw frame
// file ("-playback") on a named pipe and prints a state line after every step ("-statelines");
// the driver reads the line of each step and only then writes the record of the next, so the
// game waits for every answer and a run on a fixed seed ("-randomseed") is the same run every
// time, however fast the machine is. The driver reads the game through those lines only and
// changes it through its key presses only.
//
// Every wait is bounded: a state line that does not come in time, a run past its step limit or a
// program that ends ends the driving, and the program is killed when the driver goes.
//
// BW_WALK_ARGS in the environment adds options to every program driven (split as a command line
// is), e.g. "-coverage FILE" for tests/scripts/walk_coverage.sh.
//
// A real window on an X display (PlaythroughOptions::xDisplay, else BW_WALK_X_DISPLAY=:N) instead:
// the program runs at its own pace in an SDL x11 window, the driver presses and releases its keys
// there as X key events (XTEST) as the held keys change from step to step, and reads the lines as
// they come; Picture() saves the window as it is on the screen. The window is looked for after each
// line read, as slowly as the program starts, and given the keyboard. Such a run is not the same
// twice. The display and the window's driver go to that program alone, so that runs on displays of
// their own go side by side from threads of one test.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bw::test {

class InputStepEncoder;
class ProcessRunner;
class XClient;

// One state line: the step and the value text of each item.
struct GameState {
  int step = -1;
  // (Found by a text or a view of one: a line is read without a copy of each item's name.)
  std::map<std::string, std::string, std::less<>> values;
  std::string line;  // the whole line as printed

  // The item's text; "none" when the line does not hold it.
  std::string Text(const std::string& item) const;
  // The item's number; NaN when it is missing or no number.
  double Number(const std::string& item) const;
  // Reads "state STEP ITEM=VALUE ..." (a quoted value may hold blanks); false for another line.
  // An item named twice has the value it is given last.
  static bool Parse(const std::string& line, GameState* state);
};

struct PlaythroughOptions {
  std::string program;             // the shipped program
  std::vector<std::string> args;   // its options besides the driver's own (-game, ...)
  std::vector<std::string> items;  // the state lines' items (runner/main/state_lines.h)
  uint32_t seed = 1;
  int stepLimit = 20000;           // steps the run may take in all
  int lineTimeoutMs = 20000;       // the longest wait for one step's line
  // When set, every record sent is also written to this file: a recording that "-playback FILE"
  // with the same seed plays again without the driver (its state lines are not printed then).
  std::string keepInput;
  // "NAME=VALUE" entries the program gets in place of the test's own variables of those names
  // (its X display, its save area), for runs driven side by side from threads of one test.
  std::vector<std::string> environment;
  // ":N": plays in a real window on that X display; empty: on BW_WALK_X_DISPLAY's, when it is set.
  std::string xDisplay;
};

class PlaythroughDriver {
 public:
  // Starts the program; Running() says whether that worked (Error() why not).
  explicit PlaythroughDriver(const PlaythroughOptions& options);
  ~PlaythroughDriver();
  PlaythroughDriver(const PlaythroughDriver&) = delete;
  PlaythroughDriver& operator=(const PlaythroughDriver&) = delete;

  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }
  // The last step's state.
  const GameState& State() const { return state_; }

  // Plays one step with `held` held (virtual-key codes) and reads its state line; false (and
  // Running() false) when the program ended, its line did not come or the step limit is passed.
  bool Step(const std::vector<int>& held);
  // The same with `tapped` pressed and released again within the step (a tap between two frames).
  bool Step(const std::vector<int>& held, const std::vector<int>& tapped);
  // Steps with `held` until `until` holds after a step (true) or `steps` steps have passed.
  bool HoldUntil(const std::vector<int>& held, int steps, const std::function<bool(const GameState&)>& until);
  // Presses `key` for one step, then waits with nothing held up to `steps` steps for `until`.
  bool PressUntil(int key, int steps, const std::function<bool(const GameState&)>& until);

  // Calls `watch` with the state of every step read from now on (a check that runs over a whole
  // run, whichever stage steps it).
  void Watch(const std::function<void(const GameState&)>& watch) { watch_ = watch; }

  // Saves the window's picture as a PNG file; false when it cannot be taken. In a real window it
  // is the screen as it is; otherwise the program draws the frame of the fourth step from the one
  // read and saves it ("-pictures"), the driver stepping with nothing held until that step's line
  // has come, so the picture is the same in every run.
  bool Picture(const std::string& path);

  // Ends the run: the input closes, the program is asked to end (SIGTERM, as at a shutdown) and
  // given `timeoutMs` to end, then killed.
  // Returns its exit code (-1 for a signal death or a kill).
  int Finish(int timeoutMs);
  // Everything the program printed.
  const std::string& Output() const;
  // The value of the variable `name` in the program's environment: the one its options gave it,
  // else the test's own; empty when it has none.
  std::string Variable(const std::string& name) const;

 private:
  bool Send(const std::vector<int>& held, const std::vector<int>& tapped = {});
  // In a real window: the keys that differ from those held last go down or up.
  bool PressInWindow(const std::vector<int>& held);
  bool PictureOfStep(const std::string& path);
  std::string pictures_;  // the program's picture requests, played by the pipe
  std::unique_ptr<ProcessRunner> process_;
  std::unique_ptr<XClient> x_;
  std::vector<int> xHeld_;
  std::map<int, int> xDownAt_;  // the line count at which each held key went down
  int linesRead_ = 0;
  std::unique_ptr<InputStepEncoder> encoder_;
  std::string folder_, error_;
  int input_ = -1;
  int kept_ = -1;  // the recording's file (PlaythroughOptions::keepInput), -1 none
  int stepLimit_, lineTimeoutMs_, steps_ = 0;
  bool running_ = false;
  GameState state_;
  std::function<void(const GameState&)> watch_;
  std::vector<std::string> environment_;  // PlaythroughOptions::environment
};

}  // namespace bw::test
