// The inventory screen's cursor and where an item picture sits in its slot. The cursor follows the
// move table of the layout, passing slots that are not enabled (only the icons of bags not owned
// are ever disabled, so a step always ends); the icon row's moves lead into a bag only while it is
// owned. An item picture is drawn from its top-left corner: the sprite's origin, corrected for a
// few pictures.

#include "game/core/routine.h"

namespace bw::game::screen_cursor {

BW_VAR(Inventory);
BW_VAR(InventorySlotMap);
BW_VAR(SlotSelected);
BW_VAR(Bags);
BW_VAR(Columns);
BW_VAR(Owns);
BW_VAR(Slots);
BW_VAR(Enabled);
BW_VAR(Offset);

BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);

constexpr int32_t kSoundCursor = 169;

// (direction): 1 up, 2 down, 3 left, 4 right.
BW_SCRIPT(Inventory_SetSelector) {
  const int d = Arg(0).Int() - 1;
  const Value inv = Global(Inventory);
  const Value bags = Member(inv, Bags);
  const Value columns5 = Member(bags[5], Columns);
  while (true) {
    const Value selected = Member(inv, SlotSelected);
    const Value b = selected[0], s = selected[1];
    const Value m = Global(InventorySlotMap)[b.Int()][s.Int()][d];
    if (b == 5 && s < columns5 && !Member(bags[m[0].Int()], Owns).Truthy()) {
      Member(inv, SlotSelected)[0] = m[2];
      Member(inv, SlotSelected)[1] = m[3];
    } else {
      Member(inv, SlotSelected)[0] = m[0];
      Member(inv, SlotSelected)[1] = m[1];
    }
    const Value reached = Member(inv, SlotSelected);
    if (Member(Member(bags[reached[0].Int()], Slots)[reached[1].Int()].Get(), Enabled).Truthy()) break;
  }
  Call(audio_play_sound_stopall, kSoundCursor, 1, false);
}

// (sprite, frame) -> the caller's Offset: the picture's origin with its correction. The frame
// plays no part.
BW_SCRIPT(Inventory_GetPosOffset) {
  const Value sprite = Arg(0);
  Self(Offset)[0] = Call(sprite_get_xoffset, sprite);
  Self(Offset)[1] = Call(sprite_get_yoffset, sprite);
  static constexpr struct {
    int dx, dy;
    int sprites[28];
  } kCorrections[] = {
      {1, 3, {425, 431, 448}},
      {1, 1, {424, 453}},
      {0, 1, {419, 420, 422, 426, 427, 428, 429, 435, 437, 438, 441, 442, 443, 446,
              447, 449, 451, 452, 455, 456, 458, 459, 460, 461, 463, 464, 470, 476}},
      {0, 2, {462, 478, 479}},
  };
  const int index = sprite == sprite.Int() ? sprite.Int() : -1;
  for (const auto& c : kCorrections) {
    for (int s : c.sprites) {
      if (s != 0 && s == index) {
        if (c.dx != 0) Self(Offset)[0] += Value(c.dx);
        Self(Offset)[1] += Value(c.dy);
        return Return(Self(Offset).Get());
      }
    }
  }
  Return(Self(Offset).Get());
}

}  // namespace bw::game::screen_cursor
