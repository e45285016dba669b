/*
 * Writes one list slot per tileset, with a record for each slot not marked empty. The page
 * reference comes early in the record but is filled in last, because a page entry of its own lies
 * after the tile frames.
 */
#include "tools/datawin/background_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteBackgroundChunk(Writer& w, const std::vector<BackgroundRecord>& backgrounds,
                          const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("BGND");
  const uint32_t list = c.List(static_cast<uint32_t>(backgrounds.size()));
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const BackgroundRecord& b = backgrounds[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(b.name);
    c.Bool(b.flag4);
    c.Bool(b.flag8);
    c.Bool(b.preload);
    const uint32_t page = c.Reserve();
    c.U32(b.tileVersion);
    if (b.tileVersion >= 2) {
      // Keeps the division below from a zero or negative divisor; framesPerTile itself is written
      // unchanged. Twelve frames at three per tile give a tile count of 4.
      const int32_t perTile = b.framesPerTile > 0 ? b.framesPerTile : 1;
      for (int32_t x : {b.tileWidth, b.tileHeight, b.sepX, b.sepY, b.columns, b.framesPerTile,
                        static_cast<int32_t>(b.frames.size() / perTile)}) {
        c.I32(x);
      }
      c.U32(0);
      c.U64(b.frameLengthMicros);
      for (uint32_t f : b.frames) c.U32(f);
    }
    if (b.hasPage && b.pageEntry) {
      c.PatchRef(page, *b.pageEntry);
    } else if (b.hasPage) {
      // A texture page entry of its own: only its bounding width and height are read here.
      c.PatchRef(page, c.Here());
      c.Zeros(16);
      c.I16(b.width);
      c.I16(b.height);
      c.Zeros(4);
    }
  }
}

}  // namespace bw::datawin
