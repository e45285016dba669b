// End to end: the player's copy of the game. The build's install step (`cmake --install BUILD
// --prefix DIR`) fills a temporary folder; the program there, started from another working
// folder with no path to its data, finds everything beside itself: it loads its data file, its
// audio groups, the floor plans and room templates (a new game reaches level 0 by keys alone),
// and it maps the folder's own process-execution library, which the data file's package names.
// Through that library the chess engine answers. A copy of the data file, audio groups and data/
// alone once left the library behind, and the program could not load it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::installed_game_e2e_test {

namespace fs = std::filesystem;
using namespace test::walk;

constexpr const char* kLibrary = "libbw_process_execute.so";

// The libraries a running program of the given executable has mapped, by the lines of its maps
// that name `name`; "" when no such program runs.
std::string MappedBy(const fs::path& program, const std::string& name) {
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator("/proc", failed)) {
    std::error_code ignored;
    if (fs::read_symlink(entry.path() / "exe", ignored) != program) continue;
    std::ifstream maps(entry.path() / "maps");
    std::string found;
    for (std::string line; std::getline(maps, line);)
      if (line.find(name) != std::string::npos) found = line.substr(line.find('/'));
    return found.empty() ? "(not mapped)" : found;
  }
  return "";
}

class InstalledGame : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/bw_installed_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    prefix_ = root_ / "Brasswick";
    test::ProcessRunner install(BW_CMAKE_COMMAND, {"--install", test::BuildProgramPath(""), "--prefix", prefix_.string()});
    for (std::string line; install.NextLine(&line, 60000);) {
    }
    ASSERT_EQ(install.Finish(), 0) << install.Output();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_, prefix_;
};

TEST_F(InstalledGame, RunsFromAnotherFolderWithEverythingItReadsBesideItself) {
  for (const char* file : {"brasswick", "data.win", "audiogroup1.dat", "audiogroup2.dat", "data/data_d", "data/data_r", kLibrary})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file << " is not in the installed folder";

  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  test::PlaythroughOptions options = Walk::Options(Seed());
  // Started from another folder, named by its path alone: no -game.
  options.program = "/bin/sh";
  options.args = {"-c", "cd \"$0\" && exec \"$@\"", elsewhere.string(), (prefix_ / "brasswick").string()};
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  const std::string failure = PlayStages(w, {{"title", [&] { return PlayTitle(w); }},
                                             {"new user", [&] { return PlayNewUser(w); }},
                                             {"new game", [&] { return PlayNewGame(w); }}});
  EXPECT_EQ(failure, "");
  EXPECT_EQ(MappedBy(prefix_ / "brasswick", kLibrary), (prefix_ / kLibrary).string());
  w.Driver().Finish(5000);
  const std::string& out = w.Driver().Output();
  EXPECT_EQ(out.find("LoadLibraryW("), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

TEST_F(InstalledGame, TheChessEngineAnswersThroughTheInstalledLibrary) {
  if (!fs::exists("/usr/games/stockfish")) GTEST_SKIP() << "the chess engine (the stockfish package) is not installed";
  void* library = dlopen((prefix_ / kLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Start = double (*)(const char*);
  using Write = double (*)(double, const char*);
  using Read = const char* (*)(double);
  using Kill = double (*)(double);
  const auto start = reinterpret_cast<Start>(dlsym(library, "ProcessExecuteAsync"));
  const auto write = reinterpret_cast<Write>(dlsym(library, "ExecutedProcessWriteToStandardInput"));
  const auto read = reinterpret_cast<Read>(dlsym(library, "ExecutedProcessReadFromStandardOutput"));
  const auto kill = reinterpret_cast<Kill>(dlsym(library, "ProcIdKill"));
  ASSERT_TRUE(start && write && read && kill);
  // The command the game's chess board gives.
  const double engine = start("data\\sf.exe");
  ASSERT_GT(engine, 0);
  write(engine, "uci\n");
  std::string answer;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answer.find("uciok") == std::string::npos && std::chrono::steady_clock::now() < limit) {
    if (const char* more = read(engine)) answer += more;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(engine);
  dlclose(library);
  EXPECT_NE(answer.find("uciok"), std::string::npos) << "the engine said: " << answer;
}

}  // namespace bw::installed_game_e2e_test
