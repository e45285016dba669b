// End to end: two copies of the shipped program started together on one save folder, each
// registering a user by keys alone, on a save folder without a Users file. The first to start owns
// the folder; the other says so in the user menu's box as it opens, registers its user in memory
// only, and is told again when the registration is not saved. Every time, the Users file reads
// afterwards with the owner's new user and not the other's, and no copy is left beside it. (The
// programs read no pixel.)
//
// It runs under a CTest entry of its own (two_copies, which sets BW_TWO_COPIES), beside the
// sharded end-to-end entries, which skip it.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/playthrough_driver.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::two_copies_e2e_test {

namespace fs = std::filesystem;
using test::GameState;

constexpr int kEnter = 13, kShift = 16, kAlt = 18, kRight = 39, kDown = 40;
constexpr int kTitleRoom = 1, kMenuRoom = 2, kUserList = 0, kNameEntry = 5;
constexpr const char* kBoxText = "oDialogueBox_Msg.Msg";
constexpr int kRuns = 50;

bool InMenu(const GameState& s, int menu) {
  return s.Number("room") == kMenuRoom && s.Number("oMenu.Menu_ActiveIndex") == menu &&
         s.Number("#oDialogueBox_Msg") == 0;
}

// One copy's way through: the title, the box the user menu opens with (read, then closed), the
// user list's slot `slot`, free, the name entry with the letter `slot` cells from the first, and the
// grid's OK. (The copies take slots of their own: the second copy reads the users as the owner
// has saved them when it starts, and may find the owner's new user in the owner's slot.) What the box said, and whether the copy came back to the user list.
struct CopyRun {
  std::string box;
  bool registered = false;
  std::string trace;
  std::string output;
  std::string failure;
};

// The box's lines (broken by a backslash) joined as the player reads them: words across a break
// apart, a path cut after a slash whole.
std::string AsRead(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\\' && (c != ' ' || (!out.empty() && out.back() != ' '))) out += c;
    else if (c == '\\' && !out.empty() && out.back() != '/' && out.back() != ' ') out += ' ';
  }
  return out;
}

// A press of `key`, again after each `wait` steps without `until`, up to `tries` presses (a press
// while a window slides in is not taken).
bool Press(test::PlaythroughDriver& d, int key, const std::function<bool(const GameState&)>& until, int tries = 6,
           int wait = 40) {
  for (int t = 0; t < tries; ++t)
    if (d.PressUntil(key, wait, until)) return true;
  return false;
}

// The copies are started together, but a busy machine may start one so late that the other has
// registered and ended before it runs: the two would then take the folder one after the other,
// which is no test of two copies at once. Each copy arrives here once, at the title (its lock on
// the save folder taken or refused by then) or when it could not get so far, and plays on only when
// both have arrived. The wait ends on what both copies did, each of which ends by itself.
struct BothStarted {
  std::mutex mutex;
  std::condition_variable arrived;
  int copies = 0;
  void Arrive() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      ++copies;
    }
    arrived.notify_all();
  }
  void ArriveAndWait() {
    Arrive();
    std::unique_lock<std::mutex> hold(mutex);
    arrived.wait(hold, [this] { return copies >= 2; });
  }
};

void Play(test::PlaythroughDriver& d, int slot, CopyRun* run, BothStarted& started) {
  const auto never = [](const GameState&) { return false; };
  const auto fail = [&](const char* where) {
    run->failure = std::string(where) + " at: " + d.State().line + "\nthe menus it passed through:" + run->trace;
  };
  // Each change of room, menu, selector or box, for a failure to tell where the copy went.
  d.Watch([run, last = std::string()](const GameState& s) mutable {
    const std::string now = " " + s.Text("room") + "/" + s.Text("oMenu.Menu_ActiveIndex") + "/" +
                            s.Text("oMenu.Selector_Index_Main") + "/" + s.Text("#oDialogueBox_Msg");
    if (now != last) run->trace += " step " + std::to_string(s.step) + ":" + now;
    last = now;
  });
  if (!d.HoldUntil({}, 900, [](const GameState& s) { return s.Number("room") == kTitleRoom; })) {
    started.Arrive();
    return fail("title");
  }
  started.ArriveAndWait();
  d.HoldUntil({}, 20, never);
  d.PressUntil(kShift, 20, never);
  // The menu opens; a box it opens with is read before it is closed.
  if (!Press(d, kEnter, [](const GameState& s) { return s.Number("room") == kMenuRoom; }))
    return fail("the user menu");
  d.HoldUntil({}, 60, [](const GameState& s) { return s.Number("#oDialogueBox_Msg") > 0 || InMenu(s, kUserList); });
  if (d.State().Number("#oDialogueBox_Msg") > 0) {
    run->box = AsRead(d.State().Text(kBoxText));
    // The box turns its pages, and closes after the last, on the dialogue's own key.
    for (int tries = 0; tries < 12 && d.State().Number("#oDialogueBox_Msg") > 0; ++tries)
      Press(d, kAlt, [](const GameState& s) { return s.Number("#oDialogueBox_Msg") == 0; }, 1);
  }
  if (!d.HoldUntil({}, 200, [](const GameState& s) { return InMenu(s, kUserList) && s.Number("oMenu.Menu_Active") == 1; }))
    return fail("the user list");
  if (slot > 0 && !Press(d, kDown, [slot](const GameState& s) { return s.Number("oMenu.Selector_Index_Main") == slot; }))
    return fail("the slot");
  if (!Press(d, kEnter, [](const GameState& s) { return InMenu(s, kNameEntry); })) return fail("the name entry");
  for (int r = 0; r < slot; ++r) {
    const double at = d.State().Number("oMenu.NameEntryCross_GridX");
    if (!d.HoldUntil({kRight}, 60, [at](const GameState& s) { return s.Number("oMenu.NameEntryCross_GridX") != at; }))
      return fail("a cell to the right");
    d.HoldUntil({}, 20, never);
  }
  if (!Press(d, kEnter, [](const GameState& s) { return s.Text("oMenu.NameEntry_Name") != "\"\""; }))
    return fail("the letter");
  if (!d.HoldUntil({kDown}, 300, [](const GameState& s) {
        return s.Number("oMenu.NameEntryCross_GridY") == s.Number("global.LetterGridRows") - 1;
      }))
    return fail("the grid's last row");
  d.HoldUntil({}, 20, never);
  if (!Press(d, kEnter, [](const GameState& s) { return InMenu(s, kUserList); })) return fail("OK");
  // A save refused is told in a box of the runtime's own; the steps after it are played on.
  d.HoldUntil({}, 30, never);
  run->registered = true;
}

// The users' JSON text of an archive's "UserData" entry (base64 of a zlib stream); empty when it
// does not read.
std::string UserData(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const size_t section = text.find("[UserData]");
  if (section == std::string::npos) return "";
  const size_t from = text.find("data=\"", section);
  if (from == std::string::npos) return "";
  const size_t to = text.find('"', from + 6);
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  for (size_t i = from + 6; i < to; ++i) {
    const char* at = std::strchr(kAlphabet, text[i]);
    if (text[i] == '=' || at == nullptr) break;
    value = value << 6 | unsigned(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(char(value >> bits & 0xFF));
    }
  }
  std::string out(1 << 20, '\0');
  uLongf size = uLongf(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                 uLong(bytes.size())) != Z_OK)
    return "";
  out.resize(size);
  return out.c_str();
}

// What a copy said of its save folder and its saves, for a run that went wrong.
std::string Told(const CopyRun& copy) {
  std::string told = "box: " + copy.box + "; it passed through:" + copy.trace + "; it said:";
  std::istringstream lines(copy.output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("save folder") != std::string::npos || line.find("saved") != std::string::npos) told += " " + line;
  return told;
}

TEST(TwoCopies, TheUsersFileSurvivesTwoCopiesStartedTogetherAndTheSecondSaysSo) {
  if (std::getenv("BW_TWO_COPIES") == nullptr) GTEST_SKIP() << "runs under the CTest entry two_copies";
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  const std::array<const char*, 2> letters = {"A", "B"};
  int survived = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    test::OwnSaveHome home("two_copies");
    const fs::path folder = home.Path() / "Brasswick";
    // The headless window never has the focus, which with the default preference pauses the game.
    fs::create_directories(folder);
    std::ofstream(folder / "options.ini") << "[Preferences]\nAltTabPause=0\n";
    std::array<CopyRun, 2> copies;
    std::array<std::thread, 2> threads;
    BothStarted started;
    for (int c = 0; c < 2; ++c)
      threads[size_t(c)] = std::thread([&, c] {
        test::PlaythroughOptions options;
        options.program = test::BuildProgramPath("brasswick");
        options.args = {"-game", test::BuildProgramPath("data.win")};
        options.items = {"room",
                         "oMenu.Menu_ActiveIndex",
                         "oMenu.Menu_Active",
                         "oMenu.Selector_Index_Main",
                         "oMenu.NameEntry_Name",
                         "oMenu.NameEntryCross_GridX",
                         "oMenu.NameEntryCross_GridY",
                         "global.LetterGridRows",
                         "#oDialogueBox_Msg",
                         kBoxText};
        options.seed = uint32_t(run + 1);
        options.stepLimit = 3000;
        options.environment = {home.Variable()};
        test::PlaythroughDriver driver(options);
        CopyRun& mine = copies[size_t(c)];
        if (!driver.Running()) {
          started.Arrive();
          mine.failure = "not started: " + driver.Error();
          return;
        }
        Play(driver, c, &mine, started);
        driver.Finish(20000);
        mine.output = driver.Output();
      });
    for (std::thread& t : threads) t.join();

    int owners = 0, told = 0;
    for (const CopyRun& copy : copies) {
      EXPECT_EQ(copy.failure, "") << Told(copy);
      EXPECT_TRUE(copy.registered);
      EXPECT_EQ(copy.output.find("ERROR in action"), std::string::npos) << copy.output;
      const bool second = copy.box.find("The game is already running for the save folder") != std::string::npos;
      if (!second) ++owners;
      if (second && copy.box.find(folder.string()) != std::string::npos &&
          copy.output.find("The game could not be saved: the game is already running for this save folder") !=
              std::string::npos)
        ++told;
    }
    EXPECT_EQ(owners, 1) << "one copy owns the folder";
    EXPECT_EQ(told, 1) << "the other says so as it opens, and when its registration is not saved\n"
                       << copies[0].box << "\n" << copies[1].box;
    const std::string users = UserData(folder / "Users");
    EXPECT_FALSE(fs::exists(folder / "Users_Temp"));
    const int owner = copies[0].box.empty() ? 0 : 1;
    const bool kept = users.find(std::string("\"Name\":\"") + letters[size_t(owner)] + "\"") != std::string::npos &&
                      users.find(std::string("\"Name\":\"") + letters[size_t(1 - owner)] + "\"") == std::string::npos;
    EXPECT_TRUE(kept) << "the users read: " << users << "\n" << Told(copies[0]) << "\n" << Told(copies[1]);
    survived += kept && owners == 1 && told == 1;
  }
  EXPECT_EQ(survived, kRuns);
}

}  // namespace bw::two_copies_e2e_test
