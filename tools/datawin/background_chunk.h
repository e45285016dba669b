#pragma once
// The background chunk ("BGND"): one record per tileset with its tile frames and page size.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

class Writer;

struct BackgroundRecord {
  std::string name;
  bool flag4 = false, flag8 = false, preload = false;
  bool hasPage = true;
  // With hasPage: the texture page entry the tileset's image is on (written by the TPAG writer);
  // none writes an entry of its own that holds only the bounding width and height below.
  std::optional<Label> pageEntry;
  int16_t width = 0, height = 0;  // the page entry's bounding width and height
  uint32_t tileVersion = 2;
  int32_t tileWidth = 16, tileHeight = 16, sepX = 0, sepY = 0, columns = 1;
  int32_t framesPerTile = 1;
  uint64_t frameLengthMicros = 0;
  std::vector<uint32_t> frames;  // tile count = frames.size() / framesPerTile
};
void WriteBackgroundChunk(Writer& w, const std::vector<BackgroundRecord>& backgrounds,
                          const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
