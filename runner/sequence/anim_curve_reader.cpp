#include "runner/sequence/anim_curve_reader.h"

#include "runner/base/game_data_view.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/record_cursor.h"
#include "runner/value/heap/gc.h"

namespace bw {
namespace {
constexpr uint32_t kChannelHead = 16;  // name, type, iterations, point count
constexpr uint32_t kPointSize = 24;

// The channel entries (count first) into the curve, each with its points.
void ReadChannels(RecordCursor& r, CAnimCurve* curve) {
  const int32_t count = r.Count(kChannelHead, "an animation curve's channels");
  curve->channels.clear();
  curve->MarkChanged();
  for (int32_t j = 0; j < count; ++j) {
    auto* channel = new CAnimCurveChannel();
    // Held by the curve before anything else is read, so a damaged entry leaves it owned.
    curve->channels.push_back(channel);
    GC_WriteBarrier(curve, channel);
    channel->name = r.TextOrEmpty();
    channel->curveType = r.I32();
    channel->iterations = r.I32();
    const int32_t points = r.Count(kPointSize, "an animation curve channel's points");
    channel->MarkChanged();
    for (int32_t k = 0; k < points; ++k) {
      auto* p = new CCurvePoint();
      channel->points.push_back(p);
      GC_WriteBarrier(channel, p);
      p->posx = r.F32();
      p->value = r.F32();
      p->inHandle[0] = r.F32();
      p->inHandle[1] = r.F32();
      p->outHandle[0] = r.F32();
      p->outHandle[1] = r.F32();
      p->MarkChanged();
    }
  }
}
}  // namespace

void AnimCurve_LoadChunk(const ChunkView& chunk) {
  const int32_t n = chunk.BodyI32(4);
  if (n > 0) chunk.NeedInBody(8, uint64_t(n) * 4, "the animation curve list");
  for (int32_t i = 0; i < n; ++i) {
    CAnimCurve* curve = AnimCurve_Create();
    const uint32_t at = chunk.BodyU32(8 + 4 * uint32_t(i));
    if (at == 0) continue;
    RecordCursor r{chunk, at};
    curve->name = r.TextOrEmpty();
    r.U32();  // not read
    ReadChannels(r, curve);
    // The curve keeps the slot it took as its index.
    curve->fromDataFile = true;
  }
}

CAnimCurve* AnimCurve_ReadBody(RecordCursor* cursor, bool registerInTable) {
  CAnimCurve* curve = registerInTable ? AnimCurve_Create() : new CAnimCurve();
  cursor->U32();  // not read
  ReadChannels(*cursor, curve);
  return curve;
}

}  // namespace bw
