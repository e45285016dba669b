// Fuzzes the sequence chunk reader. The input is the chunk's body, placed after eight bytes of
// chunk head in an image of exactly that size, so every record, text, track, tag, curve body and
// keyframe list may point anywhere in it. A read must end cleanly (sequences in the table or the
// loader's damage error), never outside the image, and must leave every link chain finite.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/base/game_data_view.h"
#include "runner/base/global_object_setup.h"
#include "runner/base/launch.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_chunks.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"

namespace {
uint64_t Walk(const CSequenceBaseTrack* t, int depth) {
  uint64_t total = 0;
  for (; t != nullptr && depth < 200; t = t->next) {
    total += uint64_t(t->type) + uint64_t(t->GetKeyframeCount()) + t->name.size();
    const IKeyframeStore* s = t->GetLinkedKeyframeStore();
    for (int32_t i = 0; s != nullptr && i < s->GetKeyframeCount(); ++i)
      for (const auto& [channel, key] : s->At(i)->channelMap) total += uint32_t(channel) + (key ? 1 : 0);
    total += Walk(t->tracks, depth + 1);
  }
  return total;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  // The shared prototypes live in the global container for the whole run.
  bw::Base_GameDataCreateGlobalObject(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  bw::Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "SEQN", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), 8,
                            body, "SEQN");
  try {
    bw::Sequence_LoadChunk(chunk);
  } catch (const bw::GameDataError&) {
  }
  uint64_t total = 0;
  for (int32_t i = 0; i < bw::Sequence_TableCapacity(); ++i) {
    const CSequence* s = bw::Sequence_Get(i);
    if (s == nullptr) continue;
    total += s->name.size() + uint64_t(s->messageEventKeyframes->GetKeyframeCount()) + Walk(s->tracks, 0);
  }
  // The tables start empty for the next input; what they held is left to the collector.
  for (int32_t i = 0; i < bw::Sequence_TableCapacity(); ++i) bw::Sequence_Destroy(bw::Sequence_Get(i));
  bw::AnimCurve_DestroyAll();
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return total == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
