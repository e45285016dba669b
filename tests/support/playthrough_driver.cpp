#include "tests/support/playthrough_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/input/raw_input_file.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/x_client.h"

namespace bw::test {

std::string GameState::Text(const std::string& item) const {
  const auto found = values.find(item);
  return found == values.end() ? "none" : found->second;
}

double GameState::Number(const std::string& item) const {
  const std::string text = Text(item);
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  return text.empty() || end != text.c_str() + text.size() ? std::nan("") : d;
}

bool GameState::Parse(const std::string& line, GameState* state) {
  if (line.rfind("state ", 0) != 0) return false;
  // The items as the line gives them, in its order.
  thread_local std::vector<std::pair<std::string_view, std::string_view>> items;
  items.clear();
  size_t at = 6;
  const size_t stepEnd = line.find(' ', at);
  const int step = std::atoi(line.substr(at, stepEnd - at).c_str());
  at = stepEnd;
  while (at != std::string::npos && at < line.size()) {
    ++at;
    const size_t equals = line.find('=', at);
    if (equals == std::string::npos) break;
    size_t end = equals + 1;
    bool quoted = false;
    for (; end < line.size() && (quoted || line[end] != ' '); ++end) {
      if (line[end] == '\\') ++end;
      else if (line[end] == '"') quoted = !quoted;
    }
    const std::string_view view(line);
    items.emplace_back(view.substr(at, equals - at), view.substr(equals + 1, std::min(end, line.size()) - equals - 1));
    at = end < line.size() ? end : std::string::npos;
  }
  // By name, the last of a name given twice first; a run's lines name the same items line after
  // line, so when the state already holds just those names their values are written over in
  // place, and the map is made anew only when the names differ.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t names = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (i + 1 == items.size() || items[i + 1].first != items[i].first) items[names++] = items[i];
  items.resize(names);
  bool same = state->values.size() == items.size();
  size_t n = 0;
  for (auto it = state->values.begin(); same && it != state->values.end(); ++it) same = it->first == items[n++].first;
  if (same) {
    size_t i = 0;
    for (auto& [name, value] : state->values) value.assign(items[i++].second);
  } else {
    state->values.clear();
    for (const auto& [name, value] : items) state->values.emplace_hint(state->values.end(), name, value);
  }
  state->step = step;
  state->line = line;
  return true;
}

PlaythroughDriver::PlaythroughDriver(const PlaythroughOptions& options)
    : encoder_(std::make_unique<InputStepEncoder>()),
      stepLimit_(options.stepLimit),
      lineTimeoutMs_(options.lineTimeoutMs),
      environment_(options.environment) {
  char folder[] = "/tmp/bw_playthrough_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    error_ = "no temporary folder";
    return;
  }
  folder_ = folder;
  const std::string pipe = folder_ + "/input.raw";
  if (mkfifo(pipe.c_str(), 0600) != 0) {
    error_ = "cannot make the input pipe " + pipe;
    return;
  }
  // Read and write: the open does not wait for the program, and the program's reads end when the
  // driver closes it. Not inherited, so that only the driver holds its writing end.
  input_ = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
  if (input_ < 0) {
    error_ = "cannot open the input pipe " + pipe;
    return;
  }
  if (!options.keepInput.empty()) {
    kept_ = open(options.keepInput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (kept_ < 0) {
      error_ = "cannot write the recording " + options.keepInput;
      return;
    }
  }
  std::string items;
  for (const std::string& item : options.items) items += (items.empty() ? "" : ",") + item;
  // The list goes in a file the program reads: a command-line token keeps 4095 characters.
  const std::string itemsFile = folder_ + "/items";
  {
    std::FILE* out = std::fopen(itemsFile.c_str(), "wb");
    if (out == nullptr || std::fputs(items.c_str(), out) < 0) {
      if (out != nullptr) std::fclose(out);
      error_ = "cannot write the state-line items to " + itemsFile;
      return;
    }
    std::fclose(out);
  }
  std::vector<std::string> args = options.args;
  std::string display = options.xDisplay;
  if (display.empty())
    if (const char* named = std::getenv("BW_WALK_X_DISPLAY")) display = named;
  if (!display.empty()) {
    // A real window at the program's own pace, its keys from the X server. The program alone gets
    // the display and is drawn and paced as a player's is, whatever the test's switches say; the
    // test's own environment stays as it is for the runs beside this one.
    x_ = std::make_unique<XClient>(display);
    if (!x_->Ready()) {
      error_ = "no X display with XTEST at " + display;
      return;
    }
    for (const std::string& entry : {"DISPLAY=" + display, std::string("SDL_VIDEODRIVER=x11"), std::string("BW_UNPACED=0"),
                                     std::string("BW_NO_RASTER=0")}) {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(environment_.begin(), environment_.end(), [&](const std::string& e) { return e.starts_with(name); }))
        environment_.push_back(entry);
    }
    args.insert(args.end(), {"-statelines", "@" + itemsFile, "-randomseed", std::to_string(options.seed)});
  } else {
    pictures_ = folder_ + "/pictures";
    args.insert(args.end(), {"-playback", pipe, "-statelines", "@" + itemsFile, "-randomseed", std::to_string(options.seed),
                             "-pictures", pictures_});
  }
  // BW_WALK_ARGS: more options for every program driven, split as a command line is (a test
  // run's switches, "-coverage FILE"). "{run}" in them becomes the number of this driver's run in
  // the process (1, 2, ...), so the runs of one test can write files of their own
  // ("-framefigures figures{run}.tsv").
  static std::atomic<int> counted{0};
  const int runs = ++counted;
  if (const char* more = std::getenv("BW_WALK_ARGS"))
    for (std::string arg : Base_CommandLineSplit(more)) {
      for (size_t at = arg.find("{run}"); at != std::string::npos; at = arg.find("{run}"))
        arg.replace(at, 5, std::to_string(runs));
      args.push_back(arg);
    }
  // Off screen and silent unless the caller chose otherwise (a window on a display to watch).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  process_ = std::make_unique<ProcessRunner>(options.program, args, environment_);
  running_ = true;
  if (x_) {
    // The window gets the keyboard once it is up: the program opens it before its first step, so
    // it is looked for after each line read, however slowly a busy machine starts the program.
    // The lines read meanwhile count as steps seen; a program that prints nothing ends the wait
    // within the time one step's line is given, and one that prints 600 lines with no window.
    unsigned long window = x_->TopWindow();
    std::string line;
    for (int lines = 0; window == 0 && lines < 600; ++lines, window = x_->TopWindow()) {
      if (!process_->NextLine(&line, lineTimeoutMs_)) break;
      if (GameState::Parse(line, &state_)) ++linesRead_;
    }
    if (window == 0) {
      error_ = "no window appeared on " + display + " (" + std::to_string(linesRead_) + " state lines read)";
      running_ = false;
      return;
    }
    x_->Focus(window);
    return;
  }
  // The program reads the first step's record before it prints any line.
  if (!Send({})) running_ = false;
}

namespace {
// The X key-symbol name of a virtual-key code the walk holds.
std::string KeyName(int key) {
  switch (key) {
    case 13: return "Return";
    case 16: return "Shift_L";
    case 17: return "Control_L";
    case 18: return "Alt_L";
    case 27: return "Escape";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 112: return "F1";
    default: break;
  }
  if (key >= 'A' && key <= 'Z') return std::string(1, char(key - 'A' + 'a'));
  if (key >= '0' && key <= '9') return std::string(1, char(key));
  return "";
}
}  // namespace

// A key goes up only once the program has shown two more frames since it went down, so that
// it is seen held whenever the driver gives it a step.
bool PlaythroughDriver::PressInWindow(const std::vector<int>& held) {
  const auto has = [](const std::vector<int>& keys, int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  std::vector<int> still;
  for (int k : xHeld_) {
    if (has(held, k)) continue;
    if (linesRead_ - xDownAt_[k] < 2 && running_) {
      still.push_back(k);
      continue;
    }
    if (!KeyName(k).empty()) x_->Up(KeyName(k));
  }
  for (int k : held)
    if (k != 0 && !has(xHeld_, k) && !KeyName(k).empty()) {
      x_->Down(KeyName(k));
      xDownAt_[k] = linesRead_;
    }
  xHeld_ = still;
  for (int k : held)
    if (k != 0 && !has(xHeld_, k)) xHeld_.push_back(k);
  return true;
}

bool PlaythroughDriver::Picture(const std::string& path) {
  if (!x_) return PictureOfStep(path);
  CBitmap32 picture;
  std::vector<uint8_t> png;
  if (!x_->Capture(x_->TopWindow(), &picture) || !Graphics_ImageEncodePng(picture, &png)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

// The record of the step after the one read is with the program already, which may be past the
// start of the step after that: the first step whose start surely follows the request is the
// third from the one read, and the program draws the step pictured and the one before it.
bool PlaythroughDriver::PictureOfStep(const std::string& path) {
  if (!running_ || pictures_.empty()) return false;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  const int step = state_.step + 4;
  {
    std::ofstream requests(pictures_, std::ios::app);
    requests << step << ' ' << path << '\n';
    if (!requests) {
      error_ = "cannot write the picture request to " + pictures_;
      return false;
    }
  }
  while (running_ && state_.step < step)
    if (!Step({})) return false;
  return state_.step == step && std::filesystem::exists(path);
}

PlaythroughDriver::~PlaythroughDriver() {
  Finish(0);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PlaythroughDriver::Send(const std::vector<int>& held, const std::vector<int>& tapped) {
  uint8_t record[kRawInputRecordSize];
  encoder_->Encode(held, 0, 0, record, tapped);
  size_t written = 0;
  while (written < sizeof record) {
    const ssize_t n = write(input_, record + written, sizeof record - written);
    if (n <= 0) {
      error_ = "the input pipe would not take a record";
      return false;
    }
    written += size_t(n);
  }
  if (kept_ >= 0 && write(kept_, record, sizeof record) != ssize_t(sizeof record)) {
    error_ = "the recording would not take a record";
    return false;
  }
  return true;
}

bool PlaythroughDriver::Step(const std::vector<int>& held) { return Step(held, {}); }

bool PlaythroughDriver::Step(const std::vector<int>& held, const std::vector<int>& tapped) {
  if (!running_) return false;
  if (steps_ >= stepLimit_) {
    error_ = "the step limit of " + std::to_string(stepLimit_) + " is passed";
    return running_ = false;
  }
  // In a real window the keys change now, for the steps that follow; a key tapped within a step
  // is held for this step, the shortest press a window sees.
  if (x_) {
    std::vector<int> down = held;
    down.insert(down.end(), tapped.begin(), tapped.end());
    PressInWindow(down);
  }
  // The program is in the step whose record went last; its line comes at the step's end.
  for (std::string line;;) {
    if (!process_->NextLine(&line, lineTimeoutMs_)) {
      // Whether the program ended (and how) or hangs, with its last words.
      const bool closed = process_->OutputClosed();
      if (closed) process_->FinishWithin(5000);
      const std::string how = process_->HowItEnded();
      const std::string& out = process_->Output();
      const size_t from = out.rfind("\nstate ");
      const size_t after = from == std::string::npos ? 0 : out.find('\n', from + 1);
      std::string last = after == std::string::npos || after >= out.size() ? std::string() : out.substr(after + 1);
      if (last.size() > 2000) last = "..." + last.substr(last.size() - 2000);
      error_ = "no state line came after step " + std::to_string(state_.step) +
               (closed ? " (the program closed its output: " + how + ")"
                       : " within " + std::to_string(lineTimeoutMs_) + " ms (" + how + ")") +
               (last.empty() ? std::string() : "; its output after its last state line:\n" + last);
      return running_ = false;
    }
    if (GameState::Parse(line, &state_)) break;
  }
  ++linesRead_;
  // In a real window the program does not wait for the driver: the lines that came meanwhile are
  // passed over for the newest, so that a key the walk holds for a step is held for a frame at
  // least.
  for (std::string line; x_ && process_->NextLine(&line, 0);)
    if (GameState::Parse(line, &state_)) ++linesRead_;
  ++steps_;
  if (watch_) watch_(state_);
  if (!x_ && !Send(held, tapped)) return running_ = false;
  return true;
}

bool PlaythroughDriver::HoldUntil(const std::vector<int>& held, int steps,
                                  const std::function<bool(const GameState&)>& until) {
  for (int s = 0; s < steps; ++s) {
    if (!Step(held)) return false;
    if (until(state_)) return true;
  }
  return false;
}

bool PlaythroughDriver::PressUntil(int key, int steps, const std::function<bool(const GameState&)>& until) {
  if (!Step({key})) return false;
  if (until(state_)) return true;
  return HoldUntil({}, steps, until);
}

int PlaythroughDriver::Finish(int timeoutMs) {
  if (!process_) return -1;
  running_ = false;
  if (x_) PressInWindow({});
  if (input_ >= 0) close(input_);
  input_ = -1;
  if (kept_ >= 0) close(kept_);
  kept_ = -1;
  // The program may sit in a step waiting for a record: the closed pipe lets it run on, on the
  // last record's keys, and a game in play never ends by itself. It is asked to end as a
  // player's machine asks at shutdown (the game ends at its main loop, between two steps), and
  // killed if it has not ended in the time given.
  std::string ignored;
  if (!process_->OutputClosed()) process_->Signal(SIGTERM);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!process_->OutputClosed() && std::chrono::steady_clock::now() < limit) process_->NextLine(&ignored, 50);
  process_->Signal(SIGKILL);
  const int code = process_->Finish();
  return code;
}

std::string PlaythroughDriver::Variable(const std::string& name) const {
  for (const std::string& entry : environment_)
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  const char* own = std::getenv(name.c_str());
  return own != nullptr ? own : "";
}

const std::string& PlaythroughDriver::Output() const {
  static const std::string none;
  return process_ ? process_->Output() : none;
}

}  // namespace bw::test
