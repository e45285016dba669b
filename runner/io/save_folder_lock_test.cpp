// The save folder's lock between processes: the first to take it owns it until it lets go or
// ends, another finds it held, and taking it writes nothing in the folder.

#include "runner/io/save_folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "runner/io/file_sandbox.h"
#include "tests/support/temporary_save_home.h"

namespace bw::save_folder_lock_test {

namespace fs = std::filesystem;

// What a second process finds when it takes the lock: 0 owned, 1 held elsewhere, 2 anything else.
int InAnotherProcess() {
  const pid_t child = fork();
  if (child == 0) {
    const SaveFolderHold hold = Io_SaveFolderTake();
    _exit(hold == SaveFolderHold::kOwned ? 0 : hold == SaveFolderHold::kElsewhere ? 1 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveFolderLock, OneProcessAtATimeOwnsTheFolderAndTakingItWritesNothing) {
  test::TemporarySaveHome home;
  Io_FileSandboxSetGame("LockGame", "/nowhere/data.win", false);
  const fs::path folder = Io_FileSandboxSaveFolder();
  ASSERT_FALSE(fs::exists(folder));

  EXPECT_EQ(Io_SaveFolderTake(), SaveFolderHold::kOwned);
  EXPECT_TRUE(fs::is_directory(folder)) << "a missing folder is made";
  EXPECT_EQ(InAnotherProcess(), 1) << "another process finds it held";
  EXPECT_EQ(Io_SaveFolderTake(), SaveFolderHold::kOwned) << "taking it again keeps it";
  EXPECT_EQ(InAnotherProcess(), 1);
  EXPECT_TRUE(fs::is_empty(folder)) << "no file is written to take or test the lock";

  Io_SaveFolderRelease();
  EXPECT_EQ(Io_SaveFolderHold(), SaveFolderHold::kNone);
  EXPECT_EQ(InAnotherProcess(), 0) << "once let go, another process owns it";
  // The other process ended, and its lock with it.
  EXPECT_EQ(Io_SaveFolderTake(), SaveFolderHold::kOwned);
  Io_SaveFolderRelease();
}

// Another process that holds the folder at `path` until it is let go: its own open folder and lock.
class HolderProcess {
 public:
  explicit HolderProcess(const fs::path& path) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(done[1]);  // else the end of the parent's side is never seen
      const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
      const char held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
      (void)!write(ready[1], &held, 1);
      char go = 0;
      (void)!read(done[0], &go, 1);
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    release_ = done[1];
    char held = 0;
    held_ = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
  }
  ~HolderProcess() {
    if (pid_ <= 0) return;
    close(release_);
    waitpid(pid_, nullptr, 0);
  }
  bool Holds() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// The folder taken, then taken away from under the lock: the lock still holds the old folder,
// which the path no longer names, and the check before a write has to find the folder that is
// there now, else a second copy locks the new folder while this one writes in it.
TEST(SaveFolderLock, AFolderRemovedOrMadeAgainIsCheckedAgainBeforeTheGameWrites) {
  const struct {
    const char* name;
    bool madeAgain;      // a new folder stands at the path (else none: a save would make one)
    bool heldElsewhere;  // by another process, which took the new folder
    SaveFolderHold confirmed;
  } cases[] = {
      {"removed", false, false, SaveFolderHold::kOwned},
      {"made again", true, false, SaveFolderHold::kOwned},
      {"made again and taken by another copy", true, true, SaveFolderHold::kElsewhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TemporarySaveHome home;
    Io_FileSandboxSetGame("LockGame", "/nowhere/data.win", false);
    const fs::path folder = Io_FileSandboxSaveFolder();
    const fs::path moved = folder.parent_path().string() + ".old";  // where the old folder goes
    ASSERT_EQ(Io_SaveFolderTake(), SaveFolderHold::kOwned);
    fs::rename(folder, moved);
    if (c.madeAgain) fs::create_directories(folder);
    {
      std::unique_ptr<HolderProcess> other;
      if (c.heldElsewhere) {
        other = std::make_unique<HolderProcess>(folder);
        ASSERT_TRUE(other->Holds()) << "the old lock does not hold the new folder";
      }
      EXPECT_EQ(Io_SaveFolderConfirm(), c.confirmed);
      EXPECT_EQ(Io_SaveFolderHold(), c.confirmed);
      EXPECT_TRUE(fs::is_directory(folder));
    }
    // Owned, it is the folder at the path that is held; given up, it stays given up when the
    // other copy ends (that copy may have saved there meanwhile).
    EXPECT_EQ(InAnotherProcess(), c.confirmed == SaveFolderHold::kOwned ? 1 : 0);
    EXPECT_EQ(Io_SaveFolderConfirm(), c.confirmed);
    Io_SaveFolderRelease();
    fs::remove_all(moved);
  }
}

TEST(SaveFolderLock, WithoutASaveFolderNothingIsHeld) {
  test::TemporarySaveHome home;
  Io_FileSandboxSetGame("", "/nowhere/data.win", false);
  EXPECT_EQ(Io_SaveFolderTake(), SaveFolderHold::kNone);
  EXPECT_EQ(Io_SaveFolderHold(), SaveFolderHold::kNone);
}

}  // namespace bw::save_folder_lock_test
