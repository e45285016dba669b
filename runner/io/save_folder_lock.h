#pragma once
// One copy of the game at a time owns its save folder. Two copies saving into the same folder
// would each replace the other's files (a registration made in one is gone once the other
// saves), so the first copy to start holds an advisory lock on the folder for as long as it
// runs, and a copy that finds it held leaves the folder to its owner. The lock is the kernel's
// lock on the open folder itself: nothing is written to take it, and it goes with the process,
// however that ends.

namespace bw {

enum class SaveFolderHold {
  kNone,       // no save folder, or the lock is not taken
  kOwned,      // this process holds the folder
  kElsewhere,  // another running process holds it
};

// Takes the lock on the sandbox's save folder (made first when it is missing). A file system
// that keeps no locks counts as owned: nothing better is known. Taking it again first lets go of
// the one held.
SaveFolderHold Io_SaveFolderTake();
// What the last take found.
SaveFolderHold Io_SaveFolderHold();
// The hold as it is now, checked before the game writes: a lock held on a folder the save
// folder's path no longer names (removed, and perhaps made again since) is let go, and the folder
// there now is taken, or given up as held elsewhere; a take that found no save folder is tried
// again once there is one.
SaveFolderHold Io_SaveFolderConfirm();
// Lets go of the lock, before another process is handed the game. At the end the process lets go of
// it by ending: whatever its shutdown still writes is written while it owns the folder.
void Io_SaveFolderRelease();

}  // namespace bw
