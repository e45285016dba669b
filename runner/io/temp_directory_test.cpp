/*
 * Exercises the per-run and cache folders on the real file system, below a fresh folder made for
 * each test. The fixture points TMPDIR there, unsets XDG_RUNTIME_DIR and empties the shared
 * g_gameVars paths, then puts the environment back afterwards. The tests seed folders, call
 * TempDirectory_Create and compare what is left on disk. Ended and running owners are real child
 * processes made with fork.
 */
#include "runner/io/temp_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {

class TempFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/bw_tmpdir_XXXXXX";
    root_ = std::string(mkdtemp(tmpl)) + "/";
    const char* old = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    oldTmp_ = old ? old : "";
    setenv("TMPDIR", root_.c_str(), 1);
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    oldRun_ = run ? run : "";
    // With this variable set, RunRoot could pick a folder outside root_ and the tests would look
    // in the wrong place.
    unsetenv("XDG_RUNTIME_DIR");
    g_gameVars.tempDirectory.clear();
    // CacheDirectory_Get returns a stored path without looking further, so one left by an earlier
    // test would hide root_.
    g_gameVars.cacheDirectory.clear();
  }
  void TearDown() override {
    // An empty saved value stands for unset; TempRoot treats an empty TMPDIR the same way.
    if (oldTmp_.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", oldTmp_.c_str(), 1);
    if (!oldRun_.empty()) setenv("XDG_RUNTIME_DIR", oldRun_.c_str(), 1);
    Directory_DeleteRecursive(root_.c_str());
    g_gameVars.tempDirectory.clear();
    g_gameVars.cacheDirectory.clear();
    g_gameVars.projectName.clear();
  }
  std::string root_, oldTmp_, oldRun_;
};

const std::string kOwnPid = std::to_string(getpid());

TEST_F(TempFolders, RunsInTheSameSecondGetStampsOneApart) {
  g_gameVars.projectName = "Proj";
  const long long now = std::time(nullptr);
  // A run that started this second (and the next) already holds those stamps.
  mkdir((root_ + "Proj." + std::to_string(now) + "." + kOwnPid + "/").c_str(), 0700);
  // Both seeded names carry this process's id, so the leftover sweep passes over them. Creation
  // then meets EEXIST at now and at now + 1, and settles on now + 2.
  mkdir((root_ + "Proj." + std::to_string(now + 1) + "." + kOwnPid + "/").c_str(), 0700);
  TempDirectory_Create();
  ASSERT_NE(TempDirectory_Get(), nullptr);
  const std::string made = TempDirectory_Get();
  EXPECT_EQ(made.rfind(root_ + "Proj.", 0), 0u);
  // "Proj." is five characters, so the text starts at the stamp, and stoll stops at the next dot.
  // The test is "at least" because the clock may move on before the folder is made.
  EXPECT_GE(std::stoll(made.substr(root_.size() + 5)), now + 2);
  // The two extra characters are the dot before the id and the slash at the end.
  EXPECT_EQ(made.substr(made.size() - kOwnPid.size() - 2), "." + kOwnPid + "/") << "named for its process";
  EXPECT_TRUE(Directory_Exists(made.c_str()));
  EXPECT_TRUE(PathList_MatchesPrefix(AllowedWritePaths, (made + "x.txt").c_str()));
  TempDirectory_Delete();
  EXPECT_FALSE(Directory_Exists(made.c_str()));
  EXPECT_EQ(TempDirectory_Get(), nullptr);
}

TEST_F(TempFolders, WithoutAProjectNameTheCacheIsMissingAndTempIsNamedForTheRunner) {
  EXPECT_EQ(CacheDirectory_Get(), nullptr);
  TempDirectory_Create();
  ASSERT_NE(TempDirectory_Get(), nullptr);
  EXPECT_EQ(std::string(TempDirectory_Get()).rfind(root_ + "Brasswick.", 0), 0u);
  TempDirectory_Delete();
  // The null result above was not stored, so setting the name now is enough for the next call to
  // make the folder.
  g_gameVars.projectName = "Proj";
  ASSERT_NE(CacheDirectory_Get(), nullptr);
  EXPECT_EQ(std::string(CacheDirectory_Get()), root_ + "Proj/");
  EXPECT_TRUE(Directory_Exists((root_ + "Proj").c_str()));
}

// A process that has ended, and one that runs until it is killed.
pid_t EndedProcess() {
  const pid_t pid = fork();
  // _exit leaves without running the exit handlers copied from the parent.
  if (pid == 0) _exit(0);
  // The child must be reaped: until then its id still exists, kill(pid, 0) succeeds and its
  // folders would count as those of a running process.
  waitpid(pid, nullptr, 0);
  return pid;
}

// The folders that runs ended before their shutdown left are removed at the next start, once
// their process is gone; a folder of a process that runs, of another user, of another game, a link
// under such a name or a name of another form stays as it is.
TEST_F(TempFolders, ARunRemovesTheFoldersOfItsEndedRunsAndNoOther) {
  g_gameVars.projectName = "Proj";
  const std::string ended = std::to_string(EndedProcess());
  const pid_t running = fork();
  if (running == 0) {
    // The child sleeps here until the SIGKILL at the end of the test; the _exit keeps it from
    // running on into the test body.
    pause();
    _exit(0);
  }
  const std::string runs = std::to_string(running);
  mkdir((root_ + "target").c_str(), 0700);
  const struct {
    const char* what;
    std::string name;
    bool removed;
  } cases[] = {
      {"an ended run's", "Proj.1700000000." + ended, true},
      {"an ended run's, with files in it", "Proj.1700000001." + ended + "/inner", true},
      {"a running process's", "Proj.1700000002." + runs, false},
      {"another game's", "Other.1700000003." + ended, false},
      {"one named without its process", "Proj.1700000004", false},
      {"one of another form", "Proj.1700000005." + ended + "x", false},
  };
  for (const auto& c : cases) {
    // For "Proj.1700000001.<id>/inner" this gives the part before the slash; a name without one is
    // kept whole, as find returns npos.
    const std::string top = c.name.substr(0, c.name.find('/'));
    mkdir((root_ + top).c_str(), 0700);
    if (top != c.name) mkdir((root_ + c.name).c_str(), 0700);
  }
  // The name has the right form and an ended owner, so only the lstat check, which sees a link and
  // not a folder, keeps it from being removed.
  const std::string link = root_ + "Proj.1700000006." + ended;
  ASSERT_EQ(symlink((root_ + "target").c_str(), link.c_str()), 0);
  const std::string foreign = root_ + "Proj.1700000007." + ended;
  // Giving a folder to another user needs root, so this case is set up and checked only then.
  const bool chowned = geteuid() == 0 && mkdir(foreign.c_str(), 0700) == 0 && chown(foreign.c_str(), 65534, 65534) == 0;

  TempDirectory_Create();
  for (const auto& c : cases) {
    const std::string top = c.name.substr(0, c.name.find('/'));
    EXPECT_EQ(Directory_Exists((root_ + top).c_str()), !c.removed) << c.what;
  }
  struct stat st;
  EXPECT_EQ(lstat(link.c_str(), &st), 0) << "a link under a run's name";
  EXPECT_TRUE(Directory_Exists((root_ + "target").c_str())) << "and where it leads";
  if (chowned) {
    EXPECT_TRUE(Directory_Exists(foreign.c_str())) << "another user's";
  }
  ASSERT_NE(TempDirectory_Get(), nullptr);
  EXPECT_TRUE(Directory_Exists(TempDirectory_Get())) << "the new run's own";
  TempDirectory_Delete();
  // Killed and then reaped, so that the child does not outlive the test.
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
}

// The user's runtime folder holds the run's folder when there is one; the temporary folder
// otherwise, and when the runtime folder named is not there.
TEST_F(TempFolders, TheRunsFolderIsInTheRuntimeFolderWhenThereIsOne) {
  const std::string run = root_ + "run";
  mkdir(run.c_str(), 0700);
  const struct {
    const char* runtime;  // XDG_RUNTIME_DIR; null: unset
    // "missing" is never created, so stat fails in RunRoot and the temporary folder is used. The
    // names are joined to root_ below, which makes them absolute as RunRoot requires.
    std::string within;
  } cases[] = {{nullptr, root_}, {"run", run + "/"}, {"missing", root_}};
  for (const auto& c : cases) {
    if (c.runtime == nullptr) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", (root_ + c.runtime).c_str(), 1);
    TempDirectory_Create();
    ASSERT_NE(TempDirectory_Get(), nullptr);
    EXPECT_EQ(std::string(TempDirectory_Get()).rfind(c.within + "Brasswick.", 0), 0u)
        << (c.runtime ? c.runtime : "unset") << ": " << TempDirectory_Get();
    TempDirectory_Delete();
  }
  // TearDown sets this variable only when it had a value before, so the test clears its own
  // setting.
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace bw
