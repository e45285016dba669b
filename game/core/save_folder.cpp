#include "game/core/save_folder.h"

#include "runner/io/save_folder_lock.h"

namespace bw::game {

bool SaveFolderOwnedElsewhere() { return SaveFolder_Confirm() == SaveFolderHold::kElsewhere; }

bw::SaveFolderState SaveFolderNow() { return SaveFolder_Check(); }

bool SaveFolderLacksRoomFor(const char* name, uint64_t extra) { return SaveFolder_LacksRoomFor(name, extra); }

}  // namespace bw::game
