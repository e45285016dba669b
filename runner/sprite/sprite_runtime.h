#pragma once
// The engine entries behind the built-ins that add, replace, duplicate and assign sprites at run
// time. Each appends or fills slots of the sprite table.

#include <cstdint>

namespace bw {
// -1 for no name, a missing local file or a load that fails (the slot is dropped again); a web
// address gives the new, empty slot at once and fills it when the response arrives.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground,
                   bool smooth, int32_t xOrigin, int32_t yOrigin);
// Loaded through a sprite image request, finished by the image-loaded event; a missing local
// file posts status -3 and gives -1.
int32_t Sprite_AddExt(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                      bool prefetch);
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise,
                    bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t destination, int32_t source);
// The mock player's drawn avatar in the slot's sprite: a 64 x 64 circle in the colour given.
int32_t Sprite_MakePlaceholder(int32_t index, uint32_t colour);
}  // namespace bw
