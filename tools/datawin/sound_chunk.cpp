#include "tools/datawin/sound_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteSoundChunk(Writer& w, const std::vector<SoundRecord>& sounds,
                     const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("SOND");
  const uint32_t list = c.List(static_cast<uint32_t>(sounds.size()));
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const SoundRecord& s = sounds[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    if (s.name)
      c.String(*s.name);
    else
      c.NullRef();
    c.I32(s.flags);
    c.NullRef();  // the sound's type text, which the runner does not read
    if (s.flags == 100)
      c.String(s.file);
    else
      c.NullRef();
    c.U32(0);
    c.F32(s.volume);
    c.F32(1.0f);  // pitch, which the runner does not read
    c.I32(s.group);
    c.I32(s.audioIndex);
    c.F32(s.duration);
  }
}

}  // namespace bw::datawin
