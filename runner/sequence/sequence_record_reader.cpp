#include "runner/sequence/sequence_record_reader.h"

#include "runner/main/game_data_view.h"
#include "runner/sequence/sequence_model.h"

namespace bw::sequence_record_reader_detail {
// The header: name, playback mode, speed, speed type, length, x and y origin, volume.
constexpr uint64_t kHeaderSize = 32;
}  // namespace bw::sequence_record_reader_detail

void Sequence_Read(CSequence* sequence, const uint8_t* record, const bw::ChunkView* context) {
  namespace d = bw::sequence_record_reader_detail;
  if (sequence == nullptr || record == nullptr || context == nullptr) return;
  const bw::ChunkView& c = *context;
  // The record is found by its position in the image; one outside the image is refused before
  // anything is read.
  const auto base = reinterpret_cast<uintptr_t>(c.Image());
  const auto at = reinterpret_cast<uintptr_t>(record);
  if (at < base || at - base > c.ImageSize()) c.Fail("a sequence record lies outside the file");
  const uint64_t r = at - base;
  c.Need(r, d::kHeaderSize, "a sequence record");
  const char* name = c.String(c.U32(r));
  sequence->name = name != nullptr ? name : "";
  sequence->loopmode = c.I32(r + 4);
  sequence->playbackSpeed = c.F32(r + 8);
  sequence->playbackSpeedType = c.I32(r + 12);
  sequence->length = c.F32(r + 16);
  // The file keeps the origin as whole numbers.
  sequence->xorigin = static_cast<float>(c.I32(r + 20));
  sequence->yorigin = static_cast<float>(c.I32(r + 24));
  sequence->volume = c.F32(r + 28);
  // The broadcast-message keyframes, tracks, event scripts and moment keyframes that follow the
  // header are read by the sequences' own work, which builds the track and keyframe model.
}
