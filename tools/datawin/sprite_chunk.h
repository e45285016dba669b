#pragma once
// The sprite chunk ("SPRT"): one record per sprite asset. The head is common to every kind; the
// old layout holds bitmap frames only, the versioned layout (version 1-3) a kind, playback speed,
// and from version 2 a sequence, from version 3 nine-slice settings, then the kind's block:
// bitmap frames with stored masks, vector data, skeleton texts.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/sequence_chunks.h"

namespace bw::datawin {

struct SpriteNineSliceDesc {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tileModes[5] = {0, 0, 0, 0, 0};
};

struct SpriteSkeletonDesc {
  uint32_t format = 3;  // 0-1 single page, 2-3 paged, 4 and above unreadable
  std::string json, atlas;
  // Applied to a copy of each text before it is written (the game data file stores them
  // scrambled); none writes them as given.
  void (*scramble)(uint8_t* bytes, size_t size) = nullptr;
  int32_t textureIndex = 0, pageWidth = 0, pageHeight = 0;  // single page
  struct Page {
    int32_t width = 0, height = 0, unread = 0;
  };
  std::vector<Page> pages;  // paged: one record per atlas page
};


struct SpriteRecordDesc {
  std::string name;
  int32_t width = 1, height = 1;
  int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
  bool transparent = true, smooth = false, preload = true;
  int32_t bboxMode = 0, collisionKind = 1, xOrigin = 0, yOrigin = 0;
  // -1 the old layout (bitmap frames, count at byte 56, or at byte 60 when oldCountAt60);
  // 1, 2 or 3 the versioned layout.
  int32_t version = 3;
  bool oldCountAt60 = false;
  int32_t kind = 0;  // 0 bitmap, 1 vector, 2 skeleton, 3 vector shape, others nothing more
  float playbackSpeed = 30.0f;
  int32_t speedType = 0;
  // From version 2: a sequence record, written one word after the offset the record holds.
  bool hasSequence = false;
  SequenceDesc sequence;
  bool hasNineSlice = false;
  SpriteNineSliceDesc nineSlice;
  // Frame entries (bitmap frames, vector fills, atlas pages): labels of texture page entries, a
  // label with chunk -1 writing offset 0.
  std::vector<Label> frames;
  // Bitmap: stored masks, each laid out for the record's box.
  std::vector<std::vector<uint8_t>> masks;
  // Vector and vector shape: the block version and the data (as the vector block writer makes
  // it), written after the frame entries.
  int32_t vectorVersion = 8;
  std::vector<uint8_t> vectorData;
  SpriteSkeletonDesc skeleton;
};

void WriteSpriteChunk(Writer& w, const std::vector<SpriteRecordDesc>& sprites,
                      const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
