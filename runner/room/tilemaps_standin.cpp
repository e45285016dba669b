// Stand-in until runner/room builds tilemap layer elements (see tilemaps_standin.h).
#include "runner/room/tilemaps_standin.h"

#include <unordered_map>

namespace bw::tilemaps_standin_detail {
std::unordered_map<int32_t, const TilemapElementView*> g_tilemaps;
}  // namespace bw::tilemaps_standin_detail

namespace bw {

uint32_t g_tileGlobalMask = 0x7FFFFFFF;

const TilemapElementView* Tilemap_FindElement(int32_t elementId) {
  auto& m = tilemaps_standin_detail::g_tilemaps;
  auto it = m.find(elementId);
  // A view entered without tile words is answered like an unknown id, so a non-null answer has
  // words to read. The test is made at each lookup, so a view given its words after it was entered
  // is found from then on.
  return it == m.end() || it->second->words == nullptr ? nullptr : it->second;
}

void Tilemap_PutForTests(int32_t elementId, const TilemapElementView* view) {
  auto& m = tilemaps_standin_detail::g_tilemaps;
  if (view == nullptr)
    m.erase(elementId);
  else
    m[elementId] = view;
}

}  // namespace bw
