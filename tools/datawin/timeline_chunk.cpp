#include "tools/datawin/timeline_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("TMLN");
  const uint32_t list = c.List(static_cast<uint32_t>(timelines.size()));
  for (size_t i = 0; i < timelines.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const TimelineRecord& t = timelines[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(t.name);
    c.U32(static_cast<uint32_t>(t.moments.size()));
    std::vector<uint32_t> actionSlots;
    for (const auto& [time, action] : t.moments) {
      c.I32(time);
      actionSlots.push_back(action.empty() ? 0 : c.Reserve());
      if (action.empty()) c.U32(0);
    }
    for (size_t m = 0; m < t.moments.size(); ++m) {
      if (actionSlots[m] == 0) continue;
      c.PatchRef(actionSlots[m], c.Here());
      c.Bytes(t.moments[m].second.data(), t.moments[m].second.size());
      c.Align();
    }
  }
}

}  // namespace bw::datawin
