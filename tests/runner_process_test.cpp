// End-to-end runs of the real brasswick program: start-up, frames, shutdown, the "-exit"
// relaunch and the game change hand-over between two processes.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <iterator>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runner/main/game_change.h"
#include "runner/base/shared_runner_block.h"
#include "tests/fixtures/runner/value/memory/address_space_test_support.h"
#include "tests/support/process_runner.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/sprite_chunk.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string BrasswickPath() { return bw::test::BuildProgramPath("brasswick"); }

// A game data file: a header and the rooms given, in that order.
std::string WriteGameFile(const std::string& name, int rooms = 1) {
  const fs::path path = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".win");
  bw::datawin::Writer w;
  bw::datawin::GameHeader header;
  std::vector<bw::datawin::RoomRecord> records(static_cast<size_t>(rooms));
  for (int i = 0; i < rooms; ++i) {
    header.roomOrder.push_back(i);
    records[static_cast<size_t>(i)].name = "room" + std::to_string(i);
  }
  bw::datawin::WriteHeaderChunk(w, header);
  bw::datawin::WriteRoomChunk(w, records);
  const std::vector<uint8_t> image = w.Finish();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                              static_cast<std::streamsize>(image.size()));
  return path.string();
}

// A running brasswick whose standard output (and error) the test reads.
class Runner : public bw::test::ProcessRunner {
 public:
  explicit Runner(const std::vector<std::string>& options)
      : ProcessRunner(BrasswickPath(), options) {}
};

TEST(RunnerProcess, MissingGameFileIsReportedWithExitCodeOne) {
  {
    Runner r({"-game", "/nonexistent/folder/data.win"});
    EXPECT_EQ(r.Finish(), 1);
    EXPECT_NE(r.Output().find("FAILED to load File /nonexistent/folder/data.win"), std::string::npos)
        << r.Output();
  }
  // With no game named, the program runs from a folder of its own: the build folder holds the
  // game's data.win beside brasswick, which it would start.
  const fs::path alone = fs::temp_directory_path() / ("bw_no_game_" + std::to_string(getpid()));
  fs::create_directories(alone);
  std::error_code linked;
  fs::create_hard_link(BrasswickPath(), alone / "brasswick", linked);
  if (linked) fs::copy_file(BrasswickPath(), alone / "brasswick");
  const std::string lone = (alone / "brasswick").string();
  {
    // No game named and headless: there is no one to ask.
    bw::test::ProcessRunner r(lone, {"-headless"});
    EXPECT_EQ(r.Finish(), 1);
    EXPECT_EQ(r.Output().find("VXG Game launching"), std::string::npos) << r.Output();
  }
  {
    // With a window the file dialog asks; without a dialog program that counts as cancelled.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    bw::test::ProcessRunner r(lone, {});
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.Finish(), 1);
    EXPECT_NE(r.Output().find("No file dialog is available"), std::string::npos) << r.Output();
  }
  fs::remove_all(alone);
}

// A file that is no whole game data file is refused before anything of it runs, headless or
// not: one sentence names the file and what is wrong with it, no script error is raised, and the
// launch ends with 1.
TEST(RunnerProcess, DataFileThatIsNotWholeIsRefusedBeforeAnythingRuns) {
  const std::string good = WriteGameFile("bw_whole");
  std::vector<char> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 100u);
  const std::string size = std::to_string(bytes.size());
  struct Case {
    const char* name;
    std::string contents;
    std::string said;  // after "The game data file PATH "
  };
  const Case cases[] = {
      {"cut", std::string(bytes.begin(), bytes.end() - 100),
       "is cut short: it holds " + std::to_string(bytes.size() - 100) + " bytes where its FORM header says " +
           size + "."},
      {"long", std::string(bytes.begin(), bytes.end()) + "trailing",
       "has 8 bytes after its end: it holds " + std::to_string(bytes.size() + 8) +
           " bytes where its FORM header says " + size + "."},
      {"text", "This is a text file, not a game.\n", "is not a game data file: it does not begin with FORM."},
      {"empty", "", "is empty."},
      {"header", "FOR", "is cut short: it ends after 3 bytes, inside its FORM header."},
      {"noform", std::string("FORM\0\0\0\0", 8), "holds nothing: its FORM is empty."},
  };
  for (const Case& c : cases) {
    const fs::path path = fs::temp_directory_path() / ("bw_refused_" + std::string(c.name) + "_" +
                                                       std::to_string(getpid()) + ".win");
    std::ofstream(path, std::ios::binary) << c.contents;
    for (const bool headless : {true, false}) {
      std::vector<std::string> options = {"-game", path.string()};
      if (headless) options.push_back("-headless");
      Runner r(options);
      EXPECT_EQ(r.Finish(), 1) << c.name << "\n" << r.Output();
      const std::string said = "The game data file " + path.string() + " " + c.said + "\n";
      EXPECT_NE(r.Output().find(said), std::string::npos) << c.name << ": " << said << r.Output();
      EXPECT_EQ(r.Output().find("ERROR"), std::string::npos) << c.name << "\n" << r.Output();
      EXPECT_EQ(r.Output().find("Entering main loop."), std::string::npos) << c.name << "\n" << r.Output();
    }
    fs::remove(path);
  }
  fs::remove(good);
}

// Data with nothing to run fails the launch with its reason, never ends at once as a success.
TEST(RunnerProcess, DataWithNoRoomToStartIsRefused) {
  const std::string roomless = WriteGameFile("bw_roomless", 0);
  for (const char* headless : {"-headless", ""}) {
    std::vector<std::string> options = {"-game", roomless};
    if (*headless) options.push_back(headless);
    Runner r(options);
    // A launch that goes on without giving its reason is ended here, not waited for.
    const bool said = r.WaitFor("Failed to load the game: it has no room to start");
    if (!said) r.Signal(SIGTERM);
    EXPECT_TRUE(said) << r.Output();
    EXPECT_EQ(r.Finish(), 1) << headless << "\n" << r.Output();
    EXPECT_EQ(r.Output().find("Entering main loop."), std::string::npos) << r.Output();
  }
  fs::remove(roomless);
}

// A game file whose one sprite is a skeleton whose text is not JSON: the launch reports the
// skeleton error and ends with exit code 1 after its teardown, every time, never with a signal.
TEST(RunnerProcess, DamagedSkeletonEndsTheLaunchWithoutACrash) {
  const fs::path path = fs::temp_directory_path() / ("bw_skeleton_" + std::to_string(getpid()) + ".win");
  {
    bw::datawin::Writer w;
    bw::datawin::GameHeader header;
    header.roomOrder = {0};
    bw::datawin::WriteHeaderChunk(w, header);
    bw::datawin::SpriteRecordDesc sprite;
    sprite.name = "sBroken";
    sprite.kind = 2;
    sprite.skeleton.format = 1;
    sprite.skeleton.json = "{\"bones\": [";
    sprite.skeleton.atlas = bw::skeleton_test::kAtlas;
    sprite.skeleton.scramble = &bw::Sprite_SkeletonScramble;
    sprite.skeleton.textureIndex = -1;
    sprite.skeleton.pageWidth = sprite.skeleton.pageHeight = 32;
    bw::datawin::WriteSpriteChunk(w, {sprite});
    std::vector<bw::datawin::RoomRecord> rooms(1);
    rooms[0].name = "room0";
    bw::datawin::WriteRoomChunk(w, rooms);
    const std::vector<uint8_t> image = w.Finish();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
  }
  // The fault once seen here came and went between runs: a few runs in a row.
  for (int run = 0; run < 5; ++run) {
    Runner r({"-headless", "-game", path.string()});
    EXPECT_EQ(r.Finish(), 1) << r.Output();
    EXPECT_NE(r.Output().find("Invalid skeleton JSON"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("CreateMiniDump called"), std::string::npos) << r.Output();
  }
  fs::remove(path);
}

// A game file with an extension chunk of the given words appended; the words may name file
// offsets from `body`, where the chunk's body starts.
std::string WriteGameFileWithExtensions(const std::string& name,
                                        std::vector<uint32_t> (*words)(uint32_t body)) {
  const std::string path = WriteGameFile(name);
  std::ifstream in(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(in)), {});
  const auto body = static_cast<uint32_t>(image.size() + 8);
  const std::vector<uint32_t> w = words(body);
  const uint32_t length = static_cast<uint32_t>(4 * w.size());
  image.insert(image.end(), {'E', 'X', 'T', 'N'});
  image.insert(image.end(), reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
  image.insert(image.end(), reinterpret_cast<const char*>(w.data()), reinterpret_cast<const char*>(w.data()) + length);
  const auto form = static_cast<uint32_t>(image.size() - 8);
  std::memcpy(image.data() + 4, &form, 4);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(image.data(), static_cast<std::streamsize>(image.size()));
  return path;
}

// Damaged extension chunks end the launch with the loader's chunk damage, at once: neither a
// count larger than the chunk nor lists that share their records can make the reader allocate
// without end.
TEST(RunnerProcess, DamagedExtensionChunkIsRefusedAtOnce) {
  using Words = std::vector<uint32_t> (*)(uint32_t);
  const Words cases[] = {
      // A package count far past the chunk.
      [](uint32_t) { return std::vector<uint32_t>{0x10000000u, 0}; },
      // A package whose file list lies outside the chunk (in the header before it).
      [](uint32_t body) { return std::vector<uint32_t>{1, body + 8, 0, 0, 0, 0, 16, 0}; },
      // 2,000 packages that are one package of 2,000 files that are one file of 2,000 functions
      // that are one function: eight billion records from 48 KB.
      [](uint32_t body) {
        constexpr uint32_t n = 2000;
        std::vector<uint32_t> w;
        const uint32_t package = body + 4 + 4 * n;
        const uint32_t files = package + 24;
        const uint32_t file = files + 4 + 4 * n;
        const uint32_t function = file + 20 + 4 * n;
        w.push_back(n);
        w.insert(w.end(), n, package);
        w.insert(w.end(), {0, 0, 0, 0, files, 0});
        w.push_back(n);
        w.insert(w.end(), n, file);
        w.insert(w.end(), {0, 0, 0, 0, n});
        w.insert(w.end(), n, function);
        w.insert(w.end(), {0, 0, 0, 0, 0, 0});
        return w;
      },
  };
  for (const Words& words : cases) {
    const std::string game = WriteGameFileWithExtensions("bw_extn", words);
    const auto started = std::chrono::steady_clock::now();
    Runner r({"-headless", "-game", game});
    // A reader that never ends is stopped here, not waited for.
    const bool said = r.WaitFor("Game data chunk EXTN is damaged: ");
    if (!said) r.Signal(SIGKILL);
    EXPECT_TRUE(said) << r.Output();
    EXPECT_EQ(r.Finish(), 1) << r.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    fs::remove(game);
  }
}

TEST(RunnerProcess, RunsFramesUntilClosedThenShutsDownCleanly) {
  const std::string game = WriteGameFile("bw_run");
  Runner r({"-game", game});
  ASSERT_TRUE(r.WaitFor("Entering main loop.")) << r.Output();
  r.Signal(SIGTERM);  // the window system's close request
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("###game_end###254"), std::string::npos) << r.Output();
  fs::remove(game);
}

// Where no video driver that shows a window can start, the run says so and ends with 1 at once,
// whether a driver was named or not; only a headless run goes on without a window.
TEST(RunnerProcess, NoWindowToShowIsReportedWithExitCodeOne) {
  const std::string game = WriteGameFile("bw_no_display");
  struct Case {
    const char* driver;  // SDL_VIDEODRIVER, null for none
    bool headless;
    int code;
    const char* said;  // on the console, null for nothing to look for
  };
  const Case cases[] = {
      {"bogus", false, 1, "\"bogus\" named by SDL_VIDEODRIVER could not start"},
      {nullptr, false, 1, "No window can be opened"},
      {nullptr, true, 0, nullptr},
  };
  const char* saved[3] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::string values[3];
  bool had[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (const char* v = std::getenv(saved[i])) values[i] = v, had[i] = true;
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // A machine with a console display of its own could show the window there.
  const bool console = fs::exists("/dev/dri");
  for (const Case& c : cases) {
    if (c.driver != nullptr) setenv("SDL_VIDEODRIVER", c.driver, 1);
    else unsetenv("SDL_VIDEODRIVER");
    std::vector<std::string> options{"-game", game};
    if (c.headless) options.insert(options.begin(), "-headless");
    Runner r(options);
    // A run that went on without a window is ended, so that it fails here rather than hangs.
    const bool ran = r.WaitFor("Entering main loop.");
    if (ran && !c.headless) r.Signal(SIGTERM);
    const int code = r.Finish();
    if (console && !c.headless) continue;
    EXPECT_EQ(code, c.code) << r.Output();
    if (c.said != nullptr) {
      EXPECT_NE(r.Output().find(c.said), std::string::npos) << r.Output();
      EXPECT_NE(r.Output().find("Failed to create mainwindow"), std::string::npos) << r.Output();
      EXPECT_EQ(r.Output().find("Entering main loop."), std::string::npos) << r.Output();
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(saved[i], values[i].c_str(), 1);
    else unsetenv(saved[i]);
  }
  fs::remove(game);
}

// A display number no X server holds now: neither its socket nor its lock file is there. The
// search starts at a place of the process's own, so that two test runs seldom pick the same.
int FreeXDisplay() {
  for (int i = 0; i < 70; ++i) {
    const int n = 170 + (int(getpid()) + i) % 70;
    const std::string number = std::to_string(n);
    if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) return n;
  }
  return -1;
}

// With SDL_VIDEODRIVER=x11, the X display named by DISPLAY is waited for, for a bounded time: a
// server that comes up while the runner waits gets the window, and one that never answers ends
// the run with 1 and the display named.
TEST(RunnerProcess, AnXDisplayThatAnswersLateGetsTheWindowAndOneThatNeverDoesIsNamed) {
  if (bw::test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (the xvfb package; ./dev installs it)";
  const std::string game = WriteGameFile("bw_late_display");
  const int number = FreeXDisplay();
  ASSERT_GE(number, 0) << "no free X display number from 170 to 239";
  const std::string display = ":" + std::to_string(number);
  bw::test::ScopedVariable video("SDL_VIDEODRIVER", "x11");
  bw::test::ScopedVariable named("DISPLAY", display);
  {
    SCOPED_TRACE("no server ever");
    bw::test::ScopedVariable wait("BW_X_DISPLAY_WAIT_SECONDS", "1");
    Runner r({"-game", game});
    const int code = r.FinishWithin(60000);
    ASSERT_NE(code, bw::test::ProcessRunner::kStillRunning) << "the run did not end\n" << r.Output();
    EXPECT_EQ(code, 1) << r.Output();
    EXPECT_NE(r.Output().find("the X display \"" + display + "\" (DISPLAY) did not accept a connection within 1 s"),
              std::string::npos)
        << r.Output();
    EXPECT_NE(r.Output().find("Failed to create mainwindow"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("Entering main loop."), std::string::npos) << r.Output();
  }
  {
    SCOPED_TRACE("a server that starts once the runner waits for it");
    // Far longer than any start of the server: the run must get its window, however slow.
    bw::test::ScopedVariable wait("BW_X_DISPLAY_WAIT_SECONDS", "300");
    Runner r({"-game", game});
    ASSERT_TRUE(r.WaitFor("(DISPLAY) does not answer yet")) << "the runner never said it waits for " << display
                                                            << "\n" << r.Output();
    bw::test::XvfbServer server(640, 480, number, 1);
    ASSERT_TRUE(server.Running()) << server.Error();
    ASSERT_TRUE(r.WaitFor("Entering main loop.")) << "no main loop once " << display << " answered\n" << r.Output();
    r.Signal(SIGTERM);
    EXPECT_EQ(r.FinishWithin(60000), 0) << r.Output();
  }
  fs::remove(game);
}

// With a display, the refusal is shown in a box as well, which holds the launch until the player
// closes it; the launch then ends with 1, having shown no window of the game's.
TEST(RunnerProcess, ARefusedDataFileIsShownInABoxUntilThePlayerClosesIt) {
  if (bw::test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (the xvfb package; ./dev installs it)";
  const int number = FreeXDisplay();
  ASSERT_GE(number, 0) << "no free X display number from 170 to 239";
  bw::test::XvfbServer server(800, 600, number);
  ASSERT_TRUE(server.Running()) << server.Error();
  bw::test::ScopedVariable video("SDL_VIDEODRIVER", "x11");
  bw::test::ScopedVariable named("DISPLAY", server.Display());
  bw::test::XClient x(server.Display());
  ASSERT_TRUE(x.Ready()) << "no X connection with XTEST on " << server.Display();
  const fs::path text = fs::temp_directory_path() / ("bw_refused_box_" + std::to_string(getpid()) + ".txt");
  std::ofstream(text) << "This is a text file, not a game.\n";
  Runner r({"-game", text.string()});
  ASSERT_TRUE(r.WaitFor("The game data file " + text.string() + " is not a game data file")) << r.Output();
  // The bound only keeps a box that never comes from holding the suite.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (x.ViewableWindows() < 1 && !r.Ended() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(x.ViewableWindows(), 1) << "no box on " << server.Display() << "\n" << r.Output();
  EXPECT_FALSE(r.Ended()) << "the launch did not wait for the box";
  x.Focus(x.TopWindow());
  x.Press("Return", 100);
  const int code = r.FinishWithin(60000);
  EXPECT_EQ(code, 1) << r.HowItEnded() << "\n" << r.Output();
  EXPECT_EQ(r.Output().find("ERROR"), std::string::npos) << r.Output();
  fs::remove(text);
}

TEST(RunnerProcess, HeadlessRunsNoFrameLoop) {
  const std::string game = WriteGameFile("bw_headless");
  Runner r({"-headless", "-game", game});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("Entering main loop."), std::string::npos) << r.Output();
  EXPECT_EQ(r.Output().find("###game_end###"), std::string::npos) << r.Output();
  fs::remove(game);
}

TEST(RunnerProcess, ExitRelaunchesTheNamedGameInTheSameProcess) {
  const std::string first = WriteGameFile("bw_first");
  const std::string second = WriteGameFile("bw second");  // a blank in the path
  Runner r({"-game", first, "-exit", second});
  ASSERT_TRUE(r.WaitFor("Entering main loop.")) << r.Output();
  r.Signal(SIGTERM);
  ASSERT_TRUE(r.WaitFor("Entering main loop.", 2)) << r.Output();
  EXPECT_NE(r.Output().find("Loaded File " + second), std::string::npos) << r.Output();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  fs::remove(first);
  fs::remove(second);
}

// Paths travel through the joined command line and the relaunch line: quotes of either kind in
// them must survive both.
TEST(RunnerProcess, GameAndExitPathsHoldingQuotesArriveWhole) {
  const std::string first = WriteGameFile("bw \"first\" it's");
  const std::string second = WriteGameFile("bw 'second' \"");
  Runner r({"-game", first, "-exit", second});
  ASSERT_TRUE(r.WaitFor("Entering main loop.")) << r.Output();
  EXPECT_NE(r.Output().find("Loaded File " + first + "("), std::string::npos) << r.Output();
  r.Signal(SIGTERM);
  ASSERT_TRUE(r.WaitFor("Entering main loop.", 2)) << r.Output();
  EXPECT_NE(r.Output().find("Loaded File " + second + "("), std::string::npos) << r.Output();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  fs::remove(first);
  fs::remove(second);
}

TEST(RunnerProcess, GameChangeHandsTheWindowBlockToTheNewProcess) {
  const std::string game = WriteGameFile("bw_change");
  bw::SharedRunnerBlock_Attach();
  SharedRunnerBlock* block = bw::Base_SharedRunnerBlockGet();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(bw::Base_SharedRunnerBlockExportable());
  block->clientWidth = 320;
  block->clientHeight = 200;
  pid_t child = -1;
  const std::string parameters = "-game \"" + game + "\"";
  const bool handedOver = bw::Main_GameChangeStart(BrasswickPath().c_str(), fs::temp_directory_path().c_str(),
                                               parameters.c_str(), &child);
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(block->handoverCounter, 1);
  EXPECT_EQ(block->launchedThreadId, static_cast<uint32_t>(child));
  EXPECT_EQ(std::getenv(kSharedRunnerBlockVariable), nullptr);
  ASSERT_GT(child, 0);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::remove(game);
}

TEST(RunnerProcess, GameChangeToAMissingProgramReportsAndCarriesOn) {
  bw::SharedRunnerBlock_Attach();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(bw::Main_GameChangeStart("/nonexistent/brasswick", "", "", nullptr));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CreateProcess() failed with error code: 0x"), std::string::npos) << out;
  EXPECT_EQ(std::getenv(kSharedRunnerBlockVariable), nullptr);
}

TEST(RunnerProcess, InheritedBlockThatCannotBeMappedEndsWithOne) {
  const std::string game = WriteGameFile("bw_badblock");
  setenv(kSharedRunnerBlockVariable, "3E7", 1);  // descriptor 999, not open
  Runner r({"-game", game});
  unsetenv(kSharedRunnerBlockVariable);
  EXPECT_EQ(r.Finish(), 1);
  EXPECT_NE(r.Output().find("Unable to map inherited SharedRunnerBlock (error "), std::string::npos)
      << r.Output();
  fs::remove(game);
}

}  // namespace

namespace {

TEST(RunnerProcess, ShortAddressSpaceEndsTheLaunchWithExitCodeOne) {
  if (!bw::test::AddressSpaceLimitsTestable())
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  // Whatever the start-up cannot get (the window's driver threads, the collector thread, memory
  // for the runtime's own tables), the run ends by itself with exit code 1 and no abort: never
  // a hang, a signal or an exception that nothing catches.
  const std::string game = WriteGameFile("bw_short_space");
  for (const int mb : {300, 340, 380, 420, 460}) {
    // Mesa's software rasteriser can wait forever for a worker thread it failed to start under
    // the limit; drawing on the calling thread keeps the run about the runner's own start-up.
    const std::string command = "ulimit -v " + std::to_string(mb * 1024) +
                                " && LP_NUM_THREADS=0 exec '" + BrasswickPath() +
                                "' -headless -game '" + game + "'";
    bw::test::ProcessRunner r("/bin/sh", {"-c", command});
    const int code = r.Finish();
    EXPECT_TRUE(code == 0 || code == 1) << mb << " MB: " << code << "\n" << r.Output();
    EXPECT_EQ(r.Output().find("terminate called"), std::string::npos) << mb << " MB\n" << r.Output();
    // A driver that faults for want of memory is a failure to start, not a crash.
    EXPECT_EQ(r.Output().find("CreateMiniDump called"), std::string::npos) << mb << " MB\n" << r.Output();
    if (r.Output().find("Unable to start the collector thread") != std::string::npos) {
      EXPECT_EQ(code, 1) << r.Output();
    }
  }
  fs::remove(game);
}

}  // namespace
