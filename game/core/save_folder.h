#pragma once
// The save folder as the game must know it to speak of it truly: whether another copy of the game
// that is running owns it (this copy then writes nothing there), and why nothing can be written
// in it when a save fails.

#include <cstdint>

#include "runner/io/save_folder_check.h"

namespace bw::game {

// Another running copy of the game holds the save folder.
bool SaveFolderOwnedElsewhere();
// Why nothing can be written in the save folder now (SaveFolderTrouble::kNone when it can be).
bw::SaveFolderState SaveFolderNow();
// The save folder's disk has less room free than a copy of its file `name` and `extra` bytes more.
bool SaveFolderLacksRoomFor(const char* name, uint64_t extra);

}  // namespace bw::game
