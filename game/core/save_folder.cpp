/*
 * Forwards each question to the runner's Io functions and keeps no answer between calls.
 */
#include "game/core/save_folder.h"

#include "runner/io/save_folder_lock.h"

namespace bw::game {

// Any hold other than kElsewhere answers false.
bool SaveFolderOwnedElsewhere() { return Io_SaveFolderConfirm() == SaveFolderHold::kElsewhere; }

bw::SaveFolderState SaveFolderNow() { return Io_SaveFolderCheck(); }

bool SaveFolderLacksRoomFor(const char* name, uint64_t extra) { return Io_SaveFolderLacksRoomFor(name, extra); }

}  // namespace bw::game
