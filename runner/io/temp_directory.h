#pragma once
// The per-run temporary folder ("<run><project>.<start second>.<process id>/", made at start-up,
// deleted at shutdown) and the per-game cache folder ("<tmp><project>/", made on first use), where
// <run> is $XDG_RUNTIME_DIR, else <tmp>, and <tmp> is $TMPDIR or /tmp/. Both are added to the
// sandbox's allowed read and write paths.

namespace bw {
// Makes the temporary folder; a stamp already taken moves on to the next second. The folders that
// earlier runs of this user left there (ended before their shutdown) are removed first, once the
// process each names is gone.
void TempDirectory_Create();
// The folder when it was made, else null.
const char* TempDirectory_Get();
void TempDirectory_Delete();
// Null without a project name or when the folder cannot be made.
const char* CacheDirectory_Get();
// The process's current folder, a new text to free with std::free.
char* Process_GetWorkingDirectory();
}  // namespace bw
