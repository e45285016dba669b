#include "runner/main/tileset_pages.h"

#include <cstddef>
#include <unordered_set>

#include "runner/base/game_data_view.h"
#include "runner/graphics/texture_table.h"

namespace bw {

namespace {

// A page entry's page number, as the file holds it before the page chunk renumbers it.
constexpr uint32_t kEntryBytes = sizeof(TexturePageEntry);
constexpr uint32_t kEntryPageAt = offsetof(TexturePageEntry, textureIndex);
// A background record: its preload flag at byte 12 and its page entry at byte 16.
constexpr uint32_t kBackgroundBytes = 24;
constexpr uint32_t kPreloadAt = 12;
constexpr uint32_t kEntryAt = 16;

}  // namespace

std::vector<bool> Main_PagesOnlyTilesetsDraw(const ChunkView* pageEntries, const ChunkView* backgrounds,
                                             uint32_t pageCount) {
  std::vector<bool> none(pageCount, false);
  if (pageEntries == nullptr || backgrounds == nullptr || pageCount == 0) return none;
  try {
    // The entries tilesets draw; a preloaded tileset's page counts as drawn by something else.
    std::unordered_set<uint32_t> tilesetEntries;
    std::vector<bool> preloaded(pageCount, false);
    const uint32_t tilesets = backgrounds->ListCount();
    for (uint32_t i = 0; i < tilesets; ++i) {
      const uint32_t r = backgrounds->Record(backgrounds->ListEntry(i), kBackgroundBytes);
      if (r == 0) continue;
      const uint32_t entry = backgrounds->Record(backgrounds->U32(uint64_t{r} + kEntryAt), kEntryBytes);
      if (entry == 0) continue;
      tilesetEntries.insert(entry);
      const uint16_t page = backgrounds->U16(uint64_t{entry} + kEntryPageAt);
      if (backgrounds->U32(uint64_t{r} + kPreloadAt) != 0 && page < pageCount) preloaded[page] = true;
    }
    if (tilesetEntries.empty()) return none;
    // A page qualifies when it has entries and a tileset owns each of them.
    std::vector<bool> onlyTilesets(pageCount, false), other(pageCount, false);
    const uint32_t entries = pageEntries->ListCount();
    for (uint32_t i = 0; i < entries; ++i) {
      const uint32_t entry = pageEntries->Record(pageEntries->ListEntry(i), kEntryBytes);
      if (entry == 0) continue;
      const uint16_t page = pageEntries->U16(uint64_t{entry} + kEntryPageAt);
      if (page >= pageCount) continue;
      if (tilesetEntries.count(entry) != 0)
        onlyTilesets[page] = true;
      else
        other[page] = true;
    }
    for (uint32_t p = 0; p < pageCount; ++p) onlyTilesets[p] = onlyTilesets[p] && !other[p] && !preloaded[p];
    return onlyTilesets;
  } catch (const GameDataError&) {
    return none;
  }
}

}  // namespace bw
