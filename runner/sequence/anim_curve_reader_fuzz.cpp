// Fuzzes the animation-curve chunk reader. The input is the chunk's body, placed after eight bytes
// of chunk head in an image of exactly that size, so every record, name and count may point
// anywhere in it. A read must end cleanly (curves in the table or the loader's damage error) and
// every curve read must evaluate without reading outside its samples.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/base/game_data_view.h"
#include "runner/base/global_object_setup.h"
#include "runner/base/launch.h"
#include "runner/sequence/anim_curve_reader.h"
#include "runner/sequence/anim_curves.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"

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
  std::memcpy(image.data(), "ACRV", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), 8,
                            body, "ACRV");
  try {
    bw::AnimCurve_LoadChunk(chunk);
  } catch (const bw::GameDataError&) {
  }
  float total = 0;
  for (int32_t i = 0; i < bw::Sequence_AnimCurveCapacity(); ++i) {
    CAnimCurve* c = bw::AnimCurve_Get(i);
    if (c == nullptr) continue;
    for (CAnimCurveChannel* ch : c->channels) {
      // Sampling cost grows with the iterations; keep each input quick.
      if (ch == nullptr || ch->iterations > 64 || ch->points.size() > 64) continue;
      total += ch->Evaluate(0.5f);
    }
  }
  // The table starts empty for the next input; what it held is left to the collector.
  bw::AnimCurve_DestroyAll();
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return total == 12345.0f ? 1 : 0;
}
