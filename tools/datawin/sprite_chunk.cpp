/*
 * Lays out each sprite as a list record: a head shared by the layouts, then either the old bitmap
 * block or a versioned head followed by the block of the sprite's kind. Sequence and nine-slice
 * records come last, so their words in the head are reserved first and patched once the position
 * is known. The helpers write no frame count; the caller has to write it just before them.
 */
#include "tools/datawin/sprite_chunk.h"

namespace bw::datawin {

namespace {

void FrameRefs(ChunkWriter& c, const std::vector<Label>& frames) {
  for (const Label& f : frames) {
    if (f.chunk < 0) c.NullRef();
    else c.Ref(f);
  }
}

// Works on a copy because scramble changes bytes in place; the length stays the same, so the sizes
// written earlier from the plain texts still hold.
void Text(ChunkWriter& c, const std::string& text, void (*scramble)(uint8_t*, size_t)) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (scramble != nullptr && !bytes.empty()) scramble(bytes.data(), bytes.size());
  if (!bytes.empty()) c.Bytes(bytes.data(), bytes.size());
}

void BitmapBlock(ChunkWriter& c, const SpriteRecordDesc& s) {
  FrameRefs(c, s.frames);
  c.I32(static_cast<int32_t>(s.masks.size()));
  for (const std::vector<uint8_t>& m : s.masks)
    if (!m.empty()) c.Bytes(m.data(), m.size());
  c.Align();
}

}  // namespace

void WriteSpriteChunk(Writer& w, const std::vector<SpriteRecordDesc>& sprites,
                      const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("SPRT");
  const uint32_t list = c.List(static_cast<uint32_t>(sprites.size()));
  for (size_t i = 0; i < sprites.size(); ++i) {
    // The index i is not closed up, so the sprites after an empty slot keep their numbers.
    if (EmptySlot(emptySlots, i)) continue;
    const SpriteRecordDesc& s = sprites[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(s.name);
    for (int32_t v : {s.width, s.height, s.bboxLeft, s.bboxRight, s.bboxBottom, s.bboxTop}) c.I32(v);
    c.Bool(s.transparent);
    c.Bool(s.smooth);
    c.Bool(s.preload);
    for (int32_t v : {s.bboxMode, s.collisionKind, s.xOrigin, s.yOrigin}) c.I32(v);
    const auto frameCount = static_cast<int32_t>(s.frames.size());
    if (s.version < 0) {
      // Name, six sizes, three flags and four settings are 14 words, so the count falls at byte
      // 56; a zero word ahead of it moves it to 60.
      if (s.oldCountAt60) {
        c.I32(0);
        c.I32(frameCount);
      } else {
        c.I32(frameCount);
      }
      BitmapBlock(c, s);
      continue;
    }
    c.I32(-1);
    c.I32(s.version);
    c.I32(s.kind);
    c.F32(s.playbackSpeed);
    c.I32(s.speedType);
    uint32_t sequenceSlot = 0, nineSliceSlot = 0;
    if (s.version >= 2) sequenceSlot = c.Reserve();
    if (s.version >= 3) nineSliceSlot = c.Reserve();
    switch (s.kind) {
      case 0:
        c.I32(frameCount);
        BitmapBlock(c, s);
        break;
      case 1:
      case 3: {
        c.I32(s.vectorVersion);
        // With block version 7 a vector sprite goes straight to its data, with 8 it has frame
        // entries first; a vector shape has them from version 1.
        if (s.kind == 1 ? s.vectorVersion > 7 : s.vectorVersion > 0) {
          c.I32(frameCount);
          FrameRefs(c, s.frames);
        }
        if (!s.vectorData.empty()) c.Bytes(s.vectorData.data(), s.vectorData.size());
        c.Align();
        break;
      }
      case 2: {
        const SpriteSkeletonDesc& k = s.skeleton;
        c.I32(frameCount);
        FrameRefs(c, s.frames);
        c.U32(k.format);
        c.U32(0);
        c.U32(static_cast<uint32_t>(k.json.size()));
        c.U32(static_cast<uint32_t>(k.atlas.size()));
        // Formats 0 and 1 carry their one page here; 2 and 3 give just a count, and the page
        // records follow the texts. From 4 on neither is written.
        if (k.format < 2) {
          c.I32(k.textureIndex);
          c.I32(k.pageWidth);
          c.I32(k.pageHeight);
        } else if (k.format < 4) {
          c.U32(static_cast<uint32_t>(k.pages.size()));
        }
        Text(c, k.json, k.scramble);
        Text(c, k.atlas, k.scramble);
        if (k.format >= 2 && k.format < 4)
          for (const SpriteSkeletonDesc::Page& p : k.pages) {
            c.I32(p.width);
            c.I32(p.height);
            c.I32(p.unread);
          }
        c.Align();
        break;
      }
      default:
        break;
    }
    if (s.version >= 2 && s.hasSequence) {
      c.Align();
      // The patched offset is that of the zero word, so the sequence record begins four bytes
      // after it.
      c.PatchRef(sequenceSlot, c.Here());
      c.U32(0);  // the word before the sequence record, not read
      WriteSequenceRecord(c, s.sequence);
    }
    if (s.version >= 3 && s.hasNineSlice) {
      c.PatchRef(nineSliceSlot, c.Here());
      const SpriteNineSliceDesc& n = s.nineSlice;
      for (int32_t v : {n.left, n.top, n.right, n.bottom}) c.I32(v);
      c.Bool(n.enabled);
      for (int32_t m : n.tileModes) c.I32(m);
    }
  }
}

}  // namespace bw::datawin
