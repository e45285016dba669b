// The shipped `brasswick` asked to end by SIGTERM, SIGINT or SIGHUP, in a real X window (an Xvfb
// server of the test's own): at the title, where the main loop runs, and while a modal message box
// holds the main thread (the box's own loop never returns to the game). In each the program ends by
// itself (not by the grace that ends a stuck game), with the exit code of a quit, and leaves the
// Users file and its companions byte for byte as they were. Killed while the box is up, it leaves
// no window behind: the box's process ends with it. The box is the one a save that fails shows at
// start-up: a folder stands where the copy of the Users file is written. The test skips only when
// Xvfb is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/users_fixture.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace bw::end_signal_e2e_test {

namespace fs = std::filesystem;

// The saves under the folder, the Users file and its companions: each file with its bytes, each
// folder by its name alone. (The report the game was showing still goes to Errors.txt.)
std::map<std::string, std::string> Saves(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder).string();
    if (name.rfind("Users", 0) != 0) continue;
    if (it->is_directory()) {
      out[name] = "<folder>";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    out[name] = bytes.str();
  }
  return out;
}

// The last lines of the game's output (its steps' lines make it long), for a failure's message.
std::string Tail(const std::string& output) {
  return output.size() > 3000 ? "...\n" + output.substr(output.size() - 3000) : output;
}

// The step of the last state line the game printed, -1 before the first.
int LastStep(const std::string& output) {
  const size_t at = output.rfind("\nstate ");
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 7);
}

// The room of the last state line the game printed ("state STEP room=N"), -1 before the first.
int LastRoom(const std::string& output) {
  const size_t at = output.rfind("\nstate ");
  if (at == std::string::npos) return -1;
  const size_t room = output.find(" room=", at);
  const size_t end = output.find('\n', at + 1);
  return room == std::string::npos || room > end ? -1 : std::atoi(output.c_str() + room + 6);
}

// The title's room: the first room that reads the keys.
constexpr int kTitleRoom = 1;

template <class F>
bool Within(double seconds, F done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(EndSignals, TermOrInterruptEndsTheGameInEveryStateAndLeavesTheSavesAsTheyWere) {
  if (test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (the xvfb package; ./dev installs it)";
  const char* first = std::getenv("BW_REAL_WINDOW_DISPLAY");
  // The game keeps a signal it was started with ignored (a background job's interrupt), and a
  // test run started under nohup or in the background ignores SIGHUP or SIGINT: the game is
  // started with the default actions, which are what a player's game has, and the run's own are
  // given back after.
  struct DefaultActions {
    void (*interrupt)(int) = std::signal(SIGINT, SIG_DFL);
    void (*hangUp)(int) = std::signal(SIGHUP, SIG_DFL);
    ~DefaultActions() {
      std::signal(SIGINT, interrupt);
      std::signal(SIGHUP, hangUp);
    }
  } defaults;
  const struct {
    const char* what;
    int signal;
    bool box;  // ended while the save failure's message box is up, else at the title
  } cases[] = {{"SIGTERM at the title", SIGTERM, false},
               {"SIGINT at the title", SIGINT, false},
               {"SIGHUP at the title", SIGHUP, false},
               {"SIGTERM in a message box", SIGTERM, true},
               {"SIGINT in a message box", SIGINT, true},
               {"SIGHUP in a message box", SIGHUP, true},
               {"SIGKILL in a message box", SIGKILL, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::XvfbServer server(1600, 900, first != nullptr ? std::atoi(first) : 90);
    ASSERT_TRUE(server.Running()) << server.Error();
    test::XClient x(server.Display());
    ASSERT_TRUE(x.Ready()) << "no X client with XTEST on " << server.Display();
    test::TemporarySaveHome saves;
    const fs::path folder = saves.Path() / "Brasswick";
    fs::create_directories(folder);
    if (c.box) {
      // No Users file: the game makes one and saves into it through the copy, which a folder
      // keeps from being written.
      fs::create_directories(folder / "Users_Temp" / "inside");
    } else {
      std::string error;
      ASSERT_TRUE(test::WriteUsersFixture(folder.string(), "AB", &error)) << error;
    }
    test::ScopedVariable home("HOME", saves.Path().string());
    test::ScopedVariable display("DISPLAY", server.Display());
    test::ScopedVariable video("SDL_VIDEODRIVER", "x11");
    test::ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    test::NoRasterRun noRaster;  // reads no pixel: the windows are counted, not looked at
    // The steps' lines tell how many frames the game has run, for a press it missed.
    test::ProcessRunner game(test::BuildProgramPath("brasswick"),
                             {"-game", test::BuildProgramPath("data.win"), "-statelines", "room"});
    ASSERT_TRUE(game.WaitFor("Entering main loop")) << "the game never entered its main loop\n" << Tail(game.Output());
    ASSERT_TRUE(Within(60, [&] { return x.TopWindow() != 0; })) << "no game window on " << server.Display()
                                                                  << " within 60 s\n"
                                                                  << Tail(game.Output());
    x.Focus(x.TopWindow());
    if (c.box) {
      // The title gives way to the user menu, which reads the save folder and saves. The title is
      // left by Control (the box would take Return as its button), pressed once the game's lines
      // show the title (a press before its first frame goes to no room), and again while no box
      // is up once the game has run 180 more frames (a press the title missed while it faded in):
      // counted in the game's frames, so a slow machine does not get a second press too soon.
      int pressedAt = -1;
      ASSERT_TRUE(Within(120, [&] {
        game.ReadAvailable();
        if (x.ViewableWindows() >= 2) return true;
        const int step = LastStep(game.Output());
        if (pressedAt < 0 ? LastRoom(game.Output()) == kTitleRoom : step - pressedAt >= 180) {
          x.Press("Control_L", 150);
          pressedAt = std::max(step, 0);
        }
        return false;
      })) << "no message box beside the game's window within 120 s (the game at step "
          << LastStep(game.Output()) << " in room " << LastRoom(game.Output())
          << (pressedAt < 0 ? ", Control never pressed: no line showed the title" : "") << ")\n"
          << Tail(game.Output());
    }
    // A moment more in the state, as a player's machine would be when it is shut down.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto before = Saves(folder);
    game.Signal(c.signal);
    // The bound only keeps a hang from holding the suite; that the game ended by itself, and not
    // by the grace that ends a game stuck in a wait, is told by what it says, not by the time.
    const int code = game.FinishWithin(60000);
    if (c.signal == SIGKILL) {
      // Nothing of the game sees it; its box's process must not stay on the screen.
      EXPECT_NE(code, test::ProcessRunner::kStillRunning);
      EXPECT_TRUE(Within(30, [&] { return x.ViewableWindows() == 0; }))
          << x.ViewableWindows() << " windows still up 30 s after the game was killed";
      EXPECT_EQ(Saves(folder), before);
      continue;
    }
    EXPECT_EQ(code, 0) << (code == test::ProcessRunner::kStillRunning ? "still running 60 s after the signal"
                                                                      : "ended otherwise")
                       << "\n"
                       << Tail(game.Output());
    EXPECT_EQ(game.Output().find("the game could not end by itself"), std::string::npos)
        << "the game did not end by itself: the grace ended it\n"
        << Tail(game.Output());
    EXPECT_EQ(Saves(folder), before);
  }
}

}  // namespace bw::end_signal_e2e_test
