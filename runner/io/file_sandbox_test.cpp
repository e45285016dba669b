/*
 * Exercises how file names become host paths: first the text folding and list matching on their
 * own, then resolving, reading, writing and deleting through the sandbox. The fixture cases share
 * one folder tree, with the program folder in game_, the save area in save_ and a forbidden
 * neighbour in outside_. A refusal shows as an empty path, a null read or a false write, and the
 * write cases also look at the disk to see that nothing landed outside. The last case goes through
 * the job manager and receives its results on a worker thread.
 */
#include "runner/io/file_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/host_file.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw {
namespace {

// Tests of this program that use plain host paths (the buffer tests) run with the sandbox off;
// the sandbox fixtures switch it on for their own cases and off again afterwards.
const bool kFileSandboxTestDefaultOff = (Io_FileSandboxSetEnabled(false), true);

using testing_io::GameFolders;

// Relative names are joined to the base folder before folding. Surplus ".." steps stop at the
// root, so four steps up from /base/dir/ still give /etc, and a trailing separator survives, as in
// sub/.
TEST(Io_AbsolutePathForm, FoldsStepsAndAcceptsBothSeparators) {
  struct Case {
    const char* name;
    const char* expect;
  } cases[] = {
      {"a.txt", "/base/dir/a.txt"},
      {"data\\a.txt", "/base/dir/data/a.txt"},
      {"./x/../y", "/base/dir/y"},
      {"..\\..\\..\\..\\etc", "/etc"},
      {"/abs//p/./q/", "/abs/p/q/"},
      {"\\abs\\p", "/abs/p"},
      {"sub/", "/base/dir/sub/"},
      {"", "/base/dir/"},
  };
  for (const Case& c : cases) EXPECT_EQ(Io_AbsolutePathForm(c.name, "/base/dir/"), c.expect) << c.name;
}

// The last argument of PathList_Add picks the rule: 0 stores an exact name compared without case,
// 1 stores a folder prefix compared with case.
TEST(PathListMatches, ExactIgnoresCasePrefixDoesNot) {
  PathList list{nullptr};
  EXPECT_FALSE(PathList_Matches(list, "/x"));
  PathList_Add(list, "/Docs/A.TXT", 0);
  PathList_Add(list, "/Temp/Game/", 1);
  EXPECT_TRUE(PathList_Matches(list, "/docs/a.txt"));
  // One extra character defeats the exact entry, so it is not treated as a prefix.
  EXPECT_FALSE(PathList_Matches(list, "/docs/a.txt2"));
  EXPECT_TRUE(PathList_Matches(list, "/Temp/Game/x"));
  EXPECT_FALSE(PathList_Matches(list, "/temp/game/x"));
  EXPECT_TRUE(PathList_MatchesPrefix(list, "/Temp/Game/x"));
  // Only prefix entries count here, so even the exact entry's own text fails.
  EXPECT_FALSE(PathList_MatchesPrefix(list, "/Docs/A.TXT"));
}

using FileSandbox = GameFolders;

// The game's name comes from the game data file and names one folder under the per-user folder:
// whatever it holds, the save area stays one level below that folder.
TEST_F(FileSandbox, GameNameNamesOneFolderBelowThePerUserFolder) {
  // Separators become underscores, but dots are replaced only in a name made of dots alone:
  // "../../../x" gives ".._.._.._x", while ".hidden" is kept.
  struct Case {
    const char* name;
    const char* folder;
  } cases[] = {
      {"../../../x", ".._.._.._x"}, {"..", "__"},           {".", "_"},
      {"a/b", "a_b"},               {"a\\b", "a_b"},        {"/abs", "_abs"},
      {"...", "___"},               {"My Game", "My Game"}, {".hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    Io_FileSandboxSetGame(c.name, game_ + "data.win", false);
    EXPECT_EQ(Io_FileSandboxSaveFolder(), root_ + "user/" + c.folder + "/") << c.name;
    // A plain name has to follow the folder just set, not the one from the previous row.
    const std::string written = Io_ResolveSavePath("scores.txt");
    EXPECT_EQ(written, root_ + "user/" + c.folder + "/scores.txt") << c.name;
  }
}

TEST_F(FileSandbox, NamesInTheGameFolderLandInTheSaveArea) {
  EXPECT_EQ(save_, root_ + "user/Game/");
  EXPECT_EQ(Io_ResolveSavePath("scores.txt"), save_ + "scores.txt");
  EXPECT_EQ(Io_ResolveSavePath("data\\a.txt"), save_ + "data/a.txt");
  // A full path into the program folder is carried over to the same relative place in the save
  // area.
  EXPECT_EQ(Io_ResolveSavePath(game_ + "data/b.txt"), save_ + "data/b.txt");
  // A path already in the save area comes back unchanged, so resolving twice gives the same
  // result.
  EXPECT_EQ(Io_ResolveSavePath(save_ + "c.txt"), save_ + "c.txt");
  EXPECT_EQ(Io_ResolveSavePath(""), "");
  EXPECT_EQ(Io_ResolveBundlePath("data\\a.txt"), game_ + "data/a.txt");
}

TEST_F(FileSandbox, EscapesAreRefusedWhileTheSandboxIsOn) {
  Write(outside_ + "secret.txt", "s");
  // The names cover both separators, climbs of different depth and plain absolute paths. substr(1)
  // drops the leading slash of outside_ so that it can follow the ".." steps.
  const std::vector<std::string> escapes = {
      "../outside/secret.txt", "..\\outside\\secret.txt", "../../outside/secret.txt",
      "../../../../../../" + outside_.substr(1) + "secret.txt", outside_ + "secret.txt",
      "/etc/passwd"};
  for (const std::string& name : escapes) {
    // Only one stderr capture can be open at a time, so each pass closes its own before the next
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Io_ResolveSavePath(name), "") << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error! not allowing file operation"),
              std::string::npos);
    EXPECT_EQ(Io_ResolveBundlePath(name), "") << name;
  }
  EXPECT_FALSE(LoadSave_WriteSaveFile("../../outside/new.txt", "x", 1));
  // A false result alone would not show that nothing was written, so the file's absence is checked
  // too.
  EXPECT_EQ(Read(outside_ + "new.txt"), "<missing>");
  EXPECT_EQ(LoadSave_ReadBundleFile("../outside/secret.txt", nullptr), nullptr);

  // With the sandbox off the same absolute name resolves to itself in both areas.
  Io_FileSandboxSetEnabled(false);
  EXPECT_EQ(Io_ResolveSavePath(outside_ + "secret.txt"), outside_ + "secret.txt");
  EXPECT_EQ(Io_ResolveBundlePath(outside_ + "secret.txt"), outside_ + "secret.txt");
}

TEST_F(FileSandbox, SymbolicLinksLeavingAnAreaAreRefused) {
  Write(outside_ + "secret.txt", "s");
  Write(save_ + "keep.txt", "k");
  // The text of link/new.txt stays inside the save area; only following the link on disk reveals
  // where it leads.
  ASSERT_EQ(symlink(outside_.c_str(), (save_ + "link").c_str()), 0);
  ASSERT_EQ(symlink(outside_.c_str(), (game_ + "blink").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "secret.txt").c_str(), (game_ + "flink").c_str()), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadSave_WriteSaveFile("link/new.txt", "x", 1));
  EXPECT_EQ(LoadSave_ReadSaveFile("link/secret.txt", nullptr), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(outside_ + "new.txt"), "<missing>");
  EXPECT_EQ(Io_ResolveBundlePath("blink/secret.txt"), "");
  // flink points at a file, not a folder, so the last component has to be followed as well as its
  // parents.
  EXPECT_EQ(Io_ResolveBundlePath("flink"), "");
  // A link that stays inside its area is fine.
  ASSERT_EQ(symlink((save_ + "keep.txt").c_str(), (save_ + "inner").c_str()), 0);
  int32_t size = 0;
  uint8_t* data = LoadSave_ReadSaveFile("inner", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 1);
  // The caller owns the returned data and releases it with std::free.
  std::free(data);
}

// An area's real place is the one it had when first reached: a link put in the save folder's
// place afterwards leads nowhere outside it.
TEST_F(FileSandbox, AnAreaSwappedForALinkLaterLetsNothingOut) {
  Write(save_ + "keep.txt", "k");
  Write(outside_ + "secret.txt", "s");
  int32_t size = 0;
  // This read makes the save area known while it is still a real folder; the swap below has to
  // come after it.
  uint8_t* data = LoadSave_ReadSaveFile("keep.txt", &size);
  ASSERT_NE(data, nullptr);
  std::free(data);
  // The trailing separator is dropped because rename and symlink must act on the folder's own
  // name.
  const std::string area = save_.substr(0, save_.size() - 1);
  ASSERT_EQ(rename(area.c_str(), (root_ + "moved").c_str()), 0);
  ASSERT_EQ(symlink(outside_.c_str(), area.c_str()), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSave_ReadSaveFile("secret.txt", nullptr), nullptr);
  EXPECT_FALSE(LoadSave_WriteSaveFile("new.txt", "x", 1));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(outside_ + "new.txt"), "<missing>");
}

TEST_F(FileSandbox, AllowedWritePathsOpenNamesOutsideTheAreas) {
  PathList_Add(AllowedWritePaths, (outside_ + "Picked.txt").c_str(), 0);
  // The entry matches without regard to case, yet the path keeps the caller's spelling.
  EXPECT_EQ(Io_ResolveSavePath(outside_ + "picked.TXT"), outside_ + "picked.TXT");
  // A listed name inside the working folder is still redirected, with a warning.
  PathList_Add(AllowedWritePaths, (game_ + "here.txt").c_str(), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Io_ResolveSavePath(game_ + "here.txt"), save_ + "here.txt");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Warning! Save location - redirected to: '" + save_ + "here.txt'"),
            std::string::npos);
}

TEST_F(FileSandbox, WholeFileWritesReplaceAtomicallyAndCreateFolders) {
  ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/f.bin", "abc", 3));
  EXPECT_EQ(Read(save_ + "deep/er/f.bin"), "abc");
  // The second text is shorter on purpose: writing over the old bytes without truncating would
  // read back as "xyc".
  ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/f.bin", "xy", 2));
  EXPECT_EQ(Read(save_ + "deep/er/f.bin"), "xy");
  std::vector<host::DirEntry> entries;
  ASSERT_TRUE(host::ListDirectory(save_ + "deep/er", entries));
  ASSERT_EQ(entries.size(), 1u);  // no temporary left behind
  EXPECT_TRUE(LoadSave_SaveFileExists("deep/er/f.bin"));
  EXPECT_FALSE(LoadSave_BundleFileExists("deep/er/f.bin"));
  EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/er/f.bin"));
  EXPECT_FALSE(LoadSave_SaveFileExists("deep/er/f.bin"));
}

TEST_F(FileSandbox, ResolvedPathsThatDoNotFitAreRefused) {
  char small[8];
  // The number does not tell a refusal from a fit, since both give 0 in this case; the empty
  // buffer marks the refusal. A null name gives -1.
  EXPECT_EQ(LoadSave_ResolveSavePath(small, sizeof small, "a-long-name.txt"), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(LoadSave_ResolveSavePath(small, sizeof small, nullptr), -1);
  char big[1024];
  EXPECT_EQ(LoadSave_ResolveBundlePath(big, sizeof big, "x"), 0);
  EXPECT_EQ(std::string(big), game_ + "x");
}

}  // namespace
}  // namespace bw

#include <atomic>
#include <thread>

#include "runner/io/job_manager.h"
#include "runner/io/platform_support.h"

namespace bw {
namespace {

// Filled by the callback on a worker and read by the test. Only calls is atomic, so it is the
// signal that the plain members are complete.
struct BundleReadResult {
  std::atomic<int> calls{0};
  std::string data;
  // Starts at -1, which differs from the 0 that a failed read reports.
  int32_t size = -1;
};

void OnBundleRead(uint8_t* data, int32_t size, void* context) {
  auto* r = static_cast<BundleReadResult*>(context);
  r->data = data ? std::string(reinterpret_cast<char*>(data), static_cast<size_t>(size)) : "<null>";
  r->size = size;
  // The callback owns the data, and std::free accepts the null of a failed read.
  std::free(data);
  // Raised last: the test reads data and size once it sees a nonzero count, so an earlier
  // increment could expose half-written members.
  r->calls.fetch_add(1);
}

TEST_F(FileSandbox, AsynchronousBundleReadsCallBackFromAWorker) {
  Platform_InitClock();
  // The job manager is shared by the process, so it is created only if none exists yet.
  if (!g_pJobManager) {
    g_pJobManager = new JobManager;
    g_pJobManager->Init(4);
  }
  Write(game_ + "level.json", "{}");
  BundleReadResult found, missing;
  // A null name or callback is refused at the call itself, without a callback, so found is still
  // unused when the real request starts.
  EXPECT_FALSE(LoadSave_ReadBundleFileAsync(nullptr, OnBundleRead, &found));
  EXPECT_FALSE(LoadSave_ReadBundleFileAsync("level.json", nullptr, &found));
  ASSERT_TRUE(LoadSave_ReadBundleFileAsync("level.json", OnBundleRead, &found));
  // An escaping name is accepted as a request; its refusal arrives through the callback as null
  // with size 0.
  ASSERT_TRUE(LoadSave_ReadBundleFileAsync("../outside/x", OnBundleRead, &missing));
  // The bounded wait turns a lost callback into failed checks instead of an endless run.
  for (int i = 0; i < 5000 && (found.calls == 0 || missing.calls == 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(found.data, "{}");
  EXPECT_EQ(found.size, 2);
  EXPECT_EQ(missing.data, "<null>");
  EXPECT_EQ(missing.size, 0);
}

}  // namespace
}  // namespace bw
