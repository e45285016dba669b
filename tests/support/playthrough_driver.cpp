#include "tests/support/playthrough_driver.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/input/raw_input_file.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"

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
  GameState parsed;
  parsed.line = line;
  size_t at = 6;
  const size_t stepEnd = line.find(' ', at);
  parsed.step = std::atoi(line.substr(at, stepEnd - at).c_str());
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
    parsed.values[line.substr(at, equals - at)] = line.substr(equals + 1, end - equals - 1);
    at = end < line.size() ? end : std::string::npos;
  }
  *state = std::move(parsed);
  return true;
}

PlaythroughDriver::PlaythroughDriver(const PlaythroughOptions& options)
    : encoder_(std::make_unique<InputStepEncoder>()),
      stepLimit_(options.stepLimit),
      lineTimeoutMs_(options.lineTimeoutMs) {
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
  args.insert(args.end(), {"-playback", pipe, "-statelines", "@" + itemsFile, "-randomseed", std::to_string(options.seed)});
  // BW_WALK_ARGS: more options for every program driven, split as a command line is (a test
  // run's switches, "-coverage FILE"). "{run}" in them becomes the number of this driver's run in
  // the process (1, 2, ...), so the runs of one test can write files of their own
  // ("-framefigures figures{run}.tsv").
  static int runs = 0;
  ++runs;
  if (const char* more = std::getenv("BW_WALK_ARGS"))
    for (std::string arg : CommandLine_Split(more)) {
      for (size_t at = arg.find("{run}"); at != std::string::npos; at = arg.find("{run}"))
        arg.replace(at, 5, std::to_string(runs));
      args.push_back(arg);
    }
  // Off screen and silent unless the caller chose otherwise (a window on a display to watch).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  process_ = std::make_unique<ProcessRunner>(options.program, args);
  running_ = true;
  // The program reads the first step's record before it prints any line.
  if (!Send({})) running_ = false;
}

PlaythroughDriver::~PlaythroughDriver() {
  Finish(0);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PlaythroughDriver::Send(const std::vector<int>& held) {
  uint8_t record[kRawInputRecordSize];
  encoder_->Encode(held, 0, 0, record);
  size_t written = 0;
  while (written < sizeof record) {
    const ssize_t n = write(input_, record + written, sizeof record - written);
    if (n <= 0) {
      error_ = "the input pipe would not take a record";
      return false;
    }
    written += size_t(n);
  }
  return true;
}

bool PlaythroughDriver::Step(const std::vector<int>& held) {
  if (!running_) return false;
  if (steps_ >= stepLimit_) {
    error_ = "the step limit of " + std::to_string(stepLimit_) + " is passed";
    return running_ = false;
  }
  // The program is in the step whose record went last; its line comes at the step's end.
  for (std::string line;;) {
    if (!process_->NextLine(&line, lineTimeoutMs_)) {
      error_ = "no state line came after step " + std::to_string(state_.step) + " (the program ended or hangs)";
      return running_ = false;
    }
    if (GameState::Parse(line, &state_)) break;
  }
  ++steps_;
  if (!Send(held)) return running_ = false;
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
  if (input_ >= 0) close(input_);
  input_ = -1;
  // The program may sit in a step waiting for a record: the closed pipe lets it run on, on the
  // last record's keys; it is ended if it does not end by itself.
  std::string ignored;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!process_->OutputClosed() && std::chrono::steady_clock::now() < limit) process_->NextLine(&ignored, 50);
  process_->Signal(SIGKILL);
  const int code = process_->Finish();
  return code;
}

const std::string& PlaythroughDriver::Output() const {
  static const std::string none;
  return process_ ? process_->Output() : none;
}

}  // namespace bw::test
