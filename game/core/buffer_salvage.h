#pragma once
// What a damaged zlib stream in a buffer still holds: the game reads a save whose stored bytes a
// damaged disk or a stray edit has spoiled, and keeps what came before the damage.

#include "game/core/value.h"

namespace bw::game {

// A new buffer with the bytes the buffer's zlib stream inflates to as far as the stream is sound
// (all of them when it is whole), or -1 when nothing inflates.
Value InflatedSoundPart(const Value& buffer);

}  // namespace bw::game
