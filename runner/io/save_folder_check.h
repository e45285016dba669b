#pragma once
// Why nothing can be written in the save folder, as the system tells it: a save that fails is
// reported with its real cause and the folder it concerns, not with a guess from what is missing.

#include <cstdint>
#include <string>

namespace bw {

enum class SaveFolderTrouble {
  kNone,                // the folder is there (or can be made) and may be written
  kNoFolder,            // no per-user folder is known: neither XDG_DATA_HOME nor HOME is set
  kNotAFolder,          // a file stands where the folder (or one above it) should be
  kNoPermission,        // the folder (or the one it would be made in) may not be written
  kReadOnlyFileSystem,  // the folder is on a file system mounted read-only
};

struct SaveFolderState {
  SaveFolderTrouble trouble = SaveFolderTrouble::kNone;
  std::string where;  // the folder the trouble is in: the save folder, or the one above it that stops it
};

// The sandbox's save folder as the system finds it now.
SaveFolderState Io_SaveFolderCheck();
// Whether the file system of the save folder has less room free for this process than a copy of
// the save folder's file `name` (none when it is missing) and `extra` bytes more.
bool Io_SaveFolderLacksRoomFor(const char* name, uint64_t extra);

}  // namespace bw
