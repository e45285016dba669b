// `oSimonFrogs`, a row of four frogs the hero plays as an instrument: asked by the hero's action
// button, the frog he stands below runs its singing animation, seven steps of five frames, and
// its note sounds at the second step. One frog sings at a time; a request while one sings is
// ignored. A request that names no frog of the row (the hero at either edge of it) runs one step
// and ends without a note.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::singing_frogs {

using asset::sndSimonFrogs_Note0;
using asset::sSimonFrogs_Base;
using asset::sSimonFrogs_Frog;
using asset::sSimonFrogs_Palette;

BW_VAR(Index);
BW_VAR(PlayNoteInit);
BW_VAR(PlayNote);
BW_VAR(NoteFrames);
BW_VAR(NoteFrame);
BW_VAR(NoteFrameCount);
BW_VAR(NoteFrameDelay);
BW_VAR(Notes);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(array_length);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {

constexpr int kFrogs = 4;
constexpr int kFrogWidth = 18;
constexpr int kNoteStep = 2;

}  // namespace

BW_OBJECT_EVENT(oSimonFrogs, Create, 0) {
  Self(image_xscale) = 72;
  Self(image_yscale) = 15;
  Self(Index) = -1;
  Self(PlayNoteInit) = false;
  Self(PlayNote) = false;
  Self(NoteFrames) = Array({0, 1, 2, 2, 2, 2, 1});
  Self(NoteFrame) = 0;
  Self(NoteFrameCount) = Call(array_length, Self(NoteFrames));
  Self(NoteFrameDelay) = 5;
  Self(Notes) = Array({sndSimonFrogs_Note0, sndSimonFrogs_Note0 + 1, sndSimonFrogs_Note0 + 2, sndSimonFrogs_Note0 + 3});
}

BW_OBJECT_EVENT(oSimonFrogs, Step, 0) {
  if (!Self(PlayNoteInit).Truthy() || Self(PlayNote).Truthy()) return;
  Self(alarm)[0] = Self(NoteFrameDelay);
  Self(PlayNoteInit) = false;
  Self(PlayNote) = true;
}

// One step of the song. The hero's request can name a place past either end of the row, which
// has no note: such a request ends here without one.
BW_OBJECT_EVENT(oSimonFrogs, Alarm, 0) {
  Self(NoteFrame) += 1;
  const Value index = Self(Index);
  const bool aFrog = index >= 0 && index < Call(array_length, Self(Notes));
  if (Self(NoteFrame) < Self(NoteFrameCount) && aFrog) {
    if (Self(NoteFrame) == kNoteStep) Call(audio_play_sound, Self(Notes)[index.Int()], 1, false);
    Self(alarm)[0] = Self(NoteFrameDelay);
    return;
  }
  Self(NoteFrame) = 0;
  Self(Index) = -1;
  Self(PlayNote) = false;
}

BW_OBJECT_EVENT(oSimonFrogs, Draw, 0) {
  for (int i = 0; i < kFrogs; ++i) {
    const Value fx = Self(x) + kFrogWidth * i + 8, fy = Self(y) + 8;
    Call(PixelRender, true, true, true, sSimonFrogs_Palette, i, false, Array({}), Value(), Value());
    Call(draw_sprite, sSimonFrogs_Base, 0, fx, fy);
    const Value frame = Self(Index) == i ? Value(Self(NoteFrames)[Self(NoteFrame).Int()]) : Value(0);
    Call(draw_sprite, sSimonFrogs_Frog, frame, fx, fy);
    Call(shader_reset);
  }
}

}  // namespace bw::game::singing_frogs
