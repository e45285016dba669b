// End to end: the player's install of the game. The build's install step (`cmake --install BUILD
// --prefix DIR`) lays out a temporary prefix: bin/brasswick stripped, its data under
// share/brasswick/, the desktop entry, metainfo, icon and manual page. The program there, started
// from another working folder with no path to its data, finds its data under ../share/brasswick/:
// it loads its data file, its audio groups, the floor plans and room templates (a new game reaches
// level 0 by keys alone), and it maps the prefix's own process-execution library, which the data
// file's package names. Through that library the chess engine answers, looked for on PATH. The
// installed program answers --version, --help and an unknown option before the game starts,
// keeps its console quiet, and says what is missing when its data file or a sound file is gone.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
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
constexpr const char* kAppId = "example.brasswick.brasswick";

// An environment variable set for the scope, put back as it was after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_) setenv(name_, was_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string was_;
  bool had_ = false;
};

// The output of a program run to its end from the folder `where`, and its exit code.
struct Finished {
  int code;
  std::string output;
};
Finished RunIn(const fs::path& where, const fs::path& program, std::vector<std::string> options) {
  options.insert(options.begin(), {"-c", "cd \"$0\" && exec \"$@\"", where.string(), program.string()});
  test::ProcessRunner r("/bin/sh", options);
  const int code = r.FinishWithin(60000);
  return {code, r.Output()};
}

// Whether a program of that name is on PATH.
bool OnPath(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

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
    program_ = prefix_ / "bin" / "brasswick";
    data_ = prefix_ / "share" / "brasswick";
    elsewhere_ = root_ / "elsewhere";
    fs::create_directories(elsewhere_);
    test::ProcessRunner install(BW_CMAKE_COMMAND, {"--install", test::BuildProgramPath(""), "--prefix", prefix_.string()});
    for (std::string line; install.NextLine(&line, 60000);) {
    }
    ASSERT_EQ(install.Finish(), 0) << install.Output();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_, prefix_, program_, data_, elsewhere_;
};

TEST_F(InstalledGame, ThePrefixIsLaidOutAsLinuxProgramsAre) {
  for (const std::string& file : std::vector<std::string>{"bin/brasswick", "share/brasswick/data.win", "share/brasswick/audiogroup1.dat", "share/brasswick/audiogroup2.dat",
        "share/brasswick/data/data_d", "share/brasswick/data/data_r", std::string("share/brasswick/") + kLibrary,
        std::string("share/applications/") + kAppId + ".desktop", std::string("share/metainfo/") + kAppId + ".metainfo.xml",
        std::string("share/icons/hicolor/128x128/apps/") + kAppId + ".png", std::string("share/man/man6/brasswick.6")})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file << " is not in the prefix";
  // Stripped: the debug information is most of the build's program.
  EXPECT_LT(fs::file_size(program_), 40u << 20);
  EXPECT_LT(fs::file_size(program_), fs::file_size(test::BuildProgramPath("brasswick")) / 2);
  const Finished sections = RunIn(root_, "/bin/sh", {"-c", "readelf -S \"$0\"", program_.string()});
  if (sections.code == 0) {
    EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos);
  }
  // The icon is a square picture of the hicolor size it is filed under.
  std::ifstream icon(prefix_ / "share/icons/hicolor/128x128/apps" / (std::string(kAppId) + ".png"), std::ios::binary);
  unsigned char head[24] = {};
  icon.read(reinterpret_cast<char*>(head), sizeof head);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 128);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 128);
  // The metainfo's screenshot is the README's picture, and its caption says what that picture shows,
  // in the README's own words for it.
  std::ifstream readmeFile(fs::path(BW_SOURCE_DIR) / "README.md"), metainfoFile(prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"));
  const std::string readme{std::istreambuf_iterator<char>(readmeFile), {}}, metainfo{std::istreambuf_iterator<char>(metainfoFile), {}};
  const size_t picture = readme.find("](docs/screenshot.png)"), words = readme.rfind("![", picture);
  ASSERT_NE(picture, std::string::npos) << "the README shows no docs/screenshot.png";
  ASSERT_NE(words, std::string::npos);
  EXPECT_NE(metainfo.find("<caption>" + readme.substr(words + 2, picture - words - 2) + "</caption>"), std::string::npos) << metainfo;
  EXPECT_NE(metainfo.find("/docs/screenshot.png</image>"), std::string::npos) << metainfo;
  // The desktop's own checkers accept the entry and the metainfo where they are installed.
  if (OnPath("desktop-file-validate")) {
    const Finished v = RunIn(root_, "desktop-file-validate", {(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop")).string()});
    EXPECT_EQ(v.code, 0) << v.output;
  }
  if (OnPath("appstreamcli")) {
    const Finished v = RunIn(root_, "appstreamcli",
                        {"validate", "--no-net", (prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()});
    EXPECT_EQ(v.code, 0) << v.output;
  }
}

TEST_F(InstalledGame, TheCommandLineIsAnsweredBeforeTheGameStarts) {
  const Finished version = RunIn(elsewhere_, program_, {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output.rfind("brasswick ", 0), 0u) << version.output;
  EXPECT_EQ(std::count(version.output.begin(), version.output.end(), '\n'), 1) << version.output;
  const Finished help = RunIn(elsewhere_, program_, {"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"\n  -game FILE ", "\n  -inawindow ", "\n  -verbose ", "\n  --version "})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << " is not in:\n" << help.output;
  const Finished unknown = RunIn(elsewhere_, program_, {"-headless", "-fullscreen"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.output.find("unknown option -fullscreen"), std::string::npos) << unknown.output;
  EXPECT_EQ(unknown.output.find("Reading File"), std::string::npos) << "the game started: " << unknown.output;
}

// The console a player sees is quiet: the start-up steps, the game's debug messages and the sound
// library's probing (on a machine without a sound card, as here, a dozen lines) only with
// -verbose.
TEST_F(InstalledGame, ThePlayersConsoleIsQuietUnlessVerbose) {
  test::TemporarySaveHome home;
  ScopedVariable quiet("BW_VERBOSE", "0");
  ScopedVariable alsa("SDL_AUDIODRIVER", "alsa");
  const Finished plain = RunIn(elsewhere_, program_, {"-headless"});
  EXPECT_EQ(plain.code, 0) << plain.output;
  for (const char* inner : {"RunnerLoadGame", "GR_D3D_Init", "Input: ", "Preparing ", "scheduler resolution", "ALSA lib"})
    EXPECT_EQ(plain.output.find(inner), std::string::npos) << inner << " in:\n" << plain.output;
  const Finished verbose = RunIn(elsewhere_, program_, {"-headless", "-noaudio", "-verbose"});
  EXPECT_EQ(verbose.code, 0);
  EXPECT_NE(verbose.output.find("GR_D3D_Init"), std::string::npos) << verbose.output;
}

// What is missing is named where the player looks: the data file on the console with the places
// looked at and how to name another; a sound file in the game's error log.
TEST_F(InstalledGame, AMissingFileIsNamedWithWhatToDo) {
  test::TemporarySaveHome home;
  fs::remove(data_ / "audiogroup2.dat");
  const Finished soundless = RunIn(elsewhere_, program_, {"-headless"});
  EXPECT_EQ(soundless.code, 0) << soundless.output;
  std::ifstream log(home.Path() / "Brasswick" / "Errors.txt");
  std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("audiogroup2.dat"), std::string::npos) << "the error log holds: " << logged;
  EXPECT_EQ(logged.find("audiogroup1.dat"), std::string::npos) << logged;

  fs::remove(data_ / "data.win");
  const Finished gameless = RunIn(elsewhere_, program_, {"-headless"});
  EXPECT_EQ(gameless.code, 1);
  EXPECT_NE(gameless.output.find("looked for " + (prefix_ / "bin" / "data.win").string() + " and " +
                                 (data_ / "data.win").string()),
            std::string::npos)
      << gameless.output;
  EXPECT_NE(gameless.output.find("-game FILE"), std::string::npos) << gameless.output;
  EXPECT_EQ(gameless.output.find("(null)"), std::string::npos) << gameless.output;
  const Finished named = RunIn(elsewhere_, program_, {"-headless", "-game", "nowhere.win"});
  EXPECT_EQ(named.code, 1);
  EXPECT_NE(named.output.find("The game data file " + (elsewhere_ / "nowhere.win").string() + " cannot be read"),
            std::string::npos)
      << named.output;
}

TEST_F(InstalledGame, RunsFromAnotherFolderWithItsDataUnderShare) {
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  test::PlaythroughOptions options = Walk::Options(Seed());
  // Started from another folder, named by its path alone: no -game.
  options.program = "/bin/sh";
  options.args = {"-c", "cd \"$0\" && exec \"$@\"", elsewhere_.string(), program_.string()};
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  const std::string failure = PlayStages(w, {{"title", [&] { return PlayTitle(w); }},
                                             {"new user", [&] { return PlayNewUser(w); }},
                                             {"new game", [&] { return PlayNewGame(w); }}});
  EXPECT_EQ(failure, "");
  EXPECT_EQ(MappedBy(program_, kLibrary), (data_ / kLibrary).string());
  w.Driver().Finish(5000);
  const std::string& out = w.Driver().Output();
  EXPECT_EQ(out.find("LoadLibraryW("), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

// The engine is the first "stockfish" on PATH (here one of the test's own that answers as an
// engine does), so an engine installed anywhere the player's PATH reaches is found.
TEST_F(InstalledGame, TheChessEngineOnThePathAnswersThroughTheInstalledLibrary) {
  const fs::path folder = root_ / "engines";
  fs::create_directories(folder);
  std::ofstream(folder / "stockfish") << "#!/bin/sh\nread a\necho 'id name PathEngine'\necho uciok\n";
  fs::permissions(folder / "stockfish", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  ScopedVariable onPath("PATH", folder.string() + ":" + (path != nullptr ? path : ""));
  void* library = dlopen((data_ / kLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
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
  EXPECT_NE(answer.find("id name PathEngine\nuciok"), std::string::npos) << "the engine said: " << answer;
}

}  // namespace bw::installed_game_e2e_test
