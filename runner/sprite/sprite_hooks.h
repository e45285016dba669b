#pragma once
// What the sprites must ask of the floors above them: the instances that show a sprite, the
// event an animated skeleton raises on its instance, the shapes' plain line, and the
// sequence a sprite record carries. Each entry
// names the folder that fills it at start-up (Runner_FillRuntimeHooks) and what it answers while
// empty, so the sprites also run alone (their tools and tests).

#include <cstdint>

class CInstance;
class CSequence;

namespace bw {
class ChunkView;
}  // namespace bw

namespace bw {

struct SpriteHooks {
  // runner/instance (Instance_FillSpriteHooks): every instance of the current room showing the
  // sprite gets its bounding box marked stale and is queued for a collision update. Empty:
  // nothing is marked.
  void (*markInstancesDirty)(int32_t sprite) = nullptr;
  // runner/instance: runs one of the instance's other events with the instance as self and
  // other, a script error caught (Instance_PerformEventCatching): the skeletons raise animation update
  // (58) when a skeleton was brought to a new frame and animation event (59). Empty: no event runs.
  void (*otherEvent)(CInstance* inst, int32_t subtype) = nullptr;
  // runner/draw (Draw_FillSpriteHooks): a line in the draw colour at the drawing depth, drawn as
  // the shapes draw theirs (Draw_Line). Empty: no line.
  void (*drawLine)(float x1, float y1, float x2, float y2) = nullptr;
  // runner/sequence (Sequence_FillSpriteHooks): the reader that fills a sprite record's new,
  // empty sequence from its record inside the loaded file (Sequence_Read, which ends the load on
  // a damaged record). Empty: the record's sequence is passed over and the sprite plays its
  // frames.
  void (*readSequence)(CSequence* sequence, const uint8_t* record, const ChunkView* chunk) = nullptr;
};

SpriteHooks& Sprite_Hooks();

}  // namespace bw
