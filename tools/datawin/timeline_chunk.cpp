/*
 * Writes each timeline in two passes: first a table of moment times, each with a word held for its
 * action list, then the lists, filling in those words as each list's position becomes known.
 */
#include "tools/datawin/timeline_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("TMLN");
  const uint32_t list = c.List(static_cast<uint32_t>(timelines.size()));
  for (size_t i = 0; i < timelines.size(); ++i) {
    // A skipped slot still uses up its index, so later timelines keep their numbers.
    if (EmptySlot(emptySlots, i)) continue;
    const TimelineRecord& t = timelines[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(t.name);
    c.U32(static_cast<uint32_t>(t.moments.size()));
    std::vector<uint32_t> actionSlots;
    for (const TimelineMoment& m : t.moments) {
      c.I32(m.time);
      const bool hasList = m.code.has_value() || !m.action.empty();
      // Zero marks a moment without a list, which the second pass skips.
      actionSlots.push_back(hasList ? c.Reserve() : 0);
      if (!hasList) c.U32(0);
    }
    for (size_t m = 0; m < t.moments.size(); ++m) {
      if (actionSlots[m] == 0) continue;
      const TimelineMoment& moment = t.moments[m];
      c.PatchRef(actionSlots[m], c.Here());
      if (moment.code.has_value()) {
        // One action; only the action record's ninth word (its code number) is read.
        c.U32(1);
        // The list's single reference points just past itself: at offset 100 it holds 104.
        c.Ref({c.Here().chunk, c.Here().offset + 4});
        c.Zeros(32);
        c.I32(*moment.code);
      } else {
        c.Bytes(moment.action.data(), moment.action.size());
      }
      c.Align();
    }
  }
}

}  // namespace bw::datawin
