#pragma once
// Test support: every test program's own temporary folder for the run. Two runs of one program
// at once (two worktrees testing on one machine, or the shards of one program in one run) would
// otherwise meet in any file a test writes under a fixed name in /tmp. The folder is made as the
// program starts, under the TMPDIR it was given (else /tmp), and is handed to the program and to
// whatever it starts as TMPDIR and TEST_TMPDIR, where std::filesystem::temp_directory_path() and
// testing::TempDir() look; it is removed with what it holds when the program ends.

#include <string>

namespace bw::test {

// Makes the folder and points TMPDIR and TEST_TMPDIR at it; false, with the reason, when it
// cannot be made.
bool RunTempFolder_Make(const char* program, std::string* error);
// Removes the folder and everything in it.
void RunTempFolder_Remove();

}  // namespace bw::test
