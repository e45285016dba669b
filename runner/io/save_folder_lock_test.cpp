// The save folder's lock between processes: the first to take it owns it until it lets go or
// ends, another finds it held, and taking it writes nothing in the folder.

#include "runner/io/save_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
  FileSandbox_SetGame("LockGame", "/nowhere/data.win", false);
  const fs::path folder = FileSandbox_SaveFolder();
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

TEST(SaveFolderLock, WithoutASaveFolderNothingIsHeld) {
  test::TemporarySaveHome home;
  FileSandbox_SetGame("", "/nowhere/data.win", false);
  EXPECT_EQ(Io_SaveFolderTake(), SaveFolderHold::kNone);
  EXPECT_EQ(Io_SaveFolderHold(), SaveFolderHold::kNone);
}

}  // namespace bw::save_folder_lock_test
