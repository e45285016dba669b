// Fuzzes the skeleton payload of the game data file: whatever the two texts, the record is built
// or refused with a reason, and a built one poses, animates and answers its bounds without
// reading outside its data. Input: a 16-bit skeleton text length, the skeleton text, the atlas.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_scrambler.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t jsonLength = size_t(data[0]) | size_t(data[1]) << 8;
  data += 2;
  size -= 2;
  if (jsonLength > size) jsonLength = size;
  // The payload as stored: each text scrambled, so the reader sees the fuzzer's bytes.
  std::vector<uint8_t> payload(data, data + size);
  bw::Sprite_SkeletonScramble(payload.data(), jsonLength);
  bw::Sprite_SkeletonScramble(payload.data() + jsonLength, size - jsonLength);
  SkeletonSpriteData record;
  const bool built = record.LoadFromChunk(payload.data(), payload.size(),
                                          static_cast<int32_t>(jsonLength),
                                          static_cast<int32_t>(size - jsonLength), -1, 64, 64);
  if (!built || !record.IsValid()) return 0;
  (void)record.GetAtlasPageTexture(1);
  for (const auto& slot : record.skeletonData->slots)
    (void)record.GetSlotAttachmentNames(slot->name.c_str());
  SkeletonState state(&record);
  for (const auto& animation : record.skeletonData->animations) {
    state.SetAnimation(animation->name.c_str(), true, nullptr);
    for (int f = 0; f < 4; ++f) state.UpdateToFrame(float(f * 3), 10, 20, 1, -1, 30, nullptr, nullptr);
  }
  float box[4];
  (void)state.GetBoundsMinMax(&box[0], &box[1], &box[2], &box[3]);
  (void)state.CollidesWithPoint(1, 10, 20, 1, 1, 0, 12, 22);
  return 0;
}
