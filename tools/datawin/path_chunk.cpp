/*
 * Serialises the paths as one list of records, where a slot marked empty gets no record but keeps
 * its index.
 */
#include "tools/datawin/path_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WritePathChunk(Writer& w, const std::vector<PathRecord>& paths,
                    const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("PATH");
  const uint32_t list = c.List(static_cast<uint32_t>(paths.size()));
  for (size_t i = 0; i < paths.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const PathRecord& p = paths[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(p.name);
    c.I32(p.kind);
    c.Bool(p.closed);
    c.I32(p.precision);
    // The points lie inline behind their count, 12 bytes each, so a path without points ends at a
    // 0 count.
    c.U32(static_cast<uint32_t>(p.points.size()));
    for (const PathControlPoint& pt : p.points) {
      c.F32(pt.x);
      c.F32(pt.y);
      c.F32(pt.speed);
    }
  }
}

}  // namespace bw::datawin
