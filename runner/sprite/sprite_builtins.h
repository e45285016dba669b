#pragma once
// Shared pieces of the sprite built-ins: the three ways of reading a sprite argument and the
// results they give.

#include <cstdint>

#include "runner/value/handle_type.h"
#include "runner/value/rvalue.h"

struct CSprite;

// The sprite table emptied before a game data load.

// Every instance of the current room showing the sprite gets its bounding box marked dirty and
// is queued for a collision update.
void Sprite_MarkInstancesDirty(int32_t sprite);

namespace bw {


// Strict: a bad index is reported; unranged: no range report; silent: no report at all.
int32_t SpriteArg_Strict(const RValue* args, int index);
int32_t SpriteArg_Unranged(const RValue* args, int index);
int32_t SpriteArg_Silent(const RValue* args, int index);

// Result helpers (the old result is released first).
void Result_Real(RValue& result, double value);
void Result_SpriteRef(RValue& result, int32_t index);

// Vector sprites are kinds 1 and 3.
bool Sprite_IsVector(const CSprite* s);

}  // namespace bw
