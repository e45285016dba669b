#pragma once
// The texture pages that only tilesets draw from: every page entry on such a page is a
// tileset's image. A tileset is drawn by a room's tile layers and backgrounds, so such a page is
// first needed when a room that shows it begins, not by the pictures of the game's first frames
// (its loading screen, fonts and sprites, which can be drawn by any script at any time). A
// tileset marked for preloading keeps its page among those needed at once.

#include <cstdint>
#include <vector>

namespace bw {

class ChunkView;

// One flag per page of the file's `pageCount`: true for a page that only tilesets draw from.
// Null chunks (the file has none) and damaged records leave every page false: the loaders read
// the chunks again and report the damage.
std::vector<bool> Main_PagesOnlyTilesetsDraw(const ChunkView* pageEntries, const ChunkView* backgrounds,
                                             uint32_t pageCount);

}  // namespace bw
