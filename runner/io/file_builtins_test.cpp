/*
 * Runs the file, folder, file name, process and ini built-ins the way a script would, and checks
 * the returned value, the error text and the bytes left on disk. The GameFolders fixture supplies
 * a bundle folder (game_), a writable save folder (save_) and a folder beyond both (outside_).
 * Most file cases put data in one area, go through the built-ins by id or name, then read the
 * folders directly to see which area changed. Ids live in tables that outlast a single call, so
 * the FileBuiltins fixture clears them before a case and closes what is left after it.
 */
#include "runner/io/file_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "runner/io/argument_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "tests/support/unprivileged_run.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Adds table handling to the folders: setup makes the folders before resetting the tables, and
// teardown goes the other way round.
class FileBuiltins : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    Io_FileTablesReset();
  }
  // Closing a written file stores it, so the closes come while the folders are still in place.
  void TearDown() override {
    File_CloseAllBinaryFiles();
    // Text ids run from 1 to 31. Closing one that is not open just answers 0, so the loop need not
    // know which ids a case left behind.
    for (int id = 1; id < 32; ++id) Call(file_text_close, {Num(id)});
    GameFolders::TearDown();
  }
};

// Opening the same name again takes a new id, so 31 opens of b.bin use up ids 1 to 31. The next
// open gives both -1 and an error text, and text files meet the same limit.
TEST_F(FileBuiltins, ThirtySecondOpenIsRefused) {
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(Call(file_bin_open, {Str("b.bin"), Num(1)}).real(), i);
  auto r = Call(file_bin_open, {Str("b.bin"), Num(1)});
  EXPECT_EQ(r.real(), -1);
  EXPECT_EQ(r.error, "Cannot open another file (maximum exceeded).");
  for (int i = 1; i <= 31; ++i) Call(file_text_open_from_string, {Str("t")});
  r = Call(file_text_open_write, {Str("t.txt")});
  EXPECT_EQ(r.real(), -1);
  EXPECT_EQ(r.error, "Cannot open another file (maximum exceeded).");
}

TEST_F(FileBuiltins, TextWritesUseCrLfAndReadsSplitLines) {
  double id = Call(file_text_open_write, {Str("sub/t.txt")}).real();
  ASSERT_EQ(id, 1);
  Call(file_text_write_string, {Num(id), Str("x\ny")});
  Call(file_text_writeln, {Num(id)});
  Call(file_text_write_real, {Num(id), Num(0.5)});
  Call(file_text_write_real, {Num(id), Num(1234567)});
  EXPECT_EQ(Call(file_text_close, {Num(id)}).real(), 1);
  // The lone \n inside the string was stored as \r\n, as was the line end from writeln. A real is
  // written with six significant digits and a trailing space, which turns 1234567 into
  // 1.23457e+06.
  EXPECT_EQ(Read(save_ + "sub/t.txt"), "x\r\ny\r\n0.5 1.23457e+06 ");

  id = Call(file_text_open_read, {Str("sub/t.txt")}).real();
  EXPECT_EQ(Call(file_text_readln, {Num(id)}).text(), "x\r\n");
  // Reading a string stops before the line end and leaves it unread. That is why eoln answers 1
  // next and the following readln returns just the \r\n.
  EXPECT_EQ(Call(file_text_read_string, {Num(id)}).text(), "y");
  EXPECT_EQ(Call(file_text_eoln, {Num(id)}).real(), 1);
  EXPECT_EQ(Call(file_text_readln, {Num(id)}).text(), "\r\n");
  EXPECT_EQ(Call(file_text_read_real, {Num(id)}).real(), 0.5);
  // The digits lost in writing stay lost: 1.23457e+06 reads back as 1234570. Reading stops right
  // after the number, which leaves the space for the checks below.
  EXPECT_EQ(Call(file_text_read_real, {Num(id)}).real(), 1234570);
  EXPECT_EQ(Call(file_text_eof, {Num(id)}).real(), 0);  // the trailing space
  EXPECT_EQ(Call(file_text_readln, {Num(id)}).text(), " ");
  EXPECT_EQ(Call(file_text_eof, {Num(id)}).real(), 1);
  EXPECT_EQ(Call(file_text_readln, {Num(id)}).text(), "");
  // Close answers 1 when it stored a file, as after the writes above, and 0 here because a file
  // opened for reading has nothing to store.
  EXPECT_EQ(Call(file_text_close, {Num(id)}).real(), 0);
  EXPECT_EQ(Call(file_text_readln, {Num(id)}).error, "File is not opened for reading.");
}

TEST_F(FileBuiltins, TextOpenFailuresAndCloseRules) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call(file_text_open_read, {Str("nowhere.txt")}).real(), -1);
  // A number is not accepted as the text to read from. Both failed opens answer -1 and report on
  // the console instead of raising a script error.
  EXPECT_EQ(Call(file_text_open_from_string, {Num(4)}).real(), -1);
  std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("ERROR!!! :: Failed to open file: nowhere.txt\n"), std::string::npos);
  EXPECT_NE(console.find("ERROR!!! :: wrong type for filename\n"), std::string::npos);
  EXPECT_EQ(Call(file_text_open_from_string, {Str("a")}).real(), 1);  // no id was taken
  // Id 5 is within the range but not open, so the close answers 0 without an error. Ids 0 and 32
  // lie just outside 1 to 31 and do raise one.
  auto r = Call(file_text_close, {Num(5)});
  EXPECT_EQ(r.real(), 0);
  EXPECT_EQ(r.error, "");
  for (double bad : {0.0, 32.0})
    EXPECT_EQ(Call(file_text_close, {Num(bad)}).error,
              "Trying to close text file that has not been opened.");
  // Id 1 was opened from a string, which allows reading but no writing.
  EXPECT_EQ(Call(file_text_write_string, {Num(1), Str("x")}).error,
            "File not opened for writing.");
}

// The bundle's five bytes are carried over and the new text follows them, all stored in the save
// folder. The bundle file itself must keep its old content.
TEST_F(FileBuiltins, AppendingToABundleFileWritesASaveCopy) {
  Write(game_ + "log.txt", "old\r\n");
  double id = Call(file_text_open_append, {Str("log.txt")}).real();
  Call(file_text_write_string, {Num(id), Str("new")});
  Call(file_text_close, {Num(id)});
  EXPECT_EQ(Read(save_ + "log.txt"), "old\r\nnew");
  EXPECT_EQ(Read(game_ + "log.txt"), "old\r\n");
}

// Covers the three modes in turn: 1 writes, 0 reads and 2 does both.
TEST_F(FileBuiltins, BinaryModesBytesAndErrors) {
  double id = Call(file_bin_open, {Str("b.bin"), Num(1)}).real();
  Call(file_bin_write_byte, {Num(id), Num(300)});
  Call(file_bin_write_byte, {Num(id), Num(7)});
  EXPECT_EQ(Call(file_bin_size, {Num(id)}).real(), 2);
  // Mode 1 refuses reads even though two bytes have been written by now.
  EXPECT_EQ(Call(file_bin_read_byte, {Num(id)}).error, "Error reading byte.");
  EXPECT_EQ(Call(file_bin_close, {Num(id)}).real(), 1);
  // A written value keeps its low eight bits: 300 - 256 = 44, which is 0x2C.
  EXPECT_EQ(Read(save_ + "b.bin"), std::string("\x2C\x07", 2));

  id = Call(file_bin_open, {Str("b.bin"), Num(0)}).real();
  // A negative offset is held at the start of the file, so the read gives the first byte, 44, and
  // moves the position to 1.
  Call(file_bin_seek, {Num(id), Num(-4)});
  EXPECT_EQ(Call(file_bin_read_byte, {Num(id)}).real(), 44);
  EXPECT_EQ(Call(file_bin_position, {Num(id)}).real(), 1);
  Call(file_bin_write_byte, {Num(id), Num(1)});  // ignored in mode 0
  // The answer is 0 because the ignored write left nothing to store.
  EXPECT_EQ(Call(file_bin_close, {Num(id)}).real(), 0);

  id = Call(file_bin_open, {Str("b.bin"), Num(2)}).real();
  Call(file_bin_seek, {Num(id), Num(2)});
  Call(file_bin_write_byte, {Num(id), Num(9)});
  // Rewriting empties the file and returns to its start. The two old bytes and the 9 appended at
  // offset 2 all go, and the 5 written next is the whole file.
  Call(file_bin_rewrite, {Num(id)});
  Call(file_bin_write_byte, {Num(id), Num(5)});
  EXPECT_EQ(Call(file_bin_close, {Num(id)}).real(), 1);
  EXPECT_EQ(Read(save_ + "b.bin"), "\x05");
  EXPECT_EQ(Call(file_bin_close, {Num(id)}).error, "Trying to close unopened file.");
  // Id 3 was not opened in this case. Size, rewrite and close have their own error texts for an
  // unopened id.
  EXPECT_EQ(Call(file_bin_size, {Num(3)}).error, "File is not opened.");
  EXPECT_EQ(Call(file_bin_rewrite, {Num(3)}).error, "Trying to rewrite unopened file.");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call(file_bin_open, {Str("missing.bin"), Num(0)}).real(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error opening binary file missing.bin"),
            std::string::npos);
}

TEST_F(FileBuiltins, ExistsDeleteCopyAndRenameStayInTheSaveArea) {
  Write(game_ + "b.txt", "bundle");
  EXPECT_EQ(Call(file_exists, {Str("b.txt")}).real(), 1);
  // The bundle file is visible to file_exists, yet deleting it answers 0 and leaves it in place,
  // since deletion acts on the save folder.
  EXPECT_EQ(Call(file_delete, {Str("b.txt")}).real(), 0);
  EXPECT_EQ(Read(game_ + "b.txt"), "bundle");
  // Copying reads from the bundle, writes to the save folder and makes the missing folder "copies"
  // on the way. It answers 0 for success and -1 for failure, unlike rename and delete, which
  // answer 1 for success.
  EXPECT_EQ(Call(file_copy, {Str("b.txt"), Str("copies/c.txt")}).real(), 0);
  EXPECT_EQ(Read(save_ + "copies/c.txt"), "bundle");
  EXPECT_EQ(Call(file_rename, {Str("copies/c.txt"), Str("d.txt")}).real(), 1);
  EXPECT_EQ(Call(file_exists, {Str("d.txt")}).real(), 1);
  EXPECT_EQ(Call(file_delete, {Str("d.txt")}).real(), 1);
  EXPECT_EQ(Call(file_exists, {Str("d.txt")}).real(), 0);
  EXPECT_EQ(Call(file_exists, {Str("copies")}).real(), 0);  // folders are not files
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call(file_copy, {Str("none.txt"), Str("x.txt")}).real(), -1);
  // The source exists, so the -1 comes from the target, which climbs out of the save folder. The
  // check on outside_ confirms that nothing was written there.
  EXPECT_EQ(Call(file_copy, {Str("b.txt"), Str("../../outside/x.txt")}).real(), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(outside_ + "x.txt"), "<missing>");
}

// A save file its owner may not read (mode 000) exists all the same: renaming moves it, where
// reading and copying fail. Root reads every file, so the case runs as an unprivileged user.
TEST_F(FileBuiltins, AnUnreadableFileCanBeRenamedButNotReadOrCopied) {
  Write(save_ + "locked", "kept bytes");
  ASSERT_EQ(chmod((save_ + "locked").c_str(), 0), 0);
  test::OpenUpTo(root_);
  // The lambda adds up its failed checks and returns the sum, so a status of 0 means that all
  // three held.
  const int status = test::RunUnprivileged([] {
    testing::internal::CaptureStderr();
    int failures = 0;
    // The script-level file_exists answers 0 for this file, because it cannot be read, although a
    // rename still finds it.
    failures += Call(file_exists, {Str("locked")}).real() != 0;
    failures += Call(file_copy, {Str("locked"), Str("copy")}).real() != -1;
    failures += Call(file_rename, {Str("locked"), Str("moved")}).real() != 1;
    testing::internal::GetCapturedStderr();
    return failures;
  });
  // Tested first, so that a machine with no unprivileged user is reported as such and not as a
  // count of failed checks.
  ASSERT_NE(status, test::kNoUnprivilegedUser);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read(save_ + "moved"), "kept bytes");
  // The failed copy must not leave an empty or partial target behind.
  EXPECT_EQ(Read(save_ + "copy"), "<missing>");
  // A folder is not a file: it is not moved.
  mkdir((save_ + "folder").c_str(), 0777);
  EXPECT_EQ(Call(file_rename, {Str("folder"), Str("elsewhere")}).real(), 0);
}

TEST_F(FileBuiltins, FoldersAndSearches) {
  Write(game_ + "a.txt", "");
  Write(game_ + "both.txt", "");
  Write(save_ + "both.txt", "");
  Write(save_ + "c.TXT", "");
  Write(save_ + "skip.dat", "");
  // One call makes both levels. The outer folder's name ends in .txt on purpose, so that it
  // matches the search pattern used below.
  EXPECT_EQ(Call(directory_create, {Str("dir.txt/inner")}).real(), 1);
  EXPECT_EQ(Call(directory_exists, {Str("dir.txt/inner")}).real(), 1);

  std::vector<std::string> found;
  for (std::string n = Call(file_find_first, {Str("*.txt"), Num(0)}).text(); !n.empty();
       n = Call(file_find_next, {}).text())
    found.push_back(n);
  // Matches from the save folder come first, then those of the bundle. both.txt is in the two
  // areas but listed once, c.TXT shows that case is ignored, and dir.txt is left out because the
  // attributes are 0.
  EXPECT_EQ(found, (std::vector<std::string>{"both.txt", "c.TXT", "a.txt"}));
  // Going on past the end keeps giving an empty name, which is what ends the loop above.
  EXPECT_EQ(Call(file_find_next, {}).text(), "");
  EXPECT_EQ(Call(file_find_next, {}).text(), "");
  Call(file_find_close, {});
  // Attribute 16 lets folders in beside the files, so dir.txt now appears after the save folder's
  // files.
  EXPECT_EQ(Call(file_find_first, {Str("*.txt"), Num(16)}).text(), "both.txt");
  EXPECT_EQ(Call(file_find_next, {}).text(), "c.TXT");
  EXPECT_EQ(Call(file_find_next, {}).text(), "dir.txt");
  // The second argument is a mask on the file's bits: 255 lets the folder bit 16 through, and 32
  // asks for the archive bit alone.
  EXPECT_EQ(Call(file_attributes, {Str("dir.txt"), Num(255)}).real(), 16);
  EXPECT_EQ(Call(file_attributes, {Str("a.txt"), Num(32)}).real(), 32);
  EXPECT_EQ(Call(file_attributes, {Str("zzz"), Num(255)}).real(), 0);

  // The folder still holds "inner", so removal has to work on a folder that is not empty.
  Call(directory_destroy, {Str("dir.txt")});
  EXPECT_EQ(Call(directory_exists, {Str("dir.txt")}).real(), 0);
  Write(outside_ + "keep.txt", "k");
  testing::internal::CaptureStderr();
  Call(directory_destroy, {Str("../../outside")});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(outside_ + "keep.txt"), "k");
}

// A folder of the save area may hold symbolic links (planted by another program or unpacked by
// hand); removing the folder removes the links themselves and never what they point at.
TEST_F(FileBuiltins, DirectoryDestroyNeverFollowsLinks) {
  Write(outside_ + "keep.txt", "k");
  Write(outside_ + "deep/keep.txt", "d");
  Write(outside_ + "locked.txt", "l");
  chmod((outside_ + "locked.txt").c_str(), 0444);
  Write(save_ + "tree/a.txt", "a");
  Write(save_ + "tree/sub/b.txt", "b");
  Write(save_ + "tree/ro.txt", "r");
  // A read-only file of the tree itself must not stop the removal.
  chmod((save_ + "tree/ro.txt").c_str(), 0444);
  // The four links cover different risks: a folder, a folder linked from one level down, a
  // read-only file, and a target that does not exist.
  ASSERT_EQ(symlink(outside_.c_str(), (save_ + "tree/to_outside").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "deep").c_str(), (save_ + "tree/sub/to_deep").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "locked.txt").c_str(), (save_ + "tree/to_locked").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "gone").c_str(), (save_ + "tree/dangling").c_str()), 0);

  Call(directory_destroy, {Str("tree")});
  struct stat st;
  // lstat looks at the entry itself. The tree can be gone only if the dangling link went too, and
  // that link would look absent to a check that follows links.
  EXPECT_NE(lstat((save_ + "tree").c_str(), &st), 0);
  EXPECT_EQ(Read(outside_ + "keep.txt"), "k");
  EXPECT_EQ(Read(outside_ + "deep/keep.txt"), "d");
  // chmod follows links, so clearing the read-only bit through to_locked would have changed the
  // outside file's mode from 0444.
  ASSERT_EQ(stat((outside_ + "locked.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // the read-only clearing stays on our own files

  // A link named as the folder itself is removed as a link; its target stays whole.
  Write(save_ + "real/r.txt", "r");
  ASSERT_EQ(symlink((save_ + "real").c_str(), (save_ + "alias").c_str()), 0);
  Call(directory_destroy, {Str("alias")});
  // lstat again, as stat on a surviving link would describe the folder "real" and not the link.
  EXPECT_NE(lstat((save_ + "alias").c_str(), &st), 0);
  EXPECT_EQ(Read(save_ + "real/r.txt"), "r");
}

// Both slashes count as separators. The extension starts at the last dot of the whole path, even
// one in a folder name, so "dir.v2/file" gives ".v2/file". filename_path keeps the final
// separator, filename_dir drops it, and a bare name found in neither area gives an empty folder.
TEST(FilenameBuiltins, SplittingAndExtensions) {
  struct Case {
    BuiltinRoutine fn;
    const char* path;
    const char* expect;
  } cases[] = {
      {filename_name, "a\\b/c.txt", "c.txt"},   {filename_name, "plain", "plain"},
      {filename_ext, "dir.v2/file", ".v2/file"}, {filename_ext, "a.tar.gz", ".gz"},
      {filename_ext, "none", ""},                {filename_drive, "C:\\x", "C:"},
      {filename_drive, "/x", ""},                {filename_path, "a\\b\\c.txt", "a\\b\\"},
      {filename_dir, "a/b/c.txt", "a/b"},        {filename_dir, "/c.txt", ""},
      {filename_dir, "zz_missing", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.fn, {Str(c.path)}).text(), c.expect) << c.path;
  // A dot is put in when the new extension lacks one, but an empty extension adds nothing to
  // "save".
  const char* ext[][3] = {{"save.dat", ".bak", "save.bak"}, {"save", "bak", "save.bak"},
                          {"save", ".bak", "save.bak"},     {"save", "", "save"}};
  for (auto& e : ext) EXPECT_EQ(Call(filename_change_ext, {Str(e[0]), Str(e[1])}).text(), e[2]);
  // An undefined argument and a missing one end in the same kind of error.
  EXPECT_EQ(Call(filename_path, {testing_io::Undef()}).error, "null string passed to filename_path");
  EXPECT_EQ(Call(filename_dir, {}).error, "null string passed to filename_dir");
}

using FilenameResolved = testing_io::GameFolders;

// A name without a folder is looked up, and the answer is the full folder of the area that holds
// it. save_ ends with a separator, which filename_dir leaves off and filename_path keeps.
TEST_F(FilenameResolved, BareNamesTakeTheirAreasFolder) {
  Write(save_ + "s.txt", "");
  EXPECT_EQ(Call(filename_dir, {Str("s.txt")}).text(), save_.substr(0, save_.size() - 1));
  EXPECT_EQ(Call(filename_path, {Str("s.txt")}).text(), save_);
  EXPECT_EQ(Call(filename_path, {Str("nope.txt")}).text(), "");
}

TEST(ProcessBuiltins, ParametersAndEnvironment) {
  // The argument table is shared by the whole process, so it is emptied before the three tokens go
  // in.
  Io_ArgumentTableClear();
  for (const char* token : {"brasswick", "-game", "x.win"}) Io_ArgumentTableAdd(token);
  // The program name counts as parameter 0, so the valid indexes are 0 to 2, and both -1 and 3
  // give an empty text.
  EXPECT_EQ(Call(parameter_count, {}).real(), 3);
  EXPECT_EQ(Call(parameter_string, {Num(1)}).text(), "-game");
  EXPECT_EQ(Call(parameter_string, {Num(-1)}).text(), "");
  EXPECT_EQ(Call(parameter_string, {Num(3)}).text(), "");
  EXPECT_EQ(Call(environment_get_variable, {Str("BW_SURELY_NOT_SET")}).text(), "");
}

using IniBuiltins = testing_io::GameFolders;

TEST_F(IniBuiltins, ReadsWritesAndErrorsWithoutAFile) {
  EXPECT_EQ(Call(ini_close, {}).text(), "");
  EXPECT_EQ(Call(ini_read_string, {Str("a"), Str("b"), Str("c")}).error,
            "Trying to read from undefined INI file");
  EXPECT_EQ(Call(ini_write_real, {Str("a"), Str("b"), Num(1)}).error,
            "Trying to write to undefined INI file");
  EXPECT_EQ(Call(ini_key_delete, {Str("a"), Str("b")}).error,
            "Trying to change undefined INI file");
  // Without an open ini file the caller still gets the default, 7, along with the error.
  auto r = Call(ini_read_real, {Str("a"), Str("b"), Num(7)});
  EXPECT_EQ(r.real(), 7);
  EXPECT_EQ(r.error, "Trying to read from undefined INI file");

  Write(game_ + "o.ini", "[S]\nn=12abc\nw=abc\n");
  Call(ini_open, {Str("o.ini")});
  Call(ini_open, {Str("")});  // keeps the open file
  // A value's leading number is used, so 12abc reads as 12. The default stands in for a missing
  // key only: w exists but has no number, which gives 0 and not 5.
  EXPECT_EQ(Call(ini_read_real, {Str("S"), Str("n"), Num(0)}).real(), 12);
  EXPECT_EQ(Call(ini_read_real, {Str("S"), Str("w"), Num(5)}).real(), 0);
  // A numeric default comes back as text, with two decimals for 1.5 and none for the whole number
  // 3.
  EXPECT_EQ(Call(ini_read_string, {Str("S"), Str("x"), Num(1.5)}).text(), "1.50");
  EXPECT_EQ(Call(ini_read_string, {Str("S"), Str("x"), Num(3)}).text(), "3");
  Call(ini_write_real, {Str("S"), Str("v"), Num(1)});
  EXPECT_EQ(Call(ini_key_exists, {Str("S"), Str("v")}).real(), 1);
  // Section names are matched by case: "s" is not "S".
  EXPECT_EQ(Call(ini_section_exists, {Str("s")}).real(), 0);
  Call(ini_section_delete, {Str("none")});
  // Close returns the full ini text and stores the same bytes in the save folder, although the
  // file was opened from the bundle. Values come out quoted, lines end in \r\n, and a written real
  // has six decimals.
  EXPECT_EQ(Call(ini_close, {}).text(), "[S]\r\nn=\"12abc\"\r\nw=\"abc\"\r\nv=\"1.000000\"\r\n");
  EXPECT_EQ(Read(save_ + "o.ini"), "[S]\r\nn=\"12abc\"\r\nw=\"abc\"\r\nv=\"1.000000\"\r\n");

  Call(ini_open, {Str("o.ini")});
  Call(ini_write_string, {Str("S"), Str("n"), Str("changed")});
  Call(ini_open, {Str("o.ini")});  // stores, then reads back what was stored
  // The bundle's o.ini still says 12abc, so reading "changed" shows that the save copy is
  // preferred.
  EXPECT_EQ(Call(ini_read_string, {Str("S"), Str("n"), Str("")}).text(), "changed");

  // An ini opened from a string has no file behind it, so the text that close returns is how a
  // script gets its changes.
  Call(ini_open_from_string, {Str("[A]\nk=v")});
  Call(ini_write_string, {Str("A"), Str("k"), Str("w")});
  EXPECT_EQ(Call(ini_close, {}).text(), "[A]\r\nk=\"w\"\r\n");
}

}  // namespace
}  // namespace bw
